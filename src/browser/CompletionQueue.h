#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kavlora {

/// Completed page loads, handed on one at a time in the order they happened,
/// although the page text of each arrives later and answers may come in any
/// order. Links no Qt.
class CompletionQueue {
public:
    /// The page's HTML in UTF-8, or nothing when it could not be read.
    using PageHtml = std::optional<std::string>;
    struct State;

    /// Answers one completion. Only the first answer counts, with one
    /// exception: a text that comes after giveUp() is still handed on when
    /// no later completion has been handed on meanwhile.
    class Answer {
    public:
        Answer() = default;
        void operator()(PageHtml html) const;
        /// No text came in time: the completion is handed on as unreadable,
        /// so that the later ones are not held up. False when it had been
        /// answered already (or the queue is gone): nothing was given up.
        bool giveUp() const;

    private:
        friend class CompletionQueue;
        Answer(std::weak_ptr<State> state, std::uint64_t number) : state_(std::move(state)), number_(number) {}
        std::weak_ptr<State> state_;
        std::uint64_t number_ = 0;
    };

    /// `handler` gets each completion's HTML with the source it was added
    /// with, never two at once: an answer that arrives while the handler runs
    /// (from a nested event loop) waits. It must not throw.
    using Handler = std::function<void(const PageHtml& html, const std::string& source)>;
    explicit CompletionQueue(Handler handler);
    ~CompletionQueue();
    CompletionQueue(const CompletionQueue&) = delete;
    CompletionQueue& operator=(const CompletionQueue&) = delete;

    /// Records a completion of the page at `source` (its address) and returns
    /// the function that answers it with its HTML. Only the first call of an
    /// answer counts; once the queue is closed or gone, answers do nothing.
    Answer add(std::string source = {});

    /// Answers every completion recorded and not answered yet with `html`,
    /// for when nothing else will answer them (the page's renderer ended).
    void answerRemaining(const PageHtml& html);

    /// Completions recorded and not yet handed on.
    std::size_t pending() const;

    /// Drops what waits and ignores every later answer.
    void close();

private:
    std::shared_ptr<State> state_;
};

}  // namespace kavlora
