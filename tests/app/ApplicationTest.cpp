/*
 * Checks two behaviours of the running Qt application: an exception that leaves an event handler
 * ends as one error box or as none, and KAVLORA_DEMO decides the names of folders, settings and
 * titles. Both are driven by tables of cases. The edition tests change the environment and the
 * application's names, which the whole process shares, so their fixture puts both back after each
 * case.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#include <functional>
#include <ostream>
#include <stdexcept>

#include "Application.h"
#include "Conversions.h"
#include "Edition.h"
#include "Errors.h"
#include "MessageRecorder.h"

using kavlora::MessageIcon;
using kavlora::testing::MessageRecorder;

namespace {

/// An object whose handler for user events fails with a given exception.
class FailingHandler : public QObject {
public:
    explicit FailingHandler(std::function<void()> fail) : fail_(std::move(fail)) {}
    bool event(QEvent* event) override {
        // fail_ throws in the cases below, so the exception leaves event() before the base class
        // is reached and travels up into the code that delivers events.
        if (event->type() == QEvent::User) fail_();
        return QObject::event(event);
    }

private:
    std::function<void()> fail_;
};

struct EscapeCase {
    const char* name;
    std::function<void()> fail;
    // How many message boxes the exception must lead to: one for an ordinary error, none for
    // SilentAbort.
    std::size_t boxes;
};

// Names the case in test listings.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class GuardedApplicationTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(GuardedApplicationTest, ExceptionEscapingAHandlerEndsInTheGuard) {
    MessageRecorder messages;
    FailingHandler object(GetParam().fail);
    // Posted, so it comes the way the event loop delivers events.
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    // Delivers the posted event at once, without running an event loop. An exception that got past
    // the guard would come out of this call and fail the test.
    QCoreApplication::sendPostedEvents(&object, QEvent::User);
    // Stops the test on a wrong count, because boxes[0] is read below.
    ASSERT_EQ(messages.boxes.size(), GetParam().boxes);
    if (GetParam().boxes == 1) {
        EXPECT_EQ(messages.boxes[0].caption, kavlora::Cp("Kavlora Programı"));
        EXPECT_EQ(messages.boxes[0].text, "Disk dolu");
        EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuardedApplicationTest,
    ::testing::Values(EscapeCase{"Error", [] { throw std::runtime_error("Disk dolu"); }, 1},
                      EscapeCase{"SilentAbort", [] { throw kavlora::SilentAbort(); }, 0}));

struct EditionCase {
    const char* name;
    const char* demoVariable;  ///< KAVLORA_DEMO; nullptr: not set
    const char* folder;        ///< the name of its data, cache and settings folders
    const char* titleMark;     ///< what Qt appends to its window titles
};

void PrintTo(const EditionCase& c, std::ostream* os) { *os << c.name; }

class EditionTest : public ::testing::TestWithParam<EditionCase> {
protected:
    const QByteArray saved = qgetenv("KAVLORA_DEMO");
    // Kept beside the value because qgetenv gives an empty array both for an unset variable and
    // for an empty one.
    const bool wasSet = qEnvironmentVariableIsSet("KAVLORA_DEMO");

    void TearDown() override {
        if (wasSet) qputenv("KAVLORA_DEMO", saved);
        else qunsetenv("KAVLORA_DEMO");
        // Later tests in this process would otherwise run under the demo's names.
        kavlora::NameApplication(kavlora::Edition::Program);
    }
};

// The program's folders stay where they always were; the demo's lie beside them.
TEST_P(EditionTest, TheEditionTheEnvironmentAsksForNamesFoldersSettingsAndTitles) {
    const EditionCase& c = GetParam();
    // Cleared first, so that a case with nullptr runs without the variable even when the tests
    // were started with it.
    qunsetenv("KAVLORA_DEMO");
    if (c.demoVariable) qputenv("KAVLORA_DEMO", c.demoVariable);
    // Has to follow the change of the environment; the checks below read the names this call
    // leaves behind.
    kavlora::SetUpApplication(*QCoreApplication::instance());

    const QString folder = QString::fromUtf8(c.folder);
    // Section -1 is the last part of the path, so only the folder's own name is compared and not
    // where it lies.
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).section(u'/', -1), folder);
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::CacheLocation).section(u'/', -1), folder);
    // Section -2 to the end takes folder and file together, such as "Kavlora Deneme/Kavlora
    // Deneme.conf".
    EXPECT_EQ(kavlora::UserSettings().fileName().section(u'/', -2), folder + u'/' + folder + QStringLiteral(".conf"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QString::fromUtf8(c.titleMark));
}

INSTANTIATE_TEST_SUITE_P(
    Editions, EditionTest,
    ::testing::Values(EditionCase{"Program", nullptr, "Kavlora", ""},
                      EditionCase{"ProgramWithAnEmptyVariable", "", "Kavlora", ""},
                      EditionCase{"Demo", "1", "Kavlora Deneme", "Kavlora Deneme"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
