// The program's windows on an X server with a window manager, read back
// from the window manager after it has mapped and framed them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "DesktopFixture.h"
#include "Conversions.h"
#include "DAOGrid.h"
#include "FrmMenu.h"
#include "FrmRecInfo.h"
#include "FrmRecListSSK.h"
#include "MessageBoxSink.h"
#include "RecordNotice.h"
#include "XSession.h"

using namespace kavlora;
using namespace kavlora::testing;

namespace {

TEST_F(DesktopTest, NoticeShownAgainKeepsItsCornerWithoutMovingAfterMapping) {
    ShowRecordNotice(0, Cp("Reçete Kaydedildi"));
    TFrmRecInfo* notice = RecordNoticeWindow();
    const QRect first =
        FramedWhere(*notice, [](const QRect& frame) { return frame.bottomRight() == Area().bottomRight(); }).frame;
    EXPECT_EQ(first.bottomRight(), Area().bottomRight());
    notice->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }, kSettleMs));

    // The frame is known now, so the window is mapped where it belongs.
    ShowRecordNotice(1, Cp("Reçete Silindi"));
    const MappedWindow again = Framed(*notice);
    EXPECT_EQ(again.frame, first);
    EXPECT_EQ(again.title, QString::fromUtf8("Bağ-Kur Reçetesi"));
}

TEST_F(DesktopTest, WindowManagersCloseLeavesTheNoticeToItsButton) {
    if (KAVLORA_WINDOW_MANAGER == 0) GTEST_SKIP() << "no window manager to ask for a close";
    // The window manager's Alt+F4, as the user presses it on the active window.
    const auto closeByWindowManager = [](QWidget& window) {
        RunXTool("xdotool windowactivate --sync " + std::to_string(window.winId()) + " key alt+F4");
    };
    ShowRecordNotice(0, Cp("Reçete Kaydedildi"));
    TFrmRecInfo* notice = RecordNoticeWindow();
    Framed(*notice);
    QWidget other;
    other.resize(200, 100);
    other.show();
    Framed(other);

    closeByWindowManager(*notice);
    // The second close is handled after the first: once it has come, so has the notice's.
    closeByWindowManager(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !other.isVisible(); }, kSettleMs)) << "Alt+F4 reached no window";
    EXPECT_TRUE(notice->isVisible());
    notice->BitBtn1->click();
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(DesktopTest, QuestionBoxInTurkishWithExactCaption) {
    std::optional<MappedWindow> mapped;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        QWidget* box = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (box = QApplication::activeModalWidget()) != nullptr; }, kSettleMs));
        mapped = MappedByWindowManager(*box);
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
            buttons.append(button->text().remove(u'&'));
        auto* no = qobject_cast<QMessageBox*>(box)->button(QMessageBox::No);
        ASSERT_NE(no, nullptr);
        no->click();
    });
    const MessageResult answer =
        ShowQtMessageBox({Cp("Uyarı"), Cp("Seçilen Reçeteyi Silmek İstediğinizden Emin Misiniz"), MessageIcon::None,
                          MessageButtons::YesNo, MessageResult::No});
    EXPECT_EQ(answer, MessageResult::No);
    ASSERT_TRUE(mapped.has_value());
    EXPECT_EQ(mapped->title, QString::fromUtf8("Uyarı"));
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({QStringLiteral("Evet"), QString::fromUtf8("Hayır")}));
}

TEST_F(DesktopTest, WebEngineErrorPageInTurkish) {
    OpenExplorer();
    QWebEnginePage* page = Page();
    QSignalSpy finished(page, &QWebEnginePage::loadFinished);
    // Nothing listens on port 1: the engine shows its own error page.
    page->load(QUrl(QStringLiteral("http://127.0.0.1:1/")));
    ASSERT_TRUE(WaitUntil([&] { return !finished.isEmpty(); }));
    EXPECT_FALSE(finished.first().first().toBool());
    // The page may still be writing its text: ask again after each answer.
    // The answers share the state, so one arriving late finds it alive.
    struct Shown {
        QString text;
        bool asked = false;
    };
    auto shown = std::make_shared<Shown>();
    ASSERT_TRUE(WaitUntil([&] {
        if (!shown->asked) {
            shown->asked = true;
            page->toPlainText([shown](const QString& text) {
                shown->text = text;
                shown->asked = false;
            });
        }
        return shown->text.contains(QString::fromUtf8("ulaşılamıyor"));
    })) << shown->text.toStdString();
    EXPECT_FALSE(shown->text.contains(QStringLiteral("can't be reached")));
}

// --- The design font's stand-in, measured in the real widgets -----------------

/// The grid draws a cell's text 2 pixels in from each side of the cell
/// inside its 1-pixel line.
constexpr int kCellTextMargins = 2 + 2 + 1;

struct ColumnText {
    const char* grid;
    const char* field;
    const char* longest;  ///< the longest value the column must show whole
};

void PrintTo(const ColumnText& c, std::ostream* os) { *os << c.field; }

class ColumnFitTest : public DesktopTest, public ::testing::WithParamInterface<ColumnText> {};

TEST_P(ColumnFitTest, LongestValueFitsTheColumn) {
    const ColumnText& c = GetParam();
    TFrmRecListSSK* list = TFrmRecListSSK::Open(menu->IBDB);
    Framed(*list);
    auto* grid = list->findChild<TDAOGrid*>(QLatin1String(c.grid));
    ASSERT_NE(grid, nullptr);
    const TColumn* column = nullptr;
    for (int i = 0; i < grid->Columns().Count(); ++i)
        if (grid->Columns()[i].FieldName() == QLatin1String(c.field)) column = &grid->Columns()[i];
    ASSERT_NE(column, nullptr);
    const int width = QFontMetrics(column->Font()).horizontalAdvance(QString::fromUtf8(c.longest));
    EXPECT_LE(width + kCellTextMargins, column->Width())
        << QFontInfo(column->Font()).family().toStdString() << " " << width << " px";
}

INSTANTIATE_TEST_SUITE_P(
    List, ColumnFitTest,
    ::testing::Values(ColumnText{"DAOGrid2", "BARKOD", "8699514010018"},
                      ColumnText{"DAOGrid2", "FIYAT", "1.234.567,89"},
                      ColumnText{"DAOGrid2", "TUTAR", "1.234.567,89"},
                      ColumnText{"DAOGrid1", "RECTAR", "28.08.2008"},
                      ColumnText{"DAOGrid1", "ALISTAR", "28.08.2008"},
                      ColumnText{"DAOGrid1", "RECTUTAR", "1.234.567,89"},
                      ColumnText{"DAOGrid1", "NETTUTAR", "1.234.567,89"},
                      ColumnText{"DAOGrid1", "ISLEMNO", "9999999999"},
                      ColumnText{"DAOGrid1", "KAYTAR", "28.08.2008 23:58:58"}),
    [](const auto& test) { return std::string(test.param.field); });

TEST_F(DesktopTest, TransferComboShowsItsLongerItemWhole) {
    TFrmRecListSSK* list = TFrmRecListSSK::Open(menu->IBDB);
    Framed(*list);
    QComboBox* combo = list->ComboTip;
    ASSERT_EQ(combo->width(), 161);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i) {
        SCOPED_TRACE(combo->itemText(i).toStdString());
        EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->itemText(i)), field.width());
    }
}

TEST_F(DesktopTest, MainWindowButtonsShowTheirCaptionsWhole) {
    menu->show();
    Framed(*menu);
    for (QPushButton* button : {menu->SSKRecetesiGir, menu->BitBtn1, menu->ProgramKapat}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_LE(button->sizeHint().width(), button->width());
        EXPECT_LE(button->sizeHint().height(), button->height());
    }
}

}  // namespace
