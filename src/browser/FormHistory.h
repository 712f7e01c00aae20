#pragma once

#include <QList>
#include <QUrl>
#include <QWebEnginePage>
#include <vector>

namespace kavlora {

/// Which entries of a page's history a form submission opened. The engine
/// sends such a page's form again, silently, when the page is reloaded; this
/// lets the page ask first. Going back or forward to such an entry shows it
/// from the cache and sends nothing.
class FormHistory {
public:
    /// A navigation of the main frame of this type is about to start.
    void NavigationRequested(QWebEnginePage::NavigationType type);

    /// A load ended; `entries` are the addresses of the page's history as it
    /// now stands and `current` the position of the entry shown. An entry that
    /// is new since the last update was opened by the navigation requested last.
    void Update(const QList<QUrl>& entries, int current);

    /// Whether the entry at `index` was opened by a form submission; false for
    /// an entry not known.
    bool OpenedByForm(int index) const;

private:
    struct Entry {
        QUrl url;
        bool byForm = false;
    };

    /// Whether `entries` before `end` are the known entries from `shift` on.
    bool Continues(const QList<QUrl>& entries, int end, int shift) const;

    std::vector<Entry> known_;
    int current_ = -1;
    QWebEnginePage::NavigationType requested_ = QWebEnginePage::NavigationTypeOther;
};

}  // namespace kavlora
