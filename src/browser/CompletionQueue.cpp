#include "CompletionQueue.h"

#include <cstdint>
#include <deque>

namespace kavlora {

struct CompletionQueue::State {
    struct Entry {
        bool answered = false;
        PageHtml html;
    };

    std::function<void(const PageHtml&)> handler;
    std::deque<Entry> entries;
    std::uint64_t firstNumber = 0;  ///< the number of entries.front()
    bool handling = false;
    bool closed = false;

    void answer(std::uint64_t number, PageHtml html) {
        if (closed || number < firstNumber) return;
        Entry& entry = entries[number - firstNumber];
        if (entry.answered) return;
        entry.answered = true;
        entry.html = std::move(html);
        handOn();
    }

    void answerRemaining(const PageHtml& html) {
        if (closed) return;
        for (Entry& entry : entries) {
            if (entry.answered) continue;
            entry.answered = true;
            entry.html = html;
        }
        handOn();
    }

    void handOn() {
        // The outer call goes on with the entries that became ready meanwhile.
        if (handling) return;
        handling = true;
        while (!closed && !entries.empty() && entries.front().answered) {
            const PageHtml html = std::move(entries.front().html);
            entries.pop_front();
            ++firstNumber;
            handler(html);
        }
        handling = false;
    }
};

CompletionQueue::CompletionQueue(std::function<void(const PageHtml&)> handler)
    : state_(std::make_shared<State>()) {
    state_->handler = std::move(handler);
}

CompletionQueue::~CompletionQueue() { close(); }

CompletionQueue::Answer CompletionQueue::add() {
    const std::uint64_t number = state_->firstNumber + state_->entries.size();
    state_->entries.emplace_back();
    return [weak = std::weak_ptr<State>(state_), number](PageHtml html) {
        // Kept alive while the handler runs, even if the queue goes meanwhile.
        if (const auto state = weak.lock()) state->answer(number, std::move(html));
    };
}

void CompletionQueue::answerRemaining(const PageHtml& html) {
    // Kept alive while the handler runs, even if the queue goes meanwhile.
    const std::shared_ptr<State> state = state_;
    state->answerRemaining(html);
}

std::size_t CompletionQueue::pending() const { return state_->entries.size(); }

void CompletionQueue::close() {
    state_->closed = true;
    state_->entries.clear();
}

}  // namespace kavlora
