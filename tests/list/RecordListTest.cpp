#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include "Conversions.h"
#include "DAOGrid.h"
#include "FirebirdServer.h"
#include "FrmRecListSSK.h"
#include "GridOptBox.h"
#include "MessageRecorder.h"
#include "QtText.h"
#include "RecordNotice.h"
#include "Schema.h"
#include "StoreFixture.h"
#include "WaitUntil.h"

namespace kavlora {
namespace {

using testing::MessageRecorder;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

struct Prescription {
    int kayno;
    int kurum;
    const char* aktar;
    const char* sil;
    const char* patient;
    int drugLines;
};

class RecordListTest : public testing::StoreFixture {
protected:
    TFrmRecListSSK* window = nullptr;

    void TearDown() override {
        delete TFrmRecListSSK::Instance();
        DestroyRecordNotice();
    }

    void Add(const std::vector<Prescription>& prescriptions) {
        Transaction transaction(db);
        transaction.start();
        Query header(db, transaction);
        header.setSql(
            "INSERT INTO RECETE (KAYNO, KURUM, AKTAR, SIL, HASTAADSOYAD, RECTAR, RECTUTAR, NETTUTAR) "
            "VALUES (:KAYNO, :KURUM, :AKTAR, :SIL, :AD, '17.03.2008', 1234.5, 1234567.891)");
        Query line(db, transaction);
        line.setSql("INSERT INTO RECHAR (RECID, SIRA, STOKADI, FIYAT) VALUES (:RECID, :SIRA, :AD, 10.5)");
        for (const Prescription& p : prescriptions) {
            header.paramByName("KAYNO").setInteger(p.kayno);
            header.paramByName("KURUM").setInteger(p.kurum);
            header.paramByName("AKTAR").setText(p.aktar);
            header.paramByName("SIL").setText(p.sil);
            header.paramByName("AD").setText(Cp(p.patient));
            header.execSql();
            // Lines go in backwards so that the order on screen is the list's own.
            for (int sira = p.drugLines; sira >= 1; --sira) {
                line.paramByName("RECID").setInteger(p.kayno);
                line.paramByName("SIRA").setInteger(sira);
                line.paramByName("AD").setText("ILAC " + std::to_string(p.kayno) + "/" + std::to_string(sira));
                line.execSql();
            }
        }
        transaction.commit();
    }

    void Clear() {
        Transaction transaction(db);
        transaction.start();
        Query clear(db, transaction);
        clear.setSql("DELETE FROM RECETE");
        clear.execSql();
        clear.setSql("DELETE FROM RECHAR");
        clear.execSql();
        transaction.commit();
    }

    void OpenWindow() {
        window = TFrmRecListSSK::Open(db);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    /// What a grid shows in `row` under the title `title`.
    static QString Shown(TDAOGrid* grid, int row, const QString& title) {
        QAbstractItemModel* model = grid->model();
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->headerData(column, Qt::Horizontal).toString() == title)
                return model->index(row, column).data().toString();
        ADD_FAILURE() << "no column " << title.toStdString();
        return {};
    }

    std::vector<QString> Patients() {
        std::vector<QString> names;
        for (int row = 0; row < window->DAOGrid1->model()->rowCount(); ++row)
            names.push_back(Shown(window->DAOGrid1, row, Utf8("Hasta Adı")));
        return names;
    }

    std::vector<QString> DrugNames() {
        std::vector<QString> names;
        for (int row = 0; row < window->DAOGrid2->model()->rowCount(); ++row)
            names.push_back(Shown(window->DAOGrid2, row, Utf8("Ürün Adı")));
        return names;
    }

    void ChooseFilter(int index) {
        window->ComboTip->setCurrentIndex(index);
        emit window->ComboTip->activated(index);
    }
};

TEST_F(RecordListTest, ListsTheSskPrescriptionsOfTheChosenTransferState) {
    Add({{1, 1, "H", "H", "BEKLEYEN BİR", 0},
         {2, 1, "E", "H", "AKTARILMIŞ", 0},
         {3, 2, "H", "H", "BAĞ-KUR", 0},
         {4, 1, "H", "E", "SİLİNMİŞ", 0}});
    OpenWindow();
    EXPECT_EQ(window->windowTitle(), Utf8("SSK Reçeteleri Listesi"));
    EXPECT_EQ(window->ComboTip->currentText(), Utf8("Aktarılmayan Reçeteler"));
    EXPECT_EQ(Patients(), (std::vector<QString>{Utf8("BEKLEYEN BİR"), Utf8("SİLİNMİŞ")}));

    ChooseFilter(0);
    EXPECT_EQ(Patients(), std::vector<QString>{Utf8("AKTARILMIŞ")});
    ChooseFilter(1);
    EXPECT_EQ(window->QREC.recNo(), 1);
    EXPECT_EQ(Patients().size(), 2u);
}

TEST_F(RecordListTest, MovingInTheUpperGridShowsThatPrescriptionsDrugLines) {
    Add({{1, 1, "H", "H", "A", 2}, {2, 1, "H", "H", "B", 3}, {3, 1, "H", "H", "C", 0}});
    OpenWindow();
    EXPECT_EQ(DrugNames(), (std::vector<QString>{QStringLiteral("ILAC 1/1"), QStringLiteral("ILAC 1/2")}));

    window->DAOGrid1->setFocus();
    QTest::keyClick(window->DAOGrid1, Qt::Key_Down);
    EXPECT_EQ(window->QREC.recNo(), 2);
    EXPECT_EQ(DrugNames(), (std::vector<QString>{QStringLiteral("ILAC 2/1"), QStringLiteral("ILAC 2/2"),
                                                 QStringLiteral("ILAC 2/3")}));

    const QRect third = window->DAOGrid1->visualRect(window->DAOGrid1->model()->index(2, 3));
    QTest::mouseClick(window->DAOGrid1->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(window->QREC.recNo(), 3);
    EXPECT_TRUE(DrugNames().empty());
}

TEST_F(RecordListTest, TabLeavesEitherGridForTheNextControl) {
    Add({{1, 1, "H", "H", "A", 2}, {2, 1, "H", "H", "B", 1}});
    OpenWindow();
    for (TDAOGrid* grid : {window->DAOGrid1, window->DAOGrid2}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        grid->setFocus();
        const QModelIndex before = grid->currentIndex();
        QTest::keyClick(grid, Qt::Key_Tab);
        EXPECT_NE(window->focusWidget(), grid);
        EXPECT_EQ(grid->currentIndex(), before);
    }
    EXPECT_EQ(window->QREC.recNo(), 1);
}

TEST_F(RecordListTest, MoneyAndDatesShowInTurkish) {
    Add({{1, 1, "H", "H", "A", 1}});
    OpenWindow();
    EXPECT_EQ(Shown(window->DAOGrid1, 0, Utf8("Reçete Tutarı")), QStringLiteral("1.234,50"));
    EXPECT_EQ(Shown(window->DAOGrid1, 0, Utf8("Net Tutar")), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(Shown(window->DAOGrid1, 0, Utf8("Reç.Tarihi")), QStringLiteral("17.03.2008"));
    EXPECT_EQ(Shown(window->DAOGrid1, 0, Utf8("Alış Tarihi")), QString());  // null
    EXPECT_EQ(Shown(window->DAOGrid1, 0, Utf8("İşlem Tarihi-Saati")).size(), 19);
    EXPECT_EQ(Shown(window->DAOGrid2, 0, Utf8("Birim Fiyat")), QStringLiteral("10,50"));
}

struct DeleteCase {
    const char* name;
    MessageResult answer;
    std::vector<Prescription> stored;
    std::int64_t expectedHeaders;
    std::int64_t expectedLines;
    std::size_t expectedRows;
};

TEST_F(RecordListTest, DeleteAsksAndRemovesHeaderAndLinesTogether) {
    const DeleteCase cases[] = {
        {"yes", MessageResult::Yes, {{1, 1, "H", "H", "A", 2}, {2, 1, "H", "H", "B", 2}}, 1, 2, 1},
        {"no", MessageResult::No, {{1, 1, "H", "H", "A", 2}, {2, 1, "H", "H", "B", 2}}, 2, 4, 2},
        {"only row", MessageResult::Yes, {{1, 1, "H", "E", "A", 3}}, 0, 0, 0},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        Add(c.stored);
        OpenWindow();
        window->QREC.moveTo(static_cast<int>(c.stored.size()) - 1);

        MessageRecorder boxes(c.answer, false);
        window->DAOGrid1->setFocus();
        QTest::keyClick(window->DAOGrid1, Qt::Key_Delete, Qt::ShiftModifier);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, Cp("Uyarı"));
        EXPECT_EQ(boxes.boxes[0].text, Cp("Seçilen Reçeteyi Silmek İstediğinizden Emin Misiniz"));
        EXPECT_EQ(boxes.boxes[0].defaultButton, MessageResult::No);
        EXPECT_EQ(boxes.boxes[0].icon, MessageIcon::None);

        EXPECT_EQ(Count("RECETE"), c.expectedHeaders);
        EXPECT_EQ(Count("RECHAR"), c.expectedLines);
        EXPECT_EQ(Patients().size(), c.expectedRows);
        // After a deletion the list starts again at its first row; "No" keeps the row.
        EXPECT_EQ(window->QREC.recNo(), c.answer == MessageResult::No ? static_cast<int>(c.stored.size())
                                                                      : std::min<int>(1, c.expectedRows));
        if (c.expectedRows == 0) {
            EXPECT_TRUE(DrugNames().empty());
        }
        window->close();
    }
}

// A barcode scanned into the list window, by mistake, must not choose the
// prescription that the next Delete asks about.
TEST_F(RecordListTest, ABarcodeTypedIntoTheListMovesNothing) {
    Add({{1, 1, "H", "H", "ALİ", 2}, {8, 1, "H", "H", "8699 VELİ", 1}, {86, 1, "H", "H", "86 AYŞE", 3}});
    OpenWindow();
    for (TDAOGrid* grid : {window->DAOGrid1, window->DAOGrid2}) {
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            grid->setCurrentIndex(grid->model()->index(0, column));
            grid->setFocus();
            QTest::keyClicks(grid, QStringLiteral("8699514010018"));
            EXPECT_EQ(grid->currentIndex().row(), 0) << "column " << column;
        }
    }
    ASSERT_EQ(window->QREC.recNo(), 1);
    MessageRecorder boxes(MessageResult::No, false);
    window->DAOGrid1->setFocus();
    QTest::keyClick(window->DAOGrid1, Qt::Key_Delete);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(window->QREC.recNo(), 1);
    EXPECT_EQ(Count("RECETE"), 3);
    EXPECT_EQ(Count("RECHAR"), 6);
}

TEST_F(RecordListTest, DeleteOnAnEmptyListAsksNothing) {
    OpenWindow();
    MessageRecorder boxes;
    window->DAOGrid1->setFocus();
    QTest::keyClick(window->DAOGrid1, Qt::Key_Delete);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(RecordListTest, ADeleteMeetingALockedRowDeletesNothing) {
    Add({{1, 1, "H", "H", "A", 2}, {2, 1, "H", "H", "B", 1}});
    OpenWindow();
    Database other;
    other.open(store.params());
    Transaction holding(other);
    holding.start();
    Query update(other, holding);
    update.setSql("UPDATE RECETE SET TESHIS = 'X' WHERE KAYNO = 1");
    update.execSql();

    MessageRecorder boxes(MessageResult::Yes, false);
    window->DAOGrid1->setFocus();
    QTest::keyClick(window->DAOGrid1, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text.rfind(Cp("Reçete Silinemedi\r"), 0), 0u) << LineFeeds(boxes.boxes[1].text);
    holding.rollback();
    other.close();

    EXPECT_EQ(Count("RECETE"), 2);
    EXPECT_EQ(Count("RECHAR"), 3);
    EXPECT_EQ(Patients(), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(DrugNames().size(), 2u);
}

/// Pixels of pure red in the grid's row `row`.
int RedPixels(TDAOGrid* grid, int row) {
    const QImage picture = grid->viewport()->grab().toImage();
    const QRect first = grid->visualRect(grid->model()->index(row, 0));
    int red = 0;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = first.top(); y <= first.bottom(); ++y)
            if (picture.pixelColor(x, y) == QColor(255, 0, 0)) ++red;
    return red;
}

TEST_F(RecordListTest, RowsOfDeletedPrescriptionsAreRed) {
    Add({{1, 1, "H", "H", "NORMAL", 0}, {2, 1, "H", "E", "SILINMIS", 0}, {3, 1, "H", "H", "NORMAL", 0}});
    OpenWindow();
    EXPECT_EQ(RedPixels(window->DAOGrid1, 0), 0);  // the selected row too keeps its colours
    EXPECT_GT(RedPixels(window->DAOGrid1, 1), 0);
    EXPECT_EQ(RedPixels(window->DAOGrid1, 2), 0);
    window->QREC.moveTo(1);
    EXPECT_GT(RedPixels(window->DAOGrid1, 1), 0);  // red on the selection colour as well
}

TEST_F(RecordListTest, AnSskNoticeRefreshesTheListOfPrescriptionsNotYetTransferred) {
    Add({{1, 1, "H", "H", "ESKİ", 1}});
    OpenWindow();
    window->QREC.moveTo(0);
    Add({{2, 1, "H", "H", "YENİ", 1}});

    ShowRecordNotice(1, Cp("Bağ-Kur"));  // another kind: nothing
    EXPECT_EQ(Patients().size(), 1u);
    ShowRecordNotice(0, Cp("Reçete Kaydedildi"));
    EXPECT_EQ(Patients(), (std::vector<QString>{Utf8("ESKİ"), Utf8("YENİ")}));
    EXPECT_EQ(window->QREC.recNo(), 1);

    ChooseFilter(0);
    Add({{3, 1, "H", "H", "DAHA YENİ", 0}});
    ShowRecordNotice(0, Cp("Reçete Kaydedildi"));  // the other filter: nothing
    EXPECT_TRUE(Patients().empty());
}

TEST_F(RecordListTest, OneWindowAtATimeAndReopeningStartsAfresh) {
    Add({{1, 1, "E", "H", "A", 0}});
    OpenWindow();
    EXPECT_EQ(TFrmRecListSSK::Open(db), window);
    ChooseFilter(0);
    EXPECT_EQ(Patients().size(), 1u);
    window->DAOGrid1->Columns()[1].setWidth(300);

    window->close();
    ASSERT_TRUE(WaitUntil([] { return TFrmRecListSSK::Instance() == nullptr; }, 5000));
    OpenWindow();
    EXPECT_EQ(window->ComboTip->currentIndex(), 1);
    EXPECT_TRUE(Patients().empty());
    EXPECT_EQ(window->DAOGrid1->Columns()[1].Width(), 74);
}

TEST_F(RecordListTest, CtrlOOpensTheColumnEditorOnEitherGrid) {
    Add({{1, 1, "H", "H", "A", 1}});
    OpenWindow();
    for (TDAOGrid* grid : {window->DAOGrid1, window->DAOGrid2}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        QString caption;
        int columns = -1;
        // The editor is modal: look at it from inside its own event loop, then cancel it.
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<TGridOptBox*>(QApplication::activeModalWidget());
            if (!editor) return;
            caption = editor->windowTitle();
            columns = editor->ColumnBox->count();
            editor->CancelBtn->click();
        });
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(caption, Utf8("Kolon Editörü"));
        EXPECT_EQ(columns, grid->Columns().Count());
    }
}

TEST_F(RecordListTest, ThousandsOfDrugLinesOnOnePrescription) {
    Add({{1, 1, "H", "H", "ÇOK İLAÇLI", 3000}});
    OpenWindow();
    TDAOGrid* lines = window->DAOGrid2;
    lines->setFocus();
    QTest::keyClick(lines, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return window->QRECHAR.allFetched(); }, 10000));
    lines->viewport()->repaint();
    EXPECT_EQ(window->QRECHAR.rowCount(), 3000);
    EXPECT_EQ(window->QRECHAR.recNo(), 3000);
    EXPECT_EQ(Shown(lines, 2999, Utf8("Ürün Adı")), QStringLiteral("ILAC 1/3000"));
}

TEST(RecordListServerTest, ADatabaseThatGoesAwayGivesTheErrorBoxAndTheListComesBackWithIt) {
    testing::TempDir files;
    const std::string file = (files.path() / "ECZANE_AKTARIM.FDB").string();
    testing::FirebirdServer server;
    const ConnectionParams params{server.address() + ":" + file, server.user(), server.password()};
    CreateStoreDatabase(params);
    Database db;
    db.open(params);
    {
        Transaction insert(db);
        insert.start();
        Query query(db, insert);
        query.setSql("INSERT INTO RECETE (KURUM, AKTAR, SIL) VALUES (1, 'H', 'H')");
        query.execSql();
        insert.commit();
    }
    TFrmRecListSSK* window = TFrmRecListSSK::Open(db);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_EQ(window->DAOGrid1->model()->rowCount(), 1);

    server.kill();
    {
        MessageRecorder boxes;
        emit window->ComboTip->activated(1);  // "Aktarılmayan Reçeteler", as it opened
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].icon, MessageIcon::Error);
        EXPECT_EQ(window->DAOGrid1->model()->rowCount(), 0);

        window->DAOGrid1->setFocus();
        QTest::keyClick(window->DAOGrid1, Qt::Key_Delete);  // an empty list asks nothing
        EXPECT_EQ(boxes.boxes.size(), 1u);
        EXPECT_TRUE(TFrmRecListSSK::Instance() != nullptr && window->isVisible());

        // Back on line: the next refresh attaches again and reads the list.
        server.start();
        emit window->ComboTip->activated(1);
        EXPECT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(window->DAOGrid1->model()->rowCount(), 1);
        window->close();
        EXPECT_EQ(boxes.boxes.size(), 1u);
    }
    EXPECT_TRUE(WaitUntil([] { return TFrmRecListSSK::Instance() == nullptr; }, 5000));
    db.close();
}

}  // namespace
}  // namespace kavlora
