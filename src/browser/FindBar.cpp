/*
 * Builds a one-line search bar and drives the page's own text search with it. Typing, Enter and
 * the arrow buttons all end in Find(), which only starts a search; the count comes back later
 * through findTextFinished and is written to the label. Close(), also reached with Escape, ends
 * the search and gives the keyboard back to the page.
 */
#include "FindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEngineView>

#include "Messages.h"

namespace kavlora {

FindBar::FindBar(QWebEngineView* view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName(QStringLiteral("FindBar"));
    text_ = new QLineEdit(this);
    matches_ = new QLabel(this);
    auto* previous = new QToolButton(this);
    previous->setArrowType(Qt::UpArrow);
    auto* next = new QToolButton(this);
    next->setArrowType(Qt::DownArrow);
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("Kapat"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("Bul:"), this));
    layout->addWidget(text_, 1);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(matches_);
    layout->addWidget(close);

    connect(text_, &QLineEdit::textChanged, this, [this] { Guarded([this] { Find(); }); });
    connect(text_, &QLineEdit::returnPressed, this, [this] { Guarded([this] { Find(); }); });
    connect(previous, &QToolButton::clicked, this, [this] { Guarded([this] { Find(true); }); });
    connect(next, &QToolButton::clicked, this, [this] { Guarded([this] { Find(); }); });
    connect(close, &QToolButton::clicked, this, [this] { Guarded([this] { Close(); }); });
    // Bound to the page the view has at this moment, so the view must have its page before the bar
    // is made.
    connect(view->page(), &QWebEnginePage::findTextFinished, this,
            [this](const QWebEngineFindTextResult& result) {
                // A result can arrive after the field was emptied; the count then goes blank
                // instead of showing numbers for no text.
                if (text_->text().isEmpty())
                    matches_->clear();
                else
                    matches_->setText(
                        QStringLiteral("%1/%2").arg(result.activeMatch()).arg(result.numberOfMatches()));
            });
    hide();
}

void FindBar::Open() {
    show();
    text_->setFocus();
    text_->selectAll();
}

void FindBar::Close() {
    // An empty search text makes the engine drop its marks. The field keeps its text, so Open()
    // can offer it again.
    view_->page()->findText(QString());
    matches_->clear();
    hide();
    view_->setFocus();
}

void FindBar::Find(bool backward) {
    view_->page()->findText(text_->text(),
                            backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

QString FindBar::matches() const { return matches_->text(); }

void FindBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Guarded([this] { Close(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace kavlora
