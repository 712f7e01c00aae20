#include "FormHistory.h"

#include <utility>

namespace kavlora {

void FormHistory::NavigationRequested(QWebEnginePage::NavigationType type) {
    // A server's redirect of a form's answer may keep the form (307, 308),
    // and which one it was is not told: the answer counts as the form's.
    if (type == QWebEnginePage::NavigationTypeRedirect && requested_ == QWebEnginePage::NavigationTypeFormSubmitted)
        return;
    requested_ = type;
}

bool FormHistory::Continues(const QList<QUrl>& entries, int end, int shift) const {
    for (int i = 0; i < end; ++i) {
        const auto known = static_cast<std::size_t>(i + shift);
        if (known >= known_.size() || known_[known].url != entries[i]) return false;
    }
    return true;
}

void FormHistory::Update(const QList<QUrl>& entries, int current) {
    const auto count = static_cast<int>(entries.size());
    // A reload, a stopped load, one that failed before it began or one not
    // in the history yet leaves the history as it was; the navigation
    // requested stays for the entry it makes.
    if (current == current_ && count == static_cast<int>(known_.size()) && Continues(entries, count, 0))
        return;
    const QWebEnginePage::NavigationType requested =
        std::exchange(requested_, QWebEnginePage::NavigationTypeOther);
    // A link within a page that a form opened keeps the form with the new
    // entry: its reload sends the form again.
    const bool inPageFromForm = current_ >= 0 && static_cast<std::size_t>(current_) < known_.size() &&
                                known_[current_].byForm && current >= 0 && current < count &&
                                entries[current].hasFragment() &&
                                entries[current].adjusted(QUrl::RemoveFragment) ==
                                    known_[current_].url.adjusted(QUrl::RemoveFragment);

    const bool revisit = requested == QWebEnginePage::NavigationTypeBackForward ||
                         requested == QWebEnginePage::NavigationTypeReload;
    // The engine keeps a limited number of entries: a new one in a full
    // history pushes the oldest out, and the current position stays.
    const int dropped = current_ + 1 - current;
    const int shift = !revisit && dropped > 0 && Continues(entries, current, dropped) ? dropped : 0;
    std::vector<Entry> now;
    now.reserve(entries.size());
    for (int i = 0; i < count; ++i) {
        const auto known = static_cast<std::size_t>(i + shift);
        if (i == current && !revisit)
            now.push_back({entries[i], requested == QWebEnginePage::NavigationTypeFormSubmitted || inPageFromForm});
        else if (known < known_.size() && known_[known].url == entries[i])
            now.push_back(known_[known]);
        else
            now.push_back({entries[i], false});
    }
    known_ = std::move(now);
    current_ = current;
}

bool FormHistory::OpenedByForm(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < known_.size() && known_[index].byForm;
}

}  // namespace kavlora
