#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QWebEnginePage;
class QWebEngineView;

namespace kavlora {

/// Finds text on the page of one view: a line under the page with the text
/// to find, the previous and next match and the count of matches. Closing it
/// clears the marks.
class FindBar : public QWidget {
    Q_OBJECT

public:
    FindBar(QWebEngineView* view, QWidget* parent);

    /// Shows the bar with its text selected, ready for typing.
    void Open();
    void Close();
    /// Marks the next match (or the previous one) of the text.
    void Find(bool backward = false);

    QLineEdit* text() const { return text_; }
    /// "active/all" of the last search, empty before one.
    QString matches() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWebEngineView* view_;
    QLineEdit* text_;
    QLabel* matches_;
};

}  // namespace kavlora
