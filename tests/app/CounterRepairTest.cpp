// Ctrl+F12 sets generator RECETE to the largest KAYNO, from any window of the
// program, but not past a modal box.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <ostream>
#include <vector>

#include "MainWindowFixture.h"

using kavlora::testing::MainWindowFixture;

namespace {

// The window that gets the key press: the main window, an unrelated plain window, or a modal
// dialog.
enum class Target { MainWindow, OtherWindow, ModalBox };

struct CounterCase {
    const char* name;
    std::vector<int> recordNumbers;
    Target pressedIn;
    // The generator's value after the key press; 5 means that it was left alone.
    std::int64_t expected;
};

// Names the case in test listings.
void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }

class CounterRepairTest : public MainWindowFixture,
                          public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CounterRepairTest, CtrlF12SetsTheRecordCounterToTheLargestNumber) {
    const CounterCase& c = GetParam();
    // Starts from 5, which is no other case's result: 7, 120 and 42 must give 120, and an empty
    // table 0.
    std::vector<std::string> statements{"SET GENERATOR RECETE TO 5"};
    for (int number : c.recordNumbers)
        statements.push_back("INSERT INTO RECETE (KAYNO) VALUES (" + std::to_string(number) + ")");
    Execute(statements);

    const auto menu = OpenMenu();
    menu->show();
    QWidget other;
    QDialog modal;
    // Modality must be set before the dialog is shown; having no parent, the dialog then blocks
    // the program's other windows.
    modal.setModal(true);
    QWidget* target = menu.get();
    if (c.pressedIn == Target::OtherWindow) target = &other;
    if (c.pressedIn == Target::ModalBox) target = &modal;
    target->show();
    target->activateWindow();
    // Shortcuts depend on the active window, so without this the key press would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(target));

    QTest::keyClick(target, Qt::Key_F12, Qt::ControlModifier);
    // Read on a separate attachment straight after the key press, so the repair has to be done by
    // the time keyClick returns.
    EXPECT_EQ(Generator("RECETE"), c.expected);
    EXPECT_TRUE(messages.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CounterRepairTest,
    ::testing::Values(CounterCase{"FromMainWindow", {7, 120, 42}, Target::MainWindow, 120},
                      CounterCase{"FromOtherWindow", {7, 120, 42}, Target::OtherWindow, 120},
                      CounterCase{"EmptyTable", {}, Target::MainWindow, 0},
                      CounterCase{"NotPastAModalBox", {7, 120}, Target::ModalBox, 5}));

using CounterRepairFailureTest = MainWindowFixture;

TEST_F(CounterRepairFailureTest, FailureIsSilent) {
    Execute({"DROP TABLE RECETE"});
    const auto menu = OpenMenu();
    menu->show();
    menu->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    // Set just before the key press, so that a value other than 9 afterwards shows a write by the
    // failed repair.
    Execute({"SET GENERATOR RECETE TO 9"});
    // Proves that the shortcut did fire; otherwise an ignored key press would leave the same 9 and
    // no box.
    const QSignalSpy repairs(menu->ActionSayacDuzenle, &QAction::triggered);
    QTest::keyClick(menu.get(), Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(repairs.count(), 1);
    EXPECT_EQ(Generator("RECETE"), 9);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_TRUE(menu->isVisible());
}

}  // namespace
