/*
 * Checks how a message request becomes a Qt message box and how the closed box becomes an answer
 * again. The cases at the end run through all the tests here: contents, clicks, button texts, the
 * Escape key and the program ending. Most of them build the box with MakeMessageBox and never wait
 * on it; the last goes through ShowQtMessageBox inside a running event loop, because that call
 * blocks until the box is answered.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>
#include <ostream>
#include <utility>

#include "Conversions.h"
#include "MessageBoxSink.h"

using kavlora::MessageButtons;
using kavlora::MessageIcon;
using kavlora::MessageRequest;
using kavlora::MessageResult;

namespace {

struct BoxCase {
    const char* name;
    MessageRequest request;
    const char* caption;  // UTF-8
    const char* text;     // UTF-8
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    // Kept apart from defaultButton because the two can differ: a question whose default is Yes
    // still answers No to Escape.
    MessageResult onEscape;
};

// Names the case in test listings.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxSinkTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxSinkTest, BoxShowsTheRequest) {
    const BoxCase& c = GetParam();
    const auto box = kavlora::MakeMessageBox(c.request);
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(box->text(), QString::fromUtf8(c.text));
    // With plain text, "<b>1 < 2</b>" appears as written; Qt's automatic format could take it for
    // markup.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), c.icon);
    EXPECT_EQ(box->standardButtons(), c.buttons);
    // Ends the test on a box without a default button, because the next line needs one.
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
}

TEST_P(MessageBoxSinkTest, EveryButtonGivesItsAnswer) {
    const std::pair<QMessageBox::StandardButton, MessageResult> answers[] = {
        {QMessageBox::Ok, MessageResult::Ok},
        {QMessageBox::Yes, MessageResult::Yes},
        {QMessageBox::No, MessageResult::No}};
    int clicked = 0;
    for (const auto& [button, answer] : answers) {
        // The box has no such button in this case, and button() would return null.
        if (!GetParam().buttons.testFlag(button)) continue;
        // A click finishes the box and fixes its answer, so the next button needs a new one.
        const auto box = kavlora::MakeMessageBox(GetParam().request);
        box->button(button)->click();
        EXPECT_EQ(kavlora::AnswerOf(*box), answer);
        ++clicked;
    }
    // Catches a loop that skipped everything: a question must have had two buttons clicked, a
    // notice one.
    EXPECT_EQ(clicked, GetParam().buttons.testFlag(QMessageBox::Yes) ? 2 : 1);
}

// Qt's own button texts come from its Turkish translations, loaded at start
// as the program loads them.
TEST_P(MessageBoxSinkTest, ButtonsSpeakTurkish) {
    const auto box = kavlora::MakeMessageBox(GetParam().request);
    const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Ok, "Tamam"}, {QMessageBox::Yes, "Evet"}, {QMessageBox::No, "Hayır"}};
    for (const auto& [button, text] : texts) {
        if (!GetParam().buttons.testFlag(button)) continue;
        // Qt marks the shortcut letter with "&", which is no part of the word: "&Evet" is compared
        // as "Evet".
        EXPECT_EQ(box->button(button)->text().remove(QLatin1Char('&')), QString::fromUtf8(text));
    }
}

TEST_P(MessageBoxSinkTest, EscapeGivesNoOnAQuestionAndOkOtherwise) {
    const auto box = kavlora::MakeMessageBox(GetParam().request);
    box->show();  // not exec(): nothing waits on it
    QTest::keyClick(box.get(), Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(kavlora::AnswerOf(*box), GetParam().onEscape);
}

TEST_P(MessageBoxSinkTest, TheProgramEndingWhileTheBoxWaitsAnswersAsEscapeDoes) {
    std::optional<MessageResult> answer;
    // Runs once exec() below has started. The call then waits in a loop of its own, nested in that
    // one, and stores its answer when the box is gone.
    QTimer::singleShot(0, qApp, [&answer] { answer = kavlora::ShowQtMessageBox(GetParam().request); });
    QTimer endWhenShown;
    QObject::connect(&endWhenShown, &QTimer::timeout, &endWhenShown, [&endWhenShown] {
        // The box may not be up at the first ticks, so the timer looks again every 5 ms until a
        // modal window exists.
        if (!QApplication::activeModalWidget()) return;
        // Stopped first, so that exit() is called once.
        endWhenShown.stop();
        // Ends the nested loop as well as the outer one, so the waiting call returns and answer is
        // set before exec() does.
        QCoreApplication::exit(0);  // what closing the main window does
    });
    endWhenShown.start(5);
    QApplication::exec();
    // Empty if the box never returned an answer; reading it below would then be invalid.
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, GetParam().onEscape);
}

// PlainNotice covers line ends: a lone "\r" and a "\r\n" each become one "\n", so its text has
// three lines and no blank one. The two questions differ in their default button, yet both expect
// No on Escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxSinkTest,
    ::testing::Values(
        BoxCase{"PlainNotice",
                {"Mesaj", kavlora::Cp("Kayıt Silindi\rİkinci satır\r\nÜçüncü"), MessageIcon::None,
                 MessageButtons::Ok, MessageResult::Ok},
                "Mesaj", "Kayıt Silindi\nİkinci satır\nÜçüncü", QMessageBox::NoIcon,
                QMessageBox::Ok, QMessageBox::Ok, MessageResult::Ok},
        BoxCase{"ErrorBox",
                {kavlora::Cp("Kavlora Programı"), "lock conflict", MessageIcon::Error,
                 MessageButtons::Ok, MessageResult::Ok},
                "Kavlora Programı", "lock conflict", QMessageBox::Critical, QMessageBox::Ok,
                QMessageBox::Ok, MessageResult::Ok},
        BoxCase{"QuestionDefaultNo",
                {"Mesaj", kavlora::Cp("Reçete silinsin mi?"), MessageIcon::Question,
                 MessageButtons::YesNo, MessageResult::No},
                "Mesaj", "Reçete silinsin mi?", QMessageBox::Question,
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No, MessageResult::No},
        BoxCase{"QuestionDefaultYesTextNotRich",
                {"Mesaj", "<b>1 < 2</b>", MessageIcon::Question, MessageButtons::YesNo,
                 MessageResult::Yes},
                "Mesaj", "<b>1 < 2</b>", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::Yes, MessageResult::No}));

}  // namespace
