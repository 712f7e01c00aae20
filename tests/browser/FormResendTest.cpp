// A page that answered a form is not sent again unasked: every way of
// reloading it asks first ("Hayır" keeps the page as it is); going back or
// forward to it shows it from the cache and sends nothing.
#include <QAction>
#include <QToolButton>
#include <algorithm>

#include "BrowserFixture.h"

namespace kavlora::testing {
namespace {

using demo::Prescription;
using demo::SeedPrescriptions;

struct ReloadPath {
    const char* name;
    std::function<void(TFrmExplorer&)> reload;
};

void PrintTo(const ReloadPath& path, std::ostream* os) { *os << path.name; }

class FormResendTest : public BrowserFixture {
protected:
    const Prescription p = SeedPrescriptions()[0];

    /// Takes the one box shown and checks that it is the question.
    void ExpectResendQuestion() {
        ASSERT_EQ(messages.boxes.size(), 1u);
        const MessageRequest box = messages.boxes.front();
        messages.boxes.clear();
        EXPECT_EQ(box.caption, Cp("Uyarı"));
        EXPECT_NE(box.text.find(Cp("Form yeniden gönderilsin mi?")), std::string::npos);
        EXPECT_EQ(box.icon, MessageIcon::Question);
        EXPECT_EQ(box.buttons, MessageButtons::YesNo);
        EXPECT_EQ(box.defaultButton, MessageResult::No);
    }

    /// Whether the page starts loading within a second.
    bool Reloads() {
        QSignalSpy started(Page(), &QWebEnginePage::loadStarted);
        return WaitUntil([&] { return started.count() > 0; }, 1000);
    }
};

class ReloadPathTest : public FormResendTest, public ::testing::WithParamInterface<ReloadPath> {};

TEST_P(ReloadPathTest, ReloadOfASavedPageAsksAndHayirSendsNothing) {
    OpenExplorer();
    SavePrescription(p);
    const int saves = Saves(p);
    const QString shown = Page()->url().toString();

    GetParam().reload(*explorer);
    // A script's reload is asked about once the engine's call has returned.
    ASSERT_TRUE(WaitUntil([&] { return !messages.boxes.empty(); }));
    ExpectResendQuestion();
    EXPECT_FALSE(Reloads());
    EXPECT_EQ(Saves(p), saves);
    EXPECT_EQ(Page()->url().toString(), shown);
    EXPECT_EQ(Count("RECETE"), 1);
}

TEST_P(ReloadPathTest, EvetSendsTheFormAgainOnceAskingOnce) {
    OpenExplorer();
    SavePrescription(p);
    const int saves = Saves(p);

    const MessageRecorder evet(MessageResult::Yes, false);
    QSignalSpy finished(Page(), &QWebEnginePage::loadFinished);
    GetParam().reload(*explorer);
    // Waits for the resent form's answer to load, not for the first load
    // reported: Qt 6.8 also reports the end of a script's reload that was
    // held back to ask first, as failed, before or after the answer's.
    ASSERT_TRUE(WaitUntil([&] { return Saves(p) > saves; }));
    ASSERT_TRUE(WaitUntil([&] {
        return std::any_of(finished.begin(), finished.end(),
                           [](const QList<QVariant>& load) { return load.first().toBool(); });
    }));
    EXPECT_EQ(evet.boxes.size(), 1u);
    EXPECT_EQ(Saves(p), saves + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ReloadPathTest,
    ::testing::Values(ReloadPath{"ToolButton", [](TFrmExplorer& w) { w.RefreshBtn->click(); }},
                      ReloadPath{"ViewMenu", [](TFrmExplorer& w) { w.Refresh1->trigger(); }},
                      ReloadPath{"F5InThePage",
                                 [](TFrmExplorer& w) {
                                     w.activateWindow();
                                     ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
                                     w.WebBrowser1->setFocus();
                                     ASSERT_TRUE(WaitUntil([&] {
                                         return w.WebBrowser1->isAncestorOf(QApplication::focusWidget());
                                     }));
                                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
                                 }},
                      ReloadPath{"PagesOwnMenu",
                                 [](TFrmExplorer& w) {
                                     w.WebBrowser1->page()->action(QWebEnginePage::Reload)->trigger();
                                 }},
                      ReloadPath{"PagesScript",
                                 [](TFrmExplorer& w) {
                                     w.WebBrowser1->page()->runJavaScript(QStringLiteral("location.reload()"));
                                 }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FormResendTest, ReloadOfAPageNotOpenedByAFormAsksNothing) {
    OpenExplorer();
    ASSERT_TRUE(Completes([&] {
        explorer->WebBrowser1->load(QUrl(Address(QString::fromStdString(demo::DrugInfoAddress(p.number)))));
    }));
    ASSERT_TRUE(Completes([&] { explorer->RefreshBtn->click(); }));
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(FormResendTest, BackAndForwardToASavedPageSendNothingAndItsReloadStillAsks) {
    OpenExplorer();
    SavePrescription(p);
    const QUrl saved = Page()->url();
    const int saves = Saves(p);

    ASSERT_TRUE(Completes([&] { Page()->triggerAction(QWebEnginePage::Back); }));
    ASSERT_TRUE(Completes([&] { Page()->triggerAction(QWebEnginePage::Forward); }));
    EXPECT_EQ(Page()->url(), saved);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(Saves(p), saves);
    EXPECT_EQ(Count("RECETE"), 1);

    explorer->RefreshAction->trigger();
    ExpectResendQuestion();
    EXPECT_FALSE(Reloads());
    EXPECT_EQ(Saves(p), saves);
}

}  // namespace
}  // namespace kavlora::testing
