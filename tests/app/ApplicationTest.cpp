#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <functional>
#include <ostream>
#include <stdexcept>

#include "Conversions.h"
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
        if (event->type() == QEvent::User) fail_();
        return QObject::event(event);
    }

private:
    std::function<void()> fail_;
};

struct EscapeCase {
    const char* name;
    std::function<void()> fail;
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
    QCoreApplication::sendPostedEvents(&object, QEvent::User);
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

}  // namespace
