/*
 * Opens the real main window on a fresh store database for each test and checks its look and
 * place, its connection, and what it does when first shown. Message boxes are recorded instead of
 * waiting for a click, so the tests read their contents afterwards. Where the program should stay
 * open, a test delivers the window's queued calls by hand; where it should end, the test runs the
 * event loop under a time limit.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <ostream>

#include "Conversions.h"
#include "Errors.h"
#include "MainWindowFixture.h"

using namespace kavlora;
using kavlora::testing::MainWindowFixture;
using kavlora::testing::TempDir;

namespace {

using MainWindowTest = MainWindowFixture;

TEST_F(MainWindowTest, CaptionSizeAndButtons) {
    const auto menu = OpenMenu();
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("Kavlora (1.8)"));
    EXPECT_EQ(menu->size(), QSize(285, 162));
    EXPECT_FALSE(menu->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(menu->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    struct Expected {
        QPushButton* button;
        const char* name;
        const char* text;
        QRect geometry;
    };
    const Expected buttons[] = {
        {menu->SSKRecetesiGir, "SSKRecetesiGir", "SSK Reçete\nGirişi", {16, 14, 121, 49}},
        {menu->BitBtn1, "BitBtn1", "SSK \nReçetelerim", {144, 14, 121, 49}},
        {menu->ProgramKapat, "ProgramKapat", "Programı Kapat", {16, 75, 249, 49}}};
    for (const Expected& e : buttons) {
        // Adds the button's name to a failure message, since the checks below are the same for the
        // three buttons.
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.button->objectName(), QLatin1String(e.name));
        EXPECT_EQ(e.button->text(), QString::fromUtf8(e.text));
        EXPECT_EQ(e.button->geometry(), e.geometry);
        EXPECT_FALSE(e.button->icon().isNull());
    }
    // The focus chain is the order in which the Tab key visits the buttons.
    EXPECT_EQ(menu->SSKRecetesiGir->nextInFocusChain(), menu->BitBtn1);
    EXPECT_EQ(menu->BitBtn1->nextInFocusChain(), menu->ProgramKapat);
}

TEST_F(MainWindowTest, PlacedAtTheBottomRightOfTheWorkArea) {
    const auto menu = OpenMenu();
    const QRect workArea = menu->screen()->availableGeometry();
    // QRect::right() is the last column inside the rectangle, so with a work area of columns 0 to
    // 799 the window must end at column 797.
    EXPECT_EQ(menu->frameGeometry().right(), workArea.right() - 2);
    EXPECT_EQ(menu->frameGeometry().bottom(), workArea.bottom());
}

TEST_F(MainWindowTest, ResizesAtMostTwentyPixelsEitherWay) {
    const auto menu = OpenMenu();
    // The limits are the normal 285 x 162 less and plus 20: 265 x 142 and 305 x 182. Qt clamps
    // resize() to them, which the two calls below rely on.
    EXPECT_EQ(menu->minimumSize(), QSize(265, 142));
    EXPECT_EQ(menu->maximumSize(), QSize(305, 182));
    menu->resize(1000, 1000);
    EXPECT_EQ(menu->size(), QSize(305, 182));
    menu->resize(10, 10);
    EXPECT_EQ(menu->size(), QSize(265, 142));
}

// The main window's transaction ran from the start to the end of the day,
// and held back the collection of every row the pharmacy's software updated.
TEST_F(MainWindowTest, ConnectsWithNoTransactionRunning) {
    const auto menu = OpenMenu();
    EXPECT_TRUE(menu->IBDB.connected());
    EXPECT_FALSE(menu->IBTR.active());
    EXPECT_FALSE(menu->IBTRGENERATOR.active());
    // A retaining commit keeps its transaction context open, so this default does not by itself
    // leave the transaction ended; the active() checks above cover that.
    EXPECT_EQ(menu->IBTR.defaultAction(), TransactionEnd::CommitRetaining);
    EXPECT_EQ(menu->IBTRGENERATOR.defaultAction(), TransactionEnd::Commit);
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(MainWindowTest, ConnectionFailureTellsAndStopsTheProgram) {
    const TempDir empty;
    // The temporary folder exists but "YOK" inside it does not, so the missing folder is what the
    // message must name.
    const DatabaseLocation location{"", "", (empty.path() / "YOK" / "ECZANE_AKTARIM.FDB").string()};
    // The constructor itself throws, after the box was recorded, so no window object comes into
    // being.
    EXPECT_THROW(TFrmMenu menu(location, Credentials{}), ProgramStop);
    ASSERT_EQ(messages.boxes.size(), 1u);
    const MessageRequest& box = messages.boxes[0];
    EXPECT_EQ(box.caption, Cp("Database Bağlantı Hatası"));
    EXPECT_EQ(box.icon, MessageIcon::None);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    // rfind from position 0 can match only at the start, so this compares the beginning of the
    // text and leaves the rest open.
    EXPECT_EQ(box.text.rfind(Cp("Database Bağlantısı Sağlanamadı\rVeritabanının klasörü yok: '") +
                                 (empty.path() / "YOK").string() + "'",
                             0),
              0u)
        << box.text;
}

TEST_F(MainWindowTest, RequiredVersionShowsNothingAndStaysOpen) {
    const auto menu = OpenMenu();
    menu->show();
    // Showing the window only queues the check. Delivering this window's queued calls runs it now,
    // without an event loop.
    QCoreApplication::sendPostedEvents(menu.get(), QEvent::MetaCall);  // the first-show check
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(menu->IBTRGENERATOR.active());  // the check ran and committed
}

struct VersionCase {
    std::int64_t version;
    const char* text;  // UTF-8
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << "Version" << c.version; }

class VersionMismatchTest : public MainWindowFixture,
                            public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionMismatchTest, OtherVersionTellsThenEndsTheProgram) {
    // Committed before the window opens, so that the check at the first show reads this value.
    Execute({"SET GENERATOR DBVERSIYON TO " + std::to_string(GetParam().version)});
    const auto menu = OpenMenu();
    menu->show();
    // Runs the loop in which the queued check shows its box and quits; false would mean that the
    // time limit had to end it.
    EXPECT_TRUE(ProgramEnds());
    ASSERT_EQ(messages.boxes.size(), 1u);
    const MessageRequest& box = messages.boxes[0];
    EXPECT_EQ(box.caption, "Mesaj");
    EXPECT_EQ(box.text, Cp(GetParam().text));
    EXPECT_EQ(box.icon, MessageIcon::None);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_FALSE(menu->isVisible());
}

// Both values differ from the required 100. The 0 is also what a generator holds before anything
// sets it, so it must count as a mismatch and not as an unreadable version.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionMismatchTest,
    ::testing::Values(
        VersionCase{99,
                    "Dikkat !! \rÇalışmakta Olduğunuz Database (Ver : 99) ile\r"
                    "Exe'nin Çalışabileceği Database Versiyonu (Ver : 100) Farklı\r"
                    "Çalışan Exe'nin Versiyonu : 1.8\r"
                    "Lütfen Destek Aldığınız Zentrivo Bayisini Arayınız"},
        VersionCase{0,
                    "Dikkat !! \rÇalışmakta Olduğunuz Database (Ver : 0) ile\r"
                    "Exe'nin Çalışabileceği Database Versiyonu (Ver : 100) Farklı\r"
                    "Çalışan Exe'nin Versiyonu : 1.8\r"
                    "Lütfen Destek Aldığınız Zentrivo Bayisini Arayınız"}));

TEST_F(MainWindowTest, UnreadableVersionShowsTheErrorAndGoesOn) {
    // With the generator gone the version cannot be read at all. Unlike a wrong version, this is
    // reported and the program stays open and connected.
    Execute({"DROP GENERATOR DBVERSIYON"});
    const auto menu = OpenMenu();
    menu->show();
    QCoreApplication::sendPostedEvents(menu.get(), QEvent::MetaCall);  // the first-show check
    ASSERT_EQ(messages.boxes.size(), 1u);
    const MessageRequest& box = messages.boxes[0];
    EXPECT_EQ(box.caption, Cp("Kavlora Programı"));
    EXPECT_EQ(box.icon, MessageIcon::Error);
    // Looks only for the generator's name, so the wording around it may differ.
    EXPECT_NE(box.text.find("DBVERSIYON"), std::string::npos) << box.text;
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->IBDB.connected());
}

TEST_F(MainWindowTest, ProgramKapatEndsTheProgramWhileAnotherWindowIsOpen) {
    const auto menu = OpenMenu();
    menu->show();
    QWidget other;
    // A second visible window keeps Qt from quitting just because the last window closed, so the
    // end has to come from the button.
    other.show();
    // Queued, so the click happens once ProgramEnds() runs the loop; a quit asked for before that
    // would have no loop to end.
    QTimer::singleShot(0, menu->ProgramKapat, &QPushButton::click);
    EXPECT_TRUE(ProgramEnds());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(other.isVisible());  // not asked; it goes with the program
    EXPECT_TRUE(messages.boxes.empty());
}

}  // namespace
