// The order in which completed loads reach page capture: the order they
// happened, whatever order their page texts arrive in.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "CompletionQueue.h"

namespace kavlora {
namespace {

using Html = CompletionQueue::PageHtml;

std::string Page(int number) { return "<p>" + std::to_string(number) + "</p>"; }

class CompletionQueueTest : public ::testing::Test {
protected:
    std::vector<Html> handled;
    CompletionQueue queue{[this](const Html& html, const std::string&) { handled.push_back(html); }};
};

TEST_F(CompletionQueueTest, EveryOrderOfAnswersIsHandedOnInTheOrderOfTheLoads) {
    std::vector<int> arrival(4);
    std::iota(arrival.begin(), arrival.end(), 0);
    do {
        handled.clear();
        std::vector<CompletionQueue::Answer> answers;
        for (int i = 0; i < 4; ++i) answers.push_back(queue.add());
        for (int i : arrival) answers[i](Page(i));
        ASSERT_EQ(handled, (std::vector<Html>{Page(0), Page(1), Page(2), Page(3)}));
        EXPECT_EQ(queue.pending(), 0u);
    } while (std::next_permutation(arrival.begin(), arrival.end()));
}

TEST_F(CompletionQueueTest, LaterAnswerWaitsForAnEarlierOneStillOutstanding) {
    const auto first = queue.add();
    const auto second = queue.add();
    second(Page(2));
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(queue.pending(), 2u);
    first(std::nullopt);  // a page that could not be read
    EXPECT_EQ(handled, (std::vector<Html>{std::nullopt, Page(2)}));
}

TEST_F(CompletionQueueTest, OnlyTheFirstAnswerOfACompletionCounts) {
    const auto answer = queue.add();
    answer(Page(1));
    answer(Page(9));
    queue.add()(Page(2));
    EXPECT_EQ(handled, (std::vector<Html>{Page(1), Page(2)}));
}

// A text that came after its deadline was thrown away, and the page before
// it handled again in its place.
TEST_F(CompletionQueueTest, ATextAfterItsDeadlineIsStillUsedUntilALaterPageIsHandedOn) {
    const auto late = queue.add();
    EXPECT_TRUE(late.giveUp());
    EXPECT_FALSE(late.giveUp());
    late(Page(1));
    EXPECT_EQ(handled, (std::vector<Html>{std::nullopt, Page(1)}));
    late(Page(9));  // used once

    // Given up while an earlier one still waits: its text replaces the gap.
    const auto earlier = queue.add();
    const auto waiting = queue.add();
    EXPECT_TRUE(waiting.giveUp());
    waiting(Page(3));
    earlier(Page(2));
    const auto tooLate = queue.add();
    EXPECT_TRUE(tooLate.giveUp());
    queue.add()(Page(5));
    tooLate(Page(4));
    EXPECT_EQ(handled, (std::vector<Html>{std::nullopt, Page(1), Page(2), Page(3), std::nullopt, Page(5)}));

    const auto answered = queue.add();
    answered(Page(6));
    EXPECT_FALSE(answered.giveUp());
}

TEST_F(CompletionQueueTest, RemainingCompletionsAnsweredAsUnreadableAreHandedOnInOrder) {
    // The renderer ended: only the second page's text had come.
    const auto first = queue.add();
    const auto second = queue.add();
    const auto third = queue.add();
    second(Page(2));
    queue.answerRemaining(std::nullopt);
    EXPECT_EQ(handled, (std::vector<Html>{std::nullopt, Page(2), std::nullopt}));
    EXPECT_EQ(queue.pending(), 0u);

    // Texts that come after all are not handed on a second time.
    first(Page(1));
    third(Page(3));
    queue.add()(Page(4));
    EXPECT_EQ(handled, (std::vector<Html>{std::nullopt, Page(2), std::nullopt, Page(4)}));
}

TEST_F(CompletionQueueTest, AnswersAfterCloseAreDropped) {
    const auto pending = queue.add();
    queue.close();
    pending(Page(1));
    queue.answerRemaining(std::nullopt);
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(queue.pending(), 0u);
}

// The window reads a page only when its address is the application's: the
// address goes with the completion, with its late text too.
TEST(CompletionQueueSourceTest, EachCompletionIsHandedOnWithTheAddressItWasAddedWith) {
    std::vector<std::string> sources;
    CompletionQueue queue([&](const Html&, const std::string& source) { sources.push_back(source); });
    const auto late = queue.add("http://127.0.0.1:8080/a");
    EXPECT_TRUE(late.giveUp());
    late(Page(1));
    queue.add("http://127.0.0.2:8080/b")(Page(2));
    EXPECT_EQ(sources, (std::vector<std::string>{"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/a",
                                                 "http://127.0.0.2:8080/b"}));
}

TEST(CompletionQueueLifetimeTest, AnswerAfterTheQueueIsGoneDoesNothing) {
    int calls = 0;
    CompletionQueue::Answer answer;
    {
        CompletionQueue queue([&](const Html&, const std::string&) { ++calls; });
        answer = queue.add();
    }
    answer(Page(1));
    EXPECT_EQ(calls, 0);
}

TEST(CompletionQueueNestingTest, AnswerArrivingWhileTheHandlerRunsWaitsItsTurn) {
    // A handler that shows a box runs a nested event loop, in which the next
    // page text can arrive.
    std::vector<std::string> events;
    CompletionQueue::Answer second;
    CompletionQueue queue([&](const Html& html, const std::string&) {
        events.push_back("start " + *html);
        if (*html == Page(1)) second(Page(2));
        events.push_back("end " + *html);
    });
    const auto first = queue.add();
    second = queue.add();
    first(Page(1));
    EXPECT_EQ(events, (std::vector<std::string>{"start " + Page(1), "end " + Page(1), "start " + Page(2),
                                                "end " + Page(2)}));
}

}  // namespace
}  // namespace kavlora
