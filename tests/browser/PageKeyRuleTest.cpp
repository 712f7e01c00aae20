// Which keys typed into a page belong to the page.
#include <gtest/gtest.h>

#include "KeyboardFilter.h"

namespace kavlora {
namespace {

// Runs a table of key presses through IsPageKey and compares each answer with the expected one.
// Each row becomes a test of its own, named after the row, so a failure points at one key. The key
// and its modifiers are judged together: Delete belongs to the page plain or with Shift, but not
// with the keypad modifier.
struct KeyRule {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool pageKey;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyRule; without it a failing row would be printed as raw bytes.
void PrintTo(const KeyRule& c, std::ostream* os) { *os << c.name; }

class PageKeyRuleTest : public ::testing::TestWithParam<KeyRule> {};

TEST_P(PageKeyRuleTest, KeyIsThePagesOrNot) {
    EXPECT_EQ(IsPageKey(GetParam().key, GetParam().modifiers), GetParam().pageKey);
}

// The lambda turns each row's name into part of a test name, so names must be unique and hold no
// spaces or punctuation. Qt reports Shift+Tab as Key_Backtab, hence that row's key.
INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeyRuleTest,
    ::testing::Values(KeyRule{"Tab", Qt::Key_Tab, Qt::NoModifier, true},
                      KeyRule{"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, true},
                      KeyRule{"Enter", Qt::Key_Return, Qt::NoModifier, true},
                      KeyRule{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, true},
                      KeyRule{"CtrlC", Qt::Key_C, Qt::ControlModifier, true},
                      KeyRule{"CtrlShiftF", Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, true},
                      KeyRule{"CtrlF12", Qt::Key_F12, Qt::ControlModifier, true},
                      KeyRule{"Left", Qt::Key_Left, Qt::NoModifier, true},
                      KeyRule{"Right", Qt::Key_Right, Qt::NoModifier, true},
                      KeyRule{"Delete", Qt::Key_Delete, Qt::NoModifier, true},
                      KeyRule{"ShiftDelete", Qt::Key_Delete, Qt::ShiftModifier, true},
                      KeyRule{"KeypadLeft", Qt::Key_Left, Qt::KeypadModifier, false},
                      KeyRule{"KeypadRight", Qt::Key_Right, Qt::KeypadModifier, false},
                      KeyRule{"KeypadDelete", Qt::Key_Delete, Qt::KeypadModifier, false},
                      KeyRule{"Backspace", Qt::Key_Backspace, Qt::NoModifier, false},
                      KeyRule{"Up", Qt::Key_Up, Qt::NoModifier, false},
                      KeyRule{"Letter", Qt::Key_A, Qt::NoModifier, false},
                      KeyRule{"F5", Qt::Key_F5, Qt::NoModifier, false},
                      KeyRule{"AltF", Qt::Key_F, Qt::AltModifier, false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kavlora
