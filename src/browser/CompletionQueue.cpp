#include "CompletionQueue.h"

#include <cstdint>
#include <deque>

namespace kavlora {

struct CompletionQueue::State {
    struct Entry {
        bool answered = false;
        bool givenUp = false;
        PageHtml html;
        std::string source;
    };

    Handler handler;
    std::deque<Entry> entries;
    std::uint64_t firstNumber = 0;  ///< the number of entries.front()
    bool handling = false;
    bool closed = false;
    /// The last completion handed on was given up, and its text may still come.
    bool lastGivenUp = false;
    std::string lastSource;

    /// Whether this answer was the completion's first.
    bool answer(std::uint64_t number, PageHtml html, bool giveUp) {
        if (closed) return false;
        if (number < firstNumber) {
            answerLate(number, std::move(html));
            return false;
        }
        Entry& entry = entries[number - firstNumber];
        if (entry.answered) {
            // The text of a completion given up but not yet handed on.
            if (entry.givenUp && !giveUp && html) {
                entry.givenUp = false;
                entry.html = std::move(html);
            }
            return false;
        }
        entry.answered = true;
        entry.givenUp = giveUp;
        entry.html = std::move(html);
        handOn();
        return true;
    }

    void answerLate(std::uint64_t number, PageHtml html) {
        if (!html || handling || !lastGivenUp || number + 1 != firstNumber) return;
        lastGivenUp = false;
        handling = true;
        const std::string source = lastSource;
        handler(html, source);
        handling = false;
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
            lastGivenUp = entries.front().givenUp;
            const std::string source = std::move(entries.front().source);
            lastSource = source;
            entries.pop_front();
            ++firstNumber;
            handler(html, source);
        }
        handling = false;
    }
};

CompletionQueue::CompletionQueue(Handler handler)
    : state_(std::make_shared<State>()) {
    state_->handler = std::move(handler);
}

CompletionQueue::~CompletionQueue() { close(); }

void CompletionQueue::Answer::operator()(PageHtml html) const {
    // Kept alive while the handler runs, even if the queue goes meanwhile.
    if (const auto state = state_.lock()) state->answer(number_, std::move(html), false);
}

bool CompletionQueue::Answer::giveUp() const {
    const auto state = state_.lock();
    return state && state->answer(number_, std::nullopt, true);
}

CompletionQueue::Answer CompletionQueue::add(std::string source) {
    const std::uint64_t number = state_->firstNumber + state_->entries.size();
    state_->entries.emplace_back().source = std::move(source);
    return Answer(state_, number);
}

void CompletionQueue::answerRemaining(const PageHtml& html) {
    // Kept alive while the handler runs, even if the queue goes meanwhile.
    const std::shared_ptr<State> state = state_;
    state->answerRemaining(html);
}

std::size_t CompletionQueue::pending() const { return state_->entries.size(); }

void CompletionQueue::close() {
    state_->closed = true;
    state_->lastGivenUp = false;
    state_->entries.clear();
}

}  // namespace kavlora
