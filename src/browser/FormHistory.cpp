#include "FormHistory.h"

#include <utility>

namespace kavlora {

void FormHistory::NavigationRequested(QWebEnginePage::NavigationType type) { requested_ = type; }

bool FormHistory::Continues(const QList<QUrl>& entries, int end, int shift) const {
    for (int i = 0; i < end; ++i) {
        const auto known = static_cast<std::size_t>(i + shift);
        if (known >= known_.size() || known_[known].url != entries[i]) return false;
    }
    return true;
}

void FormHistory::Update(const QList<QUrl>& entries, int current) {
    const QWebEnginePage::NavigationType requested =
        std::exchange(requested_, QWebEnginePage::NavigationTypeOther);
    const auto count = static_cast<int>(entries.size());
    // A reload, a stopped load or one that failed before it began leaves the
    // history as it was.
    if (current == current_ && count == static_cast<int>(known_.size()) && Continues(entries, count, 0))
        return;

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
            now.push_back({entries[i], requested == QWebEnginePage::NavigationTypeFormSubmitted});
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
