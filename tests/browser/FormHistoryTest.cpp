// Which history entries a form submission opened, as the page's history
// changes with each kind of navigation.
#include <gtest/gtest.h>

#include <QStringList>

#include "FormHistory.h"

namespace kavlora {
namespace {

using Type = QWebEnginePage::NavigationType;

// One navigation and the state expected after it: the kind reported before the load, then the
// history the load left. A request that came to nothing is written as a step whose entries and
// current match the step before.
struct Step {
    Type requested;
    QStringList entries;  ///< the history after the load, as addresses
    // Zero-based index into entries of the page now shown. Going back or forward may change this
    // alone.
    int current;
    std::vector<bool> byForm;  ///< expected, one per entry
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Scenario; failures then show the name instead of raw bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

QList<QUrl> Urls(const QStringList& paths) {
    QList<QUrl> urls;
    // Each path needs its leading slash, because it is joined directly to the host.
    for (const QString& path : paths) urls.append(QUrl(QStringLiteral("http://127.0.0.1") + path));
    return urls;
}

/// A history of `count` pages /p0, /p1, ... from `first` on.
QStringList Pages(int first, int count) {
    QStringList pages;
    for (int i = first; i < first + count; ++i) pages.append(QStringLiteral("/p%1").arg(i));
    return pages;
}

/// The steps that fill a history with 50 pages, the 11th opened by a form.
std::vector<Step> FullHistory() {
    std::vector<Step> steps;
    for (int i = 0; i < 50; ++i) {
        std::vector<bool> byForm(i + 1, false);
        // Before step 10 the vector has at most 10 elements, so index 10 does not exist yet.
        if (i >= 10) byForm[10] = true;
        steps.push_back({i == 10 ? Type::NavigationTypeFormSubmitted : Type::NavigationTypeLinkClicked,
                         Pages(0, i + 1), i, byForm});
    }
    return steps;
}

class FormHistoryTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(FormHistoryTest, EntriesKeepWhetherAFormOpenedThem) {
    // One history lives through all steps of a scenario, so each expectation also depends on the
    // steps before it.
    FormHistory history;
    int number = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(++number);
        // The kind of navigation has to be known before Update compares the histories, as it
        // decides the mark of a new entry.
        history.NavigationRequested(step.requested);
        history.Update(Urls(step.entries), step.current);
        std::vector<bool> byForm;
        for (int i = 0; i < step.entries.size(); ++i) byForm.push_back(history.OpenedByForm(i));
        EXPECT_EQ(byForm, step.byForm);
        // An index one past the last entry must answer false.
        EXPECT_FALSE(history.OpenedByForm(static_cast<int>(step.entries.size())));
    }
}

// Each list extends the one before, so shared positions hold equal addresses and count as kept
// entries.
const QStringList kStart{QStringLiteral("/eczane")};
const QStringList kSaved{QStringLiteral("/eczane"), QStringLiteral("/kaydet")};
const QStringList kThree{QStringLiteral("/eczane"), QStringLiteral("/kaydet"), QStringLiteral("/liste")};

// Several cases differ in one detail only. With kSaved at index 1, a link request that leaves list
// and index alone keeps the form mark, while /yeni in the same place clears it. After going back
// to 0, a form submission restores the same two addresses, yet entry 1 turns from false to true.
INSTANTIATE_TEST_SUITE_P(
    Navigations, FormHistoryTest,
    ::testing::Values(
        Scenario{"FormAnswerThenReload",
                 {{Type::NavigationTypeTyped, kStart, 0, {false}},
                  {Type::NavigationTypeFormSubmitted, kSaved, 1, {false, true}},
                  {Type::NavigationTypeReload, kSaved, 1, {false, true}}}},
        Scenario{"BackAndForwardKeepEachEntrysOwn",
                 {{Type::NavigationTypeTyped, kStart, 0, {false}},
                  {Type::NavigationTypeFormSubmitted, kSaved, 1, {false, true}},
                  {Type::NavigationTypeLinkClicked, kThree, 2, {false, true, false}},
                  {Type::NavigationTypeBackForward, kThree, 0, {false, true, false}},
                  {Type::NavigationTypeBackForward, kThree, 1, {false, true, false}}}},
        Scenario{"NewPageFromTheMiddleReplacesTheEntriesAfterIt",
                 {{Type::NavigationTypeTyped, kStart, 0, {false}},
                  {Type::NavigationTypeLinkClicked, kSaved, 1, {false, false}},
                  {Type::NavigationTypeBackForward, kSaved, 0, {false, false}},
                  {Type::NavigationTypeFormSubmitted, kSaved, 1, {false, true}}}},
        Scenario{"StoppedNavigationChangesNothing",
                 {{Type::NavigationTypeTyped, kStart, 0, {false}},
                  {Type::NavigationTypeFormSubmitted, kSaved, 1, {false, true}},
                  {Type::NavigationTypeLinkClicked, kSaved, 1, {false, true}}}},
        Scenario{"PageReplacedInPlace",
                 {{Type::NavigationTypeTyped, kStart, 0, {false}},
                  {Type::NavigationTypeFormSubmitted, kSaved, 1, {false, true}},
                  {Type::NavigationTypeLinkClicked,
                   {QStringLiteral("/eczane"), QStringLiteral("/yeni")},
                   1,
                   {false, false}}}},
        Scenario{"FormAnswerRedirectedToAnotherPage",
                 {{Type::NavigationTypeTyped, kStart, 0, {false}},
                  {Type::NavigationTypeRedirect,
                   {QStringLiteral("/eczane"), QStringLiteral("/sonuc")},
                   1,
                   {false, false}}}},
        Scenario{"FullHistoryPushesTheOldestOut",
                 [] {
                     std::vector<Step> steps = FullHistory();
                     std::vector<bool> afterLink(50, false), afterForm(50, false);
                     // The list now starts at /p1, so /p10, opened by the form, moves from index
                     // 10 to 9. Length and current stay 50 and 49, leaving only the addresses to
                     // show the shift.
                     afterLink[9] = true;
                     // Starting at /p2 puts /p10 at index 8, and the form just sent opens /p51 at
                     // index 49.
                     afterForm[8] = afterForm[49] = true;
                     steps.push_back({Type::NavigationTypeLinkClicked, Pages(1, 50), 49, afterLink});
                     steps.push_back({Type::NavigationTypeFormSubmitted, Pages(2, 50), 49, afterForm});
                     return steps;
                 }()}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kavlora
