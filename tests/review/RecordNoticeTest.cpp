// The capture notice: TFrmRecInfo and ShowRecordNotice on real widgets
// (offscreen), with the sound the build generated.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAudioDevice>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Conversions.h"
#include "DesignFont.h"
#include "FrmRecInfo.h"
#include "QtText.h"
#include "RecordNotice.h"
#include "RichTextView.h"

using namespace kavlora;
using namespace std::chrono_literals;

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

/// Every test starts without a notice window and with the normal period, and
/// leaves none behind.
class NoticeTest : public ::testing::Test {
protected:
    // The window, the listener and the period outlive a single test, so they are cleared on both
    // sides of it: before, in case something else left them set, and after, for whatever runs
    // next.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    // Dropping the listener matters as much as dropping the window: a test's listener may hold
    // references to that test's locals, which are gone by the time TearDown runs.
    static void Reset() {
        DestroyRecordNotice();
        SetRecordNoticeListener({});
        SetRecordNoticePeriod(kRecordNoticePeriod);
    }

    /// Waits until the notice window has hidden itself.
    static bool NoticeHides(int timeoutMs) {
        // The window pointer is used unchecked, so a notice must have been shown before this is
        // called. qWaitFor keeps the event loop running, without which the hide timer could not
        // fire, and returns as soon as the window is hidden.
        return QTest::qWaitFor([] { return !RecordNoticeWindow()->isVisible(); }, timeoutMs);
    }
};

// --- The window as made -------------------------------------------------------

TEST_F(NoticeTest, LayoutColoursAndTextsAsMade) {
    // Made directly and not through ShowRecordNotice, so this is the state before a notice touches
    // it: the neutral title, the original size and a stopped timer.
    TFrmRecInfo window;

    EXPECT_EQ(window.windowTitle(), Utf8("Reçete Bilgisi"));
    EXPECT_EQ(window.size(), QSize(229, 122));
    // Equal minimum and maximum sizes keep the user from resizing the window. The height is the
    // sum of the two panels, 81 + 41 = 122.
    EXPECT_EQ(window.minimumSize(), QSize(229, 122));
    EXPECT_EQ(window.maximumSize(), QSize(229, 122));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // With CustomizeWindowHint Qt adds no default title bar controls, so the title is asked for by
    // its own flag and the flags for the menu and the buttons have to be absent.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Closing must only hide the window, because the same object is shown again for the next
    // notice.
    EXPECT_FALSE(window.testAttribute(Qt::WA_DeleteOnClose));

    struct Panel {
        QFrame* frame;
        const char* name;
        QRect geometry;
        QColor colour;
    };
    for (const Panel& p : {Panel{window.Panel1, "Panel1", {0, 0, 229, 81}, QColor(0xFF, 0xFF, 0xE1)},
                           Panel{window.Panel2, "Panel2", {0, 81, 229, 41}, QColor(0xC0, 0xDC, 0xC0)}}) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.frame->objectName(), QLatin1String(p.name));
        EXPECT_EQ(p.frame->parentWidget(), &window);
        EXPECT_EQ(p.frame->geometry(), p.geometry);
        // Without this flag the palette colour would be set but the panel would not paint it.
        EXPECT_TRUE(p.frame->autoFillBackground());
        EXPECT_EQ(p.frame->palette().color(QPalette::Window), p.colour);
    }

    QLabel* label = window.RxLabel1;
    EXPECT_EQ(label->parentWidget(), window.Panel1);
    EXPECT_EQ(label->geometry(), QRect(5, 6, 220, 67));
    EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // No wrapping means that lines break only where the text has a newline, and plain text keeps
    // Qt from guessing that a notice with tags in it is rich text.
    EXPECT_FALSE(label->wordWrap());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->font().family(), DesignFont().family());
    EXPECT_EQ(label->font().pixelSize(), 12);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xE1));
    EXPECT_EQ(window.font().pixelSize(), 11);

    QPushButton* button = window.BitBtn1;
    EXPECT_EQ(button->parentWidget(), window.Panel2);
    EXPECT_EQ(button->text(), QStringLiteral("Tamam"));
    EXPECT_EQ(button->geometry(), QRect(64, 8, 113, 25));
    // The default button is the one a dialog presses for Enter when the key reaches the dialog
    // itself. NoticeCloseTest relies on this.
    EXPECT_TRUE(button->isDefault());
    ASSERT_FALSE(button->icon().isNull());
    // QIcon has no equality operator, so both icons are drawn at 16 pixels and the images are
    // compared.
    EXPECT_EQ(button->icon().pixmap(16).toImage(),
              window.style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16).toImage())
        << "the check mark";

    EXPECT_EQ(window.Timer1->interval(), 5000);
    EXPECT_FALSE(window.Timer1->isActive());
    // Compares two conditions instead of expecting one of them, so it holds on a machine with a
    // sound output and on one without: the source is empty exactly when there is no default
    // output.
    EXPECT_EQ(window.WaveCal->source().isEmpty(), QMediaDevices::defaultAudioOutput().isNull());
}

TEST_F(NoticeTest, ShownWithTheButtonAsTheActiveControl) {
    ShowRecordNotice(0, Cp("Reçete Kaydedildi"));
    TFrmRecInfo* window = RecordNoticeWindow();
    ASSERT_NE(window, nullptr);
    // focusWidget() gives nothing until the window is active, so the focus can be checked only
    // after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), window->BitBtn1);
}

// --- Caption and text ----------------------------------------------------------

struct CaptionCase {
    int kind;
    const char* caption;
};

// Without a printer of its own GoogleTest would list the parameter as raw bytes, pointer value
// included.
void PrintTo(const CaptionCase& c, std::ostream* os) { *os << "Kind" << c.kind; }

// Combines the fixture with WithParamInterface and not TestWithParam, which would bring in a
// second ::testing::Test base beside the one from NoticeTest. The other parameterized fixtures
// below do the same.
class NoticeCaptionTest : public NoticeTest, public ::testing::WithParamInterface<CaptionCase> {};

// The title is checked twice, against the literal in the table and against PrescriptionKindName,
// so the window and the name function have to agree with each other as well as with the table.
TEST_P(NoticeCaptionTest, CaptionIsTheNameOfTheKindFromTheShowingOn) {
    const CaptionCase& c = GetParam();
    const auto kind = static_cast<PrescriptionKind>(c.kind);
    ShowRecordNotice(kind, Cp("Reçete Kaydedildi"));
    TFrmRecInfo* window = RecordNoticeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->NoticeKind, kind);
    EXPECT_EQ(window->windowTitle(), Utf8(c.caption));
    EXPECT_EQ(window->windowTitle(), ToQString(PrescriptionKindName(kind)));
}

// Kinds 0 to 3 have names of their own. 4 is the first value past them, and 7 and 255 show that
// larger values fall back to the same caption instead of failing.
INSTANTIATE_TEST_SUITE_P(Kinds, NoticeCaptionTest,
                         ::testing::Values(CaptionCase{0, "SSK Reçetesi"},
                                           CaptionCase{1, "Bağ-Kur Reçetesi"},
                                           CaptionCase{2, "TSK Reçetesi"},
                                           CaptionCase{3, "İş Bankası Reçetesi"},
                                           CaptionCase{4, "Tanımsız Reçete"},
                                           CaptionCase{7, "Tanımsız Reçete"},
                                           CaptionCase{255, "Tanımsız Reçete"}));

// QtTextTest.cpp has a different struct of the same name. The unnamed namespaces keep the two
// apart if both are linked into one program.
struct TextCase {
    const char* name;
    const char* text;   ///< as the capture passes it (UTF-8 here, code page 1254 there)
    const char* shown;  ///< what the label shows
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class NoticeTextTest : public NoticeTest, public ::testing::WithParamInterface<TextCase> {};

// A carriage return becomes one newline, and a line feed right after it adds no second one:
// "A\r\rB\r" gives "A\n\nB\n", with the blank line and the trailing break kept. The label must
// show the result literally, whatever tags it contains.
TEST_P(NoticeTextTest, EachCarriageReturnStartsALine) {
    const TextCase& c = GetParam();
    ShowRecordNotice(0, Cp(c.text));
    TFrmRecInfo* window = RecordNoticeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->RxLabel1->text(), Utf8(c.shown));
    // The tooltip is compared as a rich text view would display it, so the rows with markup pass
    // only if their tags come out as readable text there too.
    EXPECT_EQ(kavlora::testing::ShownByRichTextView(window->RxLabel1->toolTip()), Utf8(c.shown)) << "the tooltip";
    // Not sized to the text: what does not fit into 220 x 67 is cut off.
    EXPECT_EQ(window->RxLabel1->geometry(), QRect(5, 6, 220, 67));
    EXPECT_EQ(window->size(), QSize(229, 122));
}

// "TooManyLines" has eight lines of a 12 pixel font, about 96 pixels against a label height of 67.
// The label's text still has to hold all eight, since only the painting is cut off.
INSTANTIATE_TEST_SUITE_P(
    Texts, NoticeTextTest,
    ::testing::Values(
        TextCase{"OneLine", "Reçete Silindi", "Reçete Silindi"},
        TextCase{"SavedNotice",
                 "Reçete Kaydedildi\rHasta: AYŞE GÜLER\rTarih: 17.03.2008\rİşlem No: 123456",
                 "Reçete Kaydedildi\nHasta: AYŞE GÜLER\nTarih: 17.03.2008\nİşlem No: 123456"},
        TextCase{"CarriageReturnLineFeedIsOneBreak", "Reçete Silindi\r\nHasta: ŞÜKRÜ",
                 "Reçete Silindi\nHasta: ŞÜKRÜ"},
        TextCase{"EmptyLinesStay", "A\r\rB\r", "A\n\nB\n"},
        TextCase{"MarkupIsShownAsText", "<b>Hasta</b> &amp; <i>x</i>", "<b>Hasta</b> &amp; <i>x</i>"},
        TextCase{"AnImageIsShownAsText", "<img src=\"/x.png\">  Ali",
                 "<img src=\"/x.png\">  Ali"},
        TextCase{"TooManyLines", "1\r2\r3\r4\r5\r6\r7\r8", "1\n2\n3\n4\n5\n6\n7\n8"}));

// A long patient name ran past the label and was cut off inside a letter.
TEST_F(NoticeTest, ALongLineEndsAtAWordWithinTheLabel) {
    // The name has to be wider than the 220 pixel label in the bold design font, or no shortening
    // would take place and the test would fail at the ellipsis.
    const QString name = QStringLiteral("Hasta Adı : MUHAMMED ALİ KARAKÖSEOĞLU YILDIRIMTEKİN DEMİRKAPI");
    ShowRecordNotice(0, Cp("Reçete Kaydedildi\r\r") + FromQString(name));
    TFrmRecInfo* window = RecordNoticeWindow();
    ASSERT_NE(window, nullptr);
    const QStringList lines = window->RxLabel1->text().split(u'\n');
    // Must stop the test when it fails, because lines[2] is read below. The two carriage returns
    // leave an empty line in the middle, which makes the patient line the third.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Reçete Kaydedildi"));
    const QString shown = lines[2];
    ASSERT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
    // Takes off the ellipsis, which is a single character. What remains must be the start of the
    // full line and be followed there by a space. For "Hasta Adı : MUHAMMED…" the kept part has 20
    // characters and name.at(20) is the space before the next word.
    const QString kept = shown.chopped(1);
    EXPECT_TRUE(name.startsWith(kept) && name.at(kept.size()) == u' ') << shown.toStdString();
    // Measured with the ellipsis included, since that is what has to fit.
    EXPECT_LE(window->RxLabel1->fontMetrics().horizontalAdvance(shown), window->RxLabel1->contentsRect().width());
    // The words dropped from the label remain readable in the tooltip, which carries the full
    // line.
    EXPECT_TRUE(kavlora::testing::ShownByRichTextView(window->RxLabel1->toolTip()).endsWith(name));
}

// --- Placement when shown -------------------------------------------------------

TEST_F(NoticeTest, ShownAtTheBottomRightOfTheWorkArea) {
    ShowRecordNotice(0, Cp("Reçete Kaydedildi"));
    TFrmRecInfo* window = RecordNoticeWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    // frameGeometry() includes the title bar and border, so the outer edge of the window meets the
    // corner. availableGeometry() leaves out space reserved by the desktop, such as a task bar.
    EXPECT_EQ(window->frameGeometry().bottomRight(), workArea.bottomRight());
}

// --- The one period -----------------------------------------------------------

TEST_F(NoticeTest, HidesItselfAfterThePeriodAndShowsAfreshNextTime) {
    SetRecordNoticePeriod(300ms);
    ShowRecordNotice(0, Cp("Reçete Kaydedildi"));
    TFrmRecInfo* window = RecordNoticeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_EQ(window->Timer1->interval(), 300);
    // Attached after the notice is shown, yet no tick can be missed: a QTimer fires only from the
    // event loop, which next runs inside NoticeHides.
    QSignalSpy ticks(window->Timer1, &QTimer::timeout);
    ASSERT_TRUE(NoticeHides(5000));
    // One tick both hides the window and ends the timer. A timer left repeating would go on to
    // hide a later notice too early.
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(RecordNoticeWindow(), window) << "hidden, not destroyed";

    // Hidden → visible: caption, place and period set anew.
    window->move(10, 10);
    // The window was moved away while hidden and the kind differs from the first one, so a caption
    // or place left over from the first showing would be noticed.
    ShowRecordNotice(2, Cp("Reçete Silindi"));
    EXPECT_EQ(RecordNoticeWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), Utf8("TSK Reçetesi"));
    EXPECT_EQ(window->frameGeometry().bottomRight(),
              QGuiApplication::primaryScreen()->availableGeometry().bottomRight());
    EXPECT_TRUE(window->Timer1->isActive());
    ASSERT_TRUE(NoticeHides(5000));
}

// --- Findings of the self-check ------------------------------------------------

TEST_F(NoticeTest, FindingsShowUnderTheTextAndKeepTheNoticeUntilClosed) {
    SetRecordNoticePeriod(300ms);
    ShowRecordNotice(0, Cp("Reçete Kaydedildi\r\rHasta Adı : ALİ"));
    TFrmRecInfo* window = RecordNoticeWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_FALSE(window->FindingsLabel->isVisible());
    // Kept as the reference for both directions: findings must make the window taller than this,
    // and the next plain notice after closing must bring it back to exactly this height.
    const int plainHeight = window->height();

    // Findings arriving while a plain notice shows stop its timer.
    ShowRecordNotice(0, Cp("Reçete Kaydedildi\r\rHasta Adı : VELİ"),
                     Cp("İlaç aktarılmadı, ilaç bilgileri sayfasında barkodu yok: PAROL\rHasta adı okunamadı."));
    // The 300 ms timer was running from the plain notice. If it were not stopped here, the window
    // would vanish with the findings still unread.
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_TRUE(window->FindingsLabel->isVisible());
    EXPECT_EQ(window->FindingsLabel->text(),
              Utf8("İlaç aktarılmadı, ilaç bilgileri sayfasında barkodu yok: PAROL\nHasta adı okunamadı."));
    EXPECT_NE(window->FindingsLabel->palette().color(QPalette::Window),
              window->RxLabel1->palette().color(QPalette::Window));
    EXPECT_GT(window->height(), plainHeight);
    // The findings label starts no higher than the bottom of the text label and must end within
    // Panel1, so the panel has to grow with it. As the bottom right corner stays at the work
    // area's corner, the window grows upwards.
    EXPECT_GE(window->FindingsLabel->geometry().top(), window->RxLabel1->geometry().bottom());
    EXPECT_LE(window->FindingsLabel->geometry().bottom(), window->Panel1->height());
    EXPECT_EQ(window->frameGeometry().bottomRight(),
              QGuiApplication::primaryScreen()->availableGeometry().bottomRight());

    // A plain notice leaves the findings showing; only the button closes them.
    ShowRecordNotice(0, Cp("Reçete Kaydedildi\r\rHasta Adı : AYŞE"));
    // The label still names VELİ, not AYŞE: while findings show, a plain notice does not replace
    // the text either, so the findings stay under the patient they were reported for.
    EXPECT_EQ(window->RxLabel1->text(), Utf8("Reçete Kaydedildi\n\nHasta Adı : VELİ"));
    EXPECT_FALSE(window->Timer1->isActive());
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    // Checked without waiting, because the button hides the window within the click itself.
    EXPECT_FALSE(window->isVisible());

    // Shown afresh with findings: no timer from the start.
    ShowRecordNotice(0, Cp("Reçete Aktarılmadı"), Cp("Reçete aktarılmadı: kaydedilmeden önce ilaç bilgileri sayfası açılmadı."));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->Timer1->isActive());
    // Then a notice without findings after it was closed: the usual window and period.
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    ShowRecordNotice(0, Cp("Reçete Kaydedildi"));
    // Findings do not carry over once the window was closed: the label is hidden again, the extra
    // height is gone and the timer runs as for any plain notice.
    EXPECT_FALSE(window->FindingsLabel->isVisible());
    EXPECT_EQ(window->height(), plainHeight);
    EXPECT_TRUE(window->Timer1->isActive());
}

// A second notice arrives at 600 ms or later of a 1000 ms period. It may change the text and
// NoticeKind, but the caption, the place and the end of the period belong to the first showing.
TEST_F(NoticeTest, SecondNoticeWhileShowingChangesOnlyTheTextAndKeepsThePeriod) {
    constexpr int kPeriod = 1000;
    SetRecordNoticePeriod(std::chrono::milliseconds(kPeriod));
    QElapsedTimer sinceShown;
    ShowRecordNotice(1, Cp("Reçete Kaydedildi\rHasta: BİRİNCİ"));
    // Started after the notice's own timer, so the measured times come out slightly shorter than
    // the timer's. This is part of the reason for the 10 % tolerance at the end.
    sinceShown.start();
    TFrmRecInfo* window = RecordNoticeWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Moved by hand: a second notice must not place the window again.
    const QPoint movedTo = window->pos() - QPoint(40, 30);
    window->move(movedTo);

    // Well into the period, but before its end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sinceShown.elapsed() >= kPeriod * 6 / 10; }, kPeriod));
    // If the window had already hidden itself, the next call would count as a fresh showing and
    // every check below would test the wrong case.
    ASSERT_TRUE(window->isVisible()) << "machine too slow for this period";
    const qint64 secondAt = sinceShown.elapsed();
    ShowRecordNotice(3, Cp("Reçete Silindi\rHasta: İKİNCİ"));

    EXPECT_EQ(window->RxLabel1->text(), Utf8("Reçete Silindi\nHasta: İKİNCİ"));
    EXPECT_EQ(window->NoticeKind, 3);
    // Kind 1's name, although NoticeKind is now 3: the caption is set only when the window goes
    // from hidden to visible.
    EXPECT_EQ(window->windowTitle(), Utf8("Bağ-Kur Reçetesi"));
    EXPECT_EQ(window->pos(), movedTo);
    // Not restarted: what is left is the rest of the first period.
    EXPECT_LE(window->Timer1->remainingTime(), kPeriod - secondAt + 100);

    // Waits long enough for a wrongly restarted period to end as well, so that such a mistake
    // shows up in the time limits below and not as a mere timeout.
    ASSERT_TRUE(NoticeHides(3 * kPeriod));
    const qint64 hiddenAt = sinceShown.elapsed();
    // Timers may fire a little early or late; a restarted period would end
    // no sooner than secondAt + kPeriod >= 1600 ms.
    EXPECT_GE(hiddenAt, kPeriod * 9 / 10);
    // With the second notice at 600 ms the limit is 600 + 900 = 1500 ms. The first period ends
    // near 1000 ms and passes, while a restarted one would end near 1600 ms and fail.
    EXPECT_LT(hiddenAt, secondAt + kPeriod * 9 / 10);
}

// --- Closing ---------------------------------------------------------------------

enum class CloseBy { ButtonClick, ReturnOnFocusedControl, EnterOnFocusedControl, ReturnOnWindow };

struct CloseCase {
    const char* name;
    CloseBy how;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class NoticeCloseTest : public NoticeTest, public ::testing::WithParamInterface<CloseCase> {};

// Each way of closing has to go through the button's clicked signal exactly once. The count also
// tells a real close from the period simply running out, which would hide the window with no
// click.
TEST_P(NoticeCloseTest, ClosingHidesTheWindowAndStopsTheTimer) {
    ShowRecordNotice(0, Cp("Reçete Kaydedildi"));
    TFrmRecInfo* window = RecordNoticeWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(window->Timer1->isActive());
    QSignalSpy clicks(window->BitBtn1, &QPushButton::clicked);

    switch (GetParam().how) {
        case CloseBy::ButtonClick:
            QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
            break;
        case CloseBy::ReturnOnFocusedControl:
            // The focused control is the button, but the key goes to whatever has the focus, as it
            // would for a user. This needs the wait for the active window above.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case CloseBy::EnterOnFocusedControl:
            // Qt reports the Enter key of the numeric keypad as Key_Enter, a different code from
            // Key_Return, so it needs a case of its own.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case CloseBy::ReturnOnWindow:
            // Sent to the window and not to the button, so the click can come only from the dialog
            // pressing its default button.
            QTest::keyClick(window, Qt::Key_Return);
            break;
    }

    ASSERT_TRUE(NoticeHides(2000));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(RecordNoticeWindow(), window) << "hidden, not destroyed";
    EXPECT_EQ(window->RxLabel1->text(), Utf8("Reçete Kaydedildi"));
}

INSTANTIATE_TEST_SUITE_P(Ways, NoticeCloseTest,
                         ::testing::Values(CloseCase{"ButtonClick", CloseBy::ButtonClick},
                                           CloseCase{"ReturnOnFocusedControl",
                                                     CloseBy::ReturnOnFocusedControl},
                                           CloseCase{"EnterOnFocusedControl",
                                                     CloseBy::EnterOnFocusedControl},
                                           CloseCase{"ReturnOnWindow", CloseBy::ReturnOnWindow}));

// By default a QDialog rejects itself on Escape, which would hide the notice. The key is sent to
// the window and to the focused button, because a key the button ignores travels up to the dialog.
TEST_F(NoticeTest, EscapeDoesNotCloseIt) {
    ShowRecordNotice(0, Cp("Reçete Kaydedildi"));
    TFrmRecInfo* window = RecordNoticeWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // A dialog handles Escape at once, inside the key press.
    QTest::keyClick(window, Qt::Key_Escape);
    QTest::keyClick(window->BitBtn1, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    // The key must not disturb the period either: the notice still hides by itself later.
    EXPECT_TRUE(window->Timer1->isActive());
}

// --- The single instance and the listener -------------------------------------------

TEST_F(NoticeTest, OneWindowForAllNoticesUntilDestroyed) {
    // The window does not exist until the first notice asks for it.
    ASSERT_EQ(RecordNoticeWindow(), nullptr);
    ShowRecordNotice(0, Cp("Bir"));
    TFrmRecInfo* first = RecordNoticeWindow();
    ASSERT_NE(first, nullptr);
    // With no parent, the window is not destroyed along with some other window.
    // DestroyRecordNotice is what ends it.
    EXPECT_EQ(first->parent(), nullptr);
    ShowRecordNotice(0, Cp("İki"));
    first->close();
    ShowRecordNotice(1, Cp("Üç"));
    EXPECT_EQ(RecordNoticeWindow(), first);
    // Counts the notice windows in the whole application, since a leaked second one would not show
    // up through RecordNoticeWindow().
    int notices = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<TFrmRecInfo*>(top) != nullptr) ++notices;
    EXPECT_EQ(notices, 1);

    // The pointer in first must not be used after this call, so the checks below ask for the
    // window again.
    DestroyRecordNotice();
    EXPECT_EQ(RecordNoticeWindow(), nullptr);
    ShowRecordNotice(2, Cp("Dört"));
    ASSERT_NE(RecordNoticeWindow(), nullptr);
    EXPECT_EQ(RecordNoticeWindow()->windowTitle(), Utf8("TSK Reçetesi"));
}

// The listener records what it finds at the moment it is called. Seeing the window visible with
// the new text already in place shows that it runs after everything else, for a fresh showing and
// for an update alike.
TEST_F(NoticeTest, ListenerIsCalledWithTheKindAsTheLastStepOfEveryNotice) {
    struct Call {
        PrescriptionKind kind;
        bool visible;
        QString text;
    };
    std::vector<Call> calls;
    SetRecordNoticeListener([&calls](PrescriptionKind kind) {
        TFrmRecInfo* window = RecordNoticeWindow();
        calls.push_back({kind, window != nullptr && window->isVisible(),
                         window != nullptr ? window->RxLabel1->text() : QString()});
    });

    ShowRecordNotice(0, Cp("Kaydedildi"));  // hidden → visible
    ShowRecordNotice(3, Cp("Silindi"));     // while visible
    RecordNoticeWindow()->close();
    ShowRecordNotice(7, Cp("Yine"));        // hidden → visible again

    ASSERT_EQ(calls.size(), 3u);
    const std::vector<std::pair<PrescriptionKind, QString>> expected{
        {0, QStringLiteral("Kaydedildi")}, {3, QStringLiteral("Silindi")}, {7, QStringLiteral("Yine")}};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].kind, expected[i].first);
        EXPECT_TRUE(calls[i].visible);
        EXPECT_EQ(calls[i].text, expected[i].second);
    }

    // Replacing hands back the one it replaces; an empty one is never called.
    RecordNoticeListener previous = SetRecordNoticeListener({});
    // The listener handed back must still be callable. Calling it directly below adds the fourth
    // entry, while the notice shown in between, with an empty listener set, adds none.
    ASSERT_TRUE(previous);
    ShowRecordNotice(1, Cp("Sessiz"));
    EXPECT_EQ(calls.size(), 3u);
    previous(2);
    EXPECT_EQ(calls.size(), 4u);
}

// The listener's exception passes through ShowRecordNotice to the caller. As the listener runs
// last, the notice is already complete by then and stays visible with its text.
TEST_F(NoticeTest, ListenerFailureReachesTheCallerAfterTheNoticeShows) {
    SetRecordNoticeListener([](PrescriptionKind) { throw std::runtime_error("liste okunamadı"); });
    EXPECT_THROW(ShowRecordNotice(0, Cp("Reçete Kaydedildi")), std::runtime_error);
    ASSERT_NE(RecordNoticeWindow(), nullptr);
    EXPECT_TRUE(RecordNoticeWindow()->isVisible());
    EXPECT_EQ(RecordNoticeWindow()->RxLabel1->text(), Utf8("Reçete Kaydedildi"));
}

// --- Bringing the program to the front ------------------------------------------------

/// Counts the activations a window receives.
class ActivationCounter : public QObject {
public:
    int activations = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Counts only while installed as a filter, so a test chooses the moment from which
        // activations matter.
        if (event->type() == QEvent::WindowActivate) ++activations;
        // Passes the event on unhandled, so the watched window still gets its activation as usual.
        return QObject::eventFilter(watched, event);
    }
};

struct FrontCase {
    const char* name;
    bool enabled;
    bool activated;
};

void PrintTo(const FrontCase& c, std::ostream* os) { *os << c.name; }

class NoticeFrontTest : public NoticeTest, public ::testing::WithParamInterface<FrontCase> {};

// A notice first activates the program's last active window and then itself. A disabled window is
// passed over, and the notice still shows and becomes active.
TEST_P(NoticeFrontTest, TheProgramsLastActiveWindowComesToTheFront) {
    const FrontCase& c = GetParam();
    QWidget browser;
    browser.setWindowTitle(QStringLiteral("browser"));
    browser.resize(300, 200);
    browser.show();
    browser.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browser));

    // A first notice, closed: the program is left with no active window, as
    // when the pharmacist has gone on in another program.
    ShowRecordNotice(0, Cp("Önceki"));
    TFrmRecInfo* window = RecordNoticeWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->close();
    // While some window still has the focus, the next notice would not have to remember which one
    // was last active, and that memory is what this test is about.
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; }, 2000));
    browser.setEnabled(c.enabled);

    // Installed only now, so the activations during the setup above are not counted.
    ActivationCounter counter;
    browser.installEventFilter(&counter);
    ShowRecordNotice(0, Cp("Reçete Kaydedildi"));
    // The notice itself ends up active, so Enter reaches its button; any
    // activation of the browser window was asked for before it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Checks for some activation rather than a number, as the window system may deliver more than
    // one.
    EXPECT_EQ(counter.activations > 0, c.activated);
    browser.removeEventFilter(&counter);
}

INSTANTIATE_TEST_SUITE_P(Windows, NoticeFrontTest,
                         ::testing::Values(FrontCase{"VisibleAndEnabled", true, true},
                                           FrontCase{"Disabled", false, false}));

// Two windows take turns at being active, and the third notice must pick the later one, list.
// Remembering only the window that was active when the notice window was made would wrongly pick
// browser.
TEST_F(NoticeTest, TheMostRecentlyActiveOfTheProgramsWindowsComesToTheFront) {
    QWidget browser;
    QWidget list;
    for (QWidget* w : {&browser, &list}) {
        w->resize(300, 200);
        w->show();
    }
    browser.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browser));
    ShowRecordNotice(0, Cp("Birinci"));  // made while the browser window is active
    TFrmRecInfo* window = RecordNoticeWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->close();

    // The pharmacist goes to the list window, then to another program (the
    // notice coming and going leaves the program without an active window).
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    // Shown while the list window is active, so the record has to move on from browser here,
    // although the notice window already exists.
    ShowRecordNotice(0, Cp("İkinci"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; }, 2000));

    ActivationCounter browserActivations;
    ActivationCounter listActivations;
    browser.installEventFilter(&browserActivations);
    list.installEventFilter(&listActivations);
    ShowRecordNotice(0, Cp("Üçüncü"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_GT(listActivations.activations, 0);
    // Exactly none: the older window must not even be raised for a moment on the way to the right
    // one.
    EXPECT_EQ(browserActivations.activations, 0);
    browser.removeEventFilter(&browserActivations);
    list.removeEventFilter(&listActivations);
}

}  // namespace
