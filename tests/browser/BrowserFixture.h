#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "DemoData.h"
#include "DemoSite.h"
#include "FrmExplorer.h"
#include "Pages.h"
#include "MessageRecorder.h"
#include "StoreFixture.h"
#include "WaitUntil.h"
#include "WaitingCaptures.h"

QT_BEGIN_NAMESPACE
/// Texts in test failures, also inside lists.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kavlora::testing {

/// How long a test waits for the web engine before it fails.
inline constexpr int kEngineTimeoutMs = 30000;

using kavlora::WaitUntil;
/// WaitUntil with the time a test gives the web engine.
inline bool WaitUntil(const std::function<bool()>& condition) { return WaitUntil(condition, kEngineTimeoutMs); }

/// Runs `script` in the page's own world and waits for its result.
inline QVariant Evaluate(QWebEnginePage* page, const QString& script) {
    auto result = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [result](const QVariant& value) { *result = value; });
    if (!WaitUntil([&] { return result->has_value(); }))
        ADD_FAILURE() << "no answer to " << script.toStdString();
    return result->value_or(QVariant());
}

/// A store database, a demo web application on a free loopback port that
/// the browser window takes as its host, and the window itself, made as the
/// main window makes it. Every box is recorded; a test that expects boxes
/// takes them out of `messages.boxes`, and none may be left at the end.
class BrowserFixture : public StoreFixture {
protected:
    demo::DemoSite site;
    MessageRecorder messages;
    std::vector<std::string> notices;  ///< code page 1254, as the capture core gives them
    TempDir keptFolder;
    /// The program's captures that wait, as the main window has them; kept
    /// in the test's own folder.
    std::unique_ptr<WaitingCaptures> waiting;
    QPointer<TFrmExplorer> explorer;
    std::unique_ptr<QSignalSpy> handled;  ///< completedPageHandled of the window

    void SetUp() override {
        StoreFixture::SetUp();
        site.start(0);
        qputenv("KAVLORA_SSK_HOST", Host().toUtf8());
        waiting = MakeWaiting();
    }

    /// Waiting captures on the test's folder, telling `notices`.
    std::unique_ptr<WaitingCaptures> MakeWaiting() {
        return std::make_unique<WaitingCaptures>(
            db, *generator, [this](PrescriptionKind, const std::string& text, const std::string&) { notices.push_back(text); },
            KeptCaptures(QString::fromStdString((keptFolder.path() / "bekleyen").string())),
            CaptureJournal::UserJournal());
    }

    void TearDown() override {
        CloseExplorer();
        qunsetenv("KAVLORA_SSK_HOST");
        EXPECT_TRUE(messages.boxes.empty()) << messages.boxes.front().text;
    }

    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(site.port()); }

    /// Lists `host` as a further host of the web application, as a pharmacy
    /// whose application spans several sets SskHost: its pages are read too.
    static void AlsoApplication(const QString& host) {
        qputenv("KAVLORA_SSK_HOST", qgetenv("KAVLORA_SSK_HOST") + ", " + host.toUtf8());
    }
    QString Address(const QString& path) const { return QStringLiteral("http://") + Host() + path; }

    /// Opens the browser window like the main window's button and, unless
    /// told otherwise, waits until its start page has been handled.
    TFrmExplorer& OpenExplorer(bool waitForStartPage = true) {
        explorer = TFrmExplorer::OpenSsk(
            db, *generator, [this](PrescriptionKind, const std::string& text, const std::string&) { notices.push_back(text); },
            waiting.get());
        handled = std::make_unique<QSignalSpy>(explorer.data(), &TFrmExplorer::completedPageHandled);
        if (waitForStartPage) {
            EXPECT_TRUE(WaitHandled(1)) << "the start page never completed";
        }
        return *explorer;
    }

    /// Waits until the window has handled `count` completed loads in all.
    bool WaitHandled(qsizetype count) {
        return WaitUntil([&] { return handled->count() >= count; });
    }

    /// Runs `action` and waits until the window has handled `loads` more
    /// completed loads.
    ::testing::AssertionResult Completes(const std::function<void()>& action, qsizetype loads = 1) {
        const qsizetype before = handled->count();
        action();
        if (WaitHandled(before + loads)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "handled " << handled->count() - before << " of " << loads << " loads";
    }

    QWebEnginePage* Page() const { return explorer->WebBrowser1->page(); }

    /// Clicks the element of the shown page that `selector` finds, as the user would.
    void Click(const QString& selector) {
        ASSERT_TRUE(
            Evaluate(Page(), QStringLiteral("(function (e) { if (!e) return false; e.click(); return true; })"
                                            "(document.querySelector('%1'))")
                                 .arg(selector))
                .toBool())
            << "nothing to click at " << selector.toStdString();
    }

    /// Loads a prescription's drug information page and saves it with the
    /// page's own button, as the pharmacist does.
    void SavePrescription(const demo::Prescription& p) {
        ASSERT_TRUE(Completes([&] {
            explorer->WebBrowser1->load(QUrl(Address(QString::fromStdString(demo::DrugInfoAddress(p.number)))));
        }));
        ASSERT_TRUE(Completes([&] { Click(QStringLiteral("input[type=submit]")); }));
    }

    /// How often the web application has saved the prescription.
    int Saves(const demo::Prescription& p) { return site.book().find(p.number)->saveCount; }

    /// Closes the window and waits until it, and every window it owns, is gone.
    void CloseExplorer() {
        if (!explorer) return;
        explorer->close();
        EXPECT_TRUE(WaitUntil([&] { return explorer.isNull(); }));
    }
};

}  // namespace kavlora::testing
