/*
 * Drives the prescription list window against a Firebird store and checks the grids, the message
 * boxes and the stored tables. A typical test commits rows with Add, opens the window, sends keys,
 * clicks or a notice, and then compares. The order matters: the window reads when it opens, so
 * rows added later stay out of sight until something makes it read again. A MessageRecorder has to
 * exist before the key that raises a box, because it supplies the answer. The last test runs a
 * server of its own, since it kills it.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

#include "Conversions.h"
#include "DAOGrid.h"
#include "FirebirdServer.h"
#include "FrmRecListSSK.h"
#include "GridOptBox.h"
#include "MessageRecorder.h"
#include "Pixels.h"
#include "QtText.h"
#include "RecordNotice.h"
#include "Schema.h"
#include "StoreFixture.h"
#include "WaitUntil.h"

namespace kavlora {
namespace {

using testing::MessageRecorder;

// For texts compared with what Qt widgets show. Texts compared with recorded message boxes, and
// patient names bound to a statement, go through Cp instead.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

// One RECETE row together with its RECHAR rows, which Add numbers from 1 to drugLines; with 0 the
// prescription has no lines.
struct Prescription {
    int kayno;
    // Rows with 1 are listed and rows with 2 are not: BAĞ-KUR is stored with 2 and stays out
    // although its transfer state matches the filter.
    int kurum;
    // "E" puts the row under index 0 of ComboTip and "H" under index 1, the one the window opens
    // with.
    const char* aktar;
    // "E" does not take the row off the list; it turns its text red.
    const char* sil;
    const char* patient;
    int drugLines;
};

class RecordListTest : public testing::StoreFixture {
protected:
    // Set by OpenWindow and not cleared on closing. A closed window is destroyed, so this must be
    // set again before its next use.
    TFrmRecListSSK* window = nullptr;

    // The window works on the inherited db, so it has to go before the fixture does. If a test has
    // already closed it and Instance() is null, the delete does nothing.
    void TearDown() override {
        delete TFrmRecListSSK::Instance();
        DestroyRecordNotice();
    }

    // Writes headers and lines in one transaction and commits at the end, because the window reads
    // in a transaction of its own and would not see uncommitted rows. It can be called again while
    // the window is open, as the notice test does.
    void Add(const std::vector<Prescription>& prescriptions) {
        Transaction transaction(db);
        transaction.start();
        Query header(db, transaction);
        // The fixed amounts are there for the display test: 1234.5 needs a decimal filled in and
        // 1234567.891 has one too many, and both need thousands separators.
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
                // RECID holds the KAYNO of the header. This is the link by which the lower grid
                // finds its lines and by which StoredLines tells whose lines are left.
                line.paramByName("RECID").setInteger(p.kayno);
                line.paramByName("SIRA").setInteger(sira);
                line.paramByName("AD").setText("ILAC " + std::to_string(p.kayno) + "/" + std::to_string(sira));
                line.execSql();
            }
        }
        transaction.commit();
    }

    // Lets a test with several cases use one store: each case starts from empty tables, so the
    // numbers 1, 2 and 3 can be used again.
    void Clear() {
        Execute("DELETE FROM RECETE");
        Execute("DELETE FROM RECHAR");
    }

    /// A column of integers read from the store, in the statement's order.
    std::vector<std::int64_t> Integers(const std::string& sql) {
        // Reads the first column only, whatever else the statement selects. A statement without
        // rows gives an empty vector, which the case with a single deleted prescription relies on.
        std::vector<std::int64_t> values;
        for (Rows rows = Select(sql); !rows.query->eof(); rows.query->next())
            values.push_back(rows.query->asInteger(std::size_t{0}));
        return values;
    }
    // Sorted by number, so that the comparison does not depend on where the rows lie in the table.
    std::vector<std::int64_t> StoredHeaders() { return Integers("SELECT KAYNO FROM RECETE ORDER BY KAYNO"); }
    /// The prescription each stored drug line belongs to.
    std::vector<std::int64_t> StoredLines() { return Integers("SELECT RECID FROM RECHAR ORDER BY RECID, SIRA"); }

    // Waits until the window is really on screen, since focus, key presses and grabbed images
    // depend on it. A failed assertion leaves only this helper, not the test that called it.
    void OpenWindow() {
        window = TFrmRecListSSK::Open(db);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    /// What a grid shows in `row` under the title `title`.
    static QString Shown(TDAOGrid* grid, int row, const QString& title) {
        // Finds the column by its title, so tests do not depend on column positions. The text is
        // the display text, with number and date formats applied. An unknown title fails the test
        // and gives an empty string.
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

    // Setting the index from code does not raise activated, which Qt keeps for a choice made by
    // the user, so the signal is sent by hand.
    void ChooseFilter(int index) {
        window->ComboTip->setCurrentIndex(index);
        emit window->ComboTip->activated(index);
    }
};

// The four rows differ in one respect each: the plain one, one transferred, one of another KURUM
// and one marked deleted. The marked one must still be listed.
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
    // recNo counts from 1, so a newly chosen filter leaves the list on its first row.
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

    // Model rows count from 0, so row 2 is prescription 3. It has no lines, and the lower grid
    // must become empty instead of keeping those of prescription 2.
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
        // A grid could also use Tab to go to its next cell. Comparing the cell before and after
        // shows that the key moved the focus and nothing else.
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
    // Stored as 1234567.891: the third decimal is rounded away.
    EXPECT_EQ(Shown(window->DAOGrid1, 0, Utf8("Net Tutar")), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(Shown(window->DAOGrid1, 0, Utf8("Reç.Tarihi")), QStringLiteral("17.03.2008"));
    EXPECT_EQ(Shown(window->DAOGrid1, 0, Utf8("Alış Tarihi")), QString());  // null
    // Add gives this column no value, so the test cannot know the text and checks its length: 10
    // characters of date, a separator and 8 of time make 19.
    EXPECT_EQ(Shown(window->DAOGrid1, 0, Utf8("İşlem Tarihi-Saati")).size(), 19);
    EXPECT_EQ(Shown(window->DAOGrid2, 0, Utf8("Birim Fiyat")), QStringLiteral("10,50"));
}

std::vector<QString> Drugs(std::initializer_list<const char*> names) {
    std::vector<QString> drugs;
    for (const char* name : names) drugs.push_back(QString::fromLatin1(name));
    return drugs;
}

// One press of Delete: what is stored before it, the answer to the question, and what the store
// and both grids hold afterwards.
struct DeleteCase {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    // Counted from 0, unlike recNoAfter. Row 1 with the answer No therefore stays as record 2.
    int row;  ///< the current row when the key is pressed
    MessageResult answer;
    std::vector<Prescription> stored;
    std::vector<std::int64_t> headersAfter;
    // With 2, 3 and 1 lines for prescriptions 1, 2 and 3, deleting the second leaves 1, 1, 3.
    std::vector<std::int64_t> linesAfter;  ///< the prescription of each remaining drug line
    std::vector<QString> patientsAfter;
    // 0 when the deletion has emptied the list.
    int recNoAfter;
    std::vector<QString> drugsAfter;
};

// Each prescription has its own number of drug lines, so the store tells which one went.
TEST_F(RecordListTest, DeleteAsksAndRemovesTheCurrentPrescriptionWithItsLines) {
    const std::vector<Prescription> three{{1, 1, "H", "H", "A", 2}, {2, 1, "H", "H", "B", 3}, {3, 1, "H", "H", "C", 1}};
    const DeleteCase cases[] = {
        {"Delete on the middle row", Qt::NoModifier, 1, MessageResult::Yes, three, {1, 3}, {1, 1, 3},
         {Utf8("A"), Utf8("C")}, 1, Drugs({"ILAC 1/1", "ILAC 1/2"})},
        {"Ctrl+Delete on the last row", Qt::ControlModifier, 2, MessageResult::Yes, three, {1, 2}, {1, 1, 2, 2, 2},
         {Utf8("A"), Utf8("B")}, 1, Drugs({"ILAC 1/1", "ILAC 1/2"})},
        {"Shift+Delete on the first row", Qt::ShiftModifier, 0, MessageResult::Yes, three, {2, 3}, {2, 2, 2, 3},
         {Utf8("B"), Utf8("C")}, 1, Drugs({"ILAC 2/1", "ILAC 2/2", "ILAC 2/3"})},
        {"No keeps everything and the row", Qt::NoModifier, 1, MessageResult::No, three, {1, 2, 3},
         {1, 1, 2, 2, 2, 3}, {Utf8("A"), Utf8("B"), Utf8("C")}, 2, Drugs({"ILAC 2/1", "ILAC 2/2", "ILAC 2/3"})},
        {"the only row, marked deleted", Qt::NoModifier, 0, MessageResult::Yes, {{1, 1, "H", "E", "A", 3}}, {}, {},
         {}, 0, {}},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        Add(c.stored);
        OpenWindow();
        window->QREC.moveTo(c.row);

        // Must be in place before the key press, because the question is answered while the key is
        // being handled.
        MessageRecorder boxes(c.answer, false);
        window->DAOGrid1->setFocus();
        QTest::keyClick(window->DAOGrid1, Qt::Key_Delete, c.modifiers);
        // An assertion rather than an expectation: the lines below index the first box and cannot
        // run without one.
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, Cp("Uyarı"));
        EXPECT_EQ(boxes.boxes[0].text, Cp("Seçilen Reçeteyi Silmek İstediğinizden Emin Misiniz"));
        // With No as the default, pressing Enter out of habit deletes nothing.
        EXPECT_EQ(boxes.boxes[0].defaultButton, MessageResult::No);
        EXPECT_EQ(boxes.boxes[0].icon, MessageIcon::None);

        // The tables are queried directly, so a row that merely vanished from the grid would not
        // pass as deleted.
        EXPECT_EQ(StoredHeaders(), c.headersAfter);
        EXPECT_EQ(StoredLines(), c.linesAfter);
        EXPECT_EQ(Patients(), c.patientsAfter);
        // After a deletion the list starts again at its first row; "No" keeps the row.
        EXPECT_EQ(window->QREC.recNo(), c.recNoAfter);
        EXPECT_EQ(DrugNames(), c.drugsAfter);
        // Open hands back the existing window while there is one, so the next case needs this one
        // closed to start with a new list.
        window->close();
    }
}

// A barcode scanned into the list window, by mistake, must not choose the
// prescription that the next Delete asks about.
TEST_F(RecordListTest, ABarcodeTypedIntoTheListMovesNothing) {
    // Numbers and names begin with the digits of the barcode: a search by typed text would go from
    // 8 to 86 in the number column, or to "8699 VELİ" in the name column.
    Add({{1, 1, "H", "H", "ALİ", 2}, {8, 1, "H", "H", "8699 VELİ", 1}, {86, 1, "H", "H", "86 AYŞE", 3}});
    OpenWindow();
    for (TDAOGrid* grid : {window->DAOGrid1, window->DAOGrid2}) {
        // Such a search looks in the current column, so each column is made current in turn,
        // starting from row 0.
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
    // 2 + 1 + 3 lines, all still there.
    EXPECT_EQ(Count("RECHAR"), 6);
}

TEST_F(RecordListTest, DeleteOnAnEmptyListAsksNothing) {
    OpenWindow();
    MessageRecorder boxes;
    window->DAOGrid1->setFocus();
    QTest::keyClick(window->DAOGrid1, Qt::Key_Delete);
    EXPECT_TRUE(boxes.boxes.empty());
}

// A row locked from outside, and the error that the deletion must then report.
struct LockCase {
    const char* name;
    const char* lockingUpdate;  ///< held by another attachment while the deletion runs
    // Start of the error text, up to the first carriage return; what follows it is not compared.
    const char* message;
};

// Header and lines go in one transaction: whichever statement meets the lock,
// neither table changes.
TEST_F(RecordListTest, ADeleteMeetingALockedRowDeletesNothing) {
    const LockCase cases[] = {
        {"the header is locked", "UPDATE RECETE SET TESHIS = 'X' WHERE KAYNO = 1", "Reçete Silinemedi"},
        {"a drug line is locked", "UPDATE RECHAR SET STOKADI = 'X' WHERE RECID = 1 AND SIRA = 2",
         "Reçete İlaç Bilgileri Silinemedi"},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        Add({{1, 1, "H", "H", "A", 2}, {2, 1, "H", "H", "B", 1}});
        OpenWindow();
        // The lock has to belong to another transaction, since the window's own would not be
        // stopped by its own update.
        Database other;
        other.open(store.params());
        Transaction holding(other);
        holding.start();
        Query update(other, holding);
        update.setSql(c.lockingUpdate);
        // Left uncommitted on purpose: the pending change is what makes the window's deletion of
        // that row fail.
        update.execSql();

        MessageRecorder boxes(MessageResult::Yes, false);
        window->DAOGrid1->setFocus();
        QTest::keyClick(window->DAOGrid1, Qt::Key_Delete, Qt::ControlModifier);
        // The first box is the question, the second the error.
        ASSERT_EQ(boxes.boxes.size(), 2u);
        // rfind from position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(boxes.boxes[1].text.rfind(Cp(c.message) + "\r", 0), 0u) << LineFeeds(boxes.boxes[1].text);
        // Takes back the locking update before the window closes, so the tables compared below
        // show the window's work alone.
        holding.rollback();
        other.close();

        // The list is not read again and stays as it was.
        EXPECT_EQ(Patients(), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B")}));
        EXPECT_EQ(window->QREC.recNo(), 1);
        EXPECT_EQ(DrugNames().size(), 2u);
        // Closing commits the window's transaction: a deletion still pending
        // in it would reach the store now.
        window->close();
        EXPECT_EQ(StoredHeaders(), (std::vector<std::int64_t>{1, 2}));
        EXPECT_EQ(StoredLines(), (std::vector<std::int64_t>{1, 1, 2}));
    }
}

// The list window's transaction ran for as long as the window was open, and
// held back the collection of every row the pharmacy's software updated.
TEST_F(RecordListTest, AnOpenListHoldsBackNoOnesGarbageCollection) {
    Add({{1, 1, "H", "H", "A", 2}, {2, 1, "H", "H", "B", 1}});
    OpenWindow();
    ASSERT_TRUE(window->QREC.active());
    auto counters = [&] {
        Rows rows = Select("SELECT MON$OLDEST_ACTIVE, MON$NEXT_TRANSACTION FROM MON$DATABASE");
        return std::pair{rows.query->asInteger(std::size_t{0}), rows.query->asInteger(std::size_t{1})};
    };
    // Transaction numbers rise with time. If this is 50 and the window still held transaction 48,
    // the oldest active number would stay at 48 and the check after the updates would fail.
    const std::int64_t next = counters().second;
    // The pharmacy's software marks what it has taken over, in transactions of its own.
    for (int kayno = 1; kayno <= 2; ++kayno) Execute("UPDATE RECETE SET AKTAR = 'E' WHERE KAYNO = " + std::to_string(kayno));
    EXPECT_GE(counters().first, next) << "a transaction older than the updates is still active";

    // A deletion from the window ends its own transaction too.
    MessageRecorder boxes(MessageResult::Yes, false);
    // Both prescriptions now carry "E", so index 0 lists the two of them. The first is the current
    // one and will be deleted.
    window->ComboTip->setCurrentIndex(0);
    window->ComboTipClick();
    ASSERT_EQ(Patients().size(), 2u);
    const std::int64_t beforeDeletion = counters().second;
    window->DAOGrid1->setFocus();
    QTest::keyClick(window->DAOGrid1, Qt::Key_Delete);
    ASSERT_EQ(StoredHeaders(), (std::vector<std::int64_t>{2}));
    // One more update on the remaining row, so that transactions start after the deletion. A
    // deletion still open would hold the oldest active number below them.
    Execute("UPDATE RECETE SET AKTAR = 'H' WHERE KAYNO = 2");
    EXPECT_GE(counters().first, beforeDeletion) << "the deletion's transaction is still active";
}

/// Pixels that read as red in one cell, scrolled into view first.
int RedPixels(TDAOGrid* grid, int row, int column) {
    const QModelIndex cell = grid->model()->index(row, column);
    // Scrolling comes first because visualRect gives the position at the current scroll offset,
    // and a cell outside the viewport has no pixels to grab.
    grid->scrollTo(cell);
    return testing::RedPixels(grid->viewport()->grab(grid->visualRect(cell)).toImage());
}

TEST_F(RecordListTest, RowsOfDeletedPrescriptionsAreRedInEveryColumn) {
    Add({{1, 1, "H", "H", "NORMAL", 0}, {2, 1, "H", "E", "SILINMIS", 0}, {3, 1, "H", "H", "NORMAL", 0}});
    // Every column has a text to draw.
    Execute("UPDATE RECETE SET ALISTAR = '18.03.2008', SICILNO = '1234567890', KARNENO = '55', YAKKOD = 'Y', "
         "SAGKURKOD = '1001', TESHIS = 'GRIP', OZELDURUM = 'YOK', DOKDIPNO = '9876', DOKTORSICIL = '4321', "
         "DOKTORADSOYAD = 'DR ADI', ISLEMNO = '777', HKPTUTAR = 1, ISKTUTAR = 2");
    OpenWindow();
    TDAOGrid* grid = window->DAOGrid1;
    // Checks one row across all columns while another, or the same, is selected. A failed
    // assertion ends this call only; later calls still run.
    const auto everyColumn = [&](int row, int selected, bool red) {
        ASSERT_EQ(window->QREC.currentRow(), selected);
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            SCOPED_TRACE(grid->model()->headerData(column, Qt::Horizontal).toString().toStdString());
            // An empty cell draws no text, so it would pass as "not red" without showing anything.
            ASSERT_FALSE(grid->model()->index(row, column).data().toString().isEmpty());
            if (red)
                EXPECT_GT(RedPixels(grid, row, column), 0);
            else
                EXPECT_EQ(RedPixels(grid, row, column), 0);
        }
    };
    everyColumn(0, 0, false);  // the selected row keeps its colours
    everyColumn(1, 0, true);
    everyColumn(2, 0, false);
    // Selects the marked row to see which colour wins, and frees row 0 to be checked unselected.
    window->QREC.moveTo(1);
    everyColumn(1, 1, true);  // red on the selection colour as well
    everyColumn(0, 1, false);
}

struct NoticeCase {
    const char* name;
    int filter;  ///< index of ComboTip
    // 0 is the SSK notice and 1 the Bag-Kur one, as the cases name them.
    PrescriptionKind kind;
    bool reread;
};

// The list stands on its second row when the notice comes, so going back to
// the first row shows, and a new prescription of the shown transfer state is
// there to appear if the list were read again.
TEST_F(RecordListTest, OnlyAnSskNoticeRereadsTheListOfPrescriptionsNotYetTransferred) {
    const NoticeCase cases[] = {
        {"SSK notice, not yet transferred", 1, 0, true},
        {"Bag-Kur notice, not yet transferred", 1, 1, false},
        {"SSK notice, transferred", 0, 0, false},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored rows must match the filter, otherwise the list would be empty and have no
        // second row to stand on.
        const char* aktar = c.filter == 0 ? "E" : "H";
        Clear();
        Add({{1, 1, aktar, "H", "ESKİ", 1}, {2, 1, aktar, "H", "ORTA", 2}});
        OpenWindow();
        if (c.filter != window->ComboTip->currentIndex()) ChooseFilter(c.filter);
        window->QREC.moveTo(1);
        // Stored after the list was read, so YENİ can appear only through a new read.
        Add({{3, 1, aktar, "H", "YENİ", 1}});

        // Created after the window has opened and the filter is chosen, so those reads are not
        // counted and one signal means one reread.
        QSignalSpy reads(&window->QREC, &DataSet::opened);
        ShowRecordNotice(c.kind, Cp("Reçete Kaydedildi"));
        if (c.reread) {
            EXPECT_EQ(reads.count(), 1);
            EXPECT_EQ(Patients(), (std::vector<QString>{Utf8("ESKİ"), Utf8("ORTA"), Utf8("YENİ")}));
            EXPECT_EQ(window->QREC.recNo(), 1);
            EXPECT_EQ(DrugNames(), Drugs({"ILAC 1/1"}));
        } else {
            EXPECT_EQ(reads.count(), 0);
            EXPECT_EQ(Patients(), (std::vector<QString>{Utf8("ESKİ"), Utf8("ORTA")}));
            // Without a reread the position stays as well: record 2, with its two lines below.
            EXPECT_EQ(window->QREC.recNo(), 2);
            EXPECT_EQ(DrugNames(), Drugs({"ILAC 2/1", "ILAC 2/2"}));
        }
        window->close();
    }
}

TEST_F(RecordListTest, OneWindowAtATimeAndReopeningStartsAfresh) {
    Add({{1, 1, "E", "H", "A", 0}});
    OpenWindow();
    // A second call while the window is open gives the same window.
    EXPECT_EQ(TFrmRecListSSK::Open(db), window);
    ChooseFilter(0);
    EXPECT_EQ(Patients().size(), 1u);
    // The filter and this width are the two changes that a reopened window must not remember.
    window->DAOGrid1->Columns()[1].setWidth(300);

    window->close();
    // Closing may not destroy the window at once, and opening again before Instance() is null
    // could bring back the old one.
    ASSERT_TRUE(WaitUntil([] { return TFrmRecListSSK::Instance() == nullptr; }, 5000));
    OpenWindow();
    EXPECT_EQ(window->ComboTip->currentIndex(), 1);
    // The only prescription is transferred, so the list is empty once the filter is back at index
    // 1.
    EXPECT_TRUE(Patients().empty());
    EXPECT_EQ(window->DAOGrid1->Columns()[1].Width(), 74);
}

TEST_F(RecordListTest, CtrlOOpensTheColumnEditorOnEitherGrid) {
    Add({{1, 1, "H", "H", "A", 1}});
    OpenWindow();
    for (TDAOGrid* grid : {window->DAOGrid1, window->DAOGrid2}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        // The empty caption and the -1 below remain if no editor appears, so the comparisons after
        // the key press fail instead of passing unnoticed.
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
        // The timer has to be set before this point: the key press does not return until the modal
        // editor is closed.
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
    // The lines need not all be fetched when the key press returns, so the test waits up to ten
    // seconds before it counts them.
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
        // The inner block ends the transaction and its query before the window opens and before
        // the server is stopped.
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
        // The index stays the same; the signal alone makes the window read its list again, here
        // over a dead connection.
        emit window->ComboTip->activated(1);  // "Aktarılmayan Reçeteler", as it opened
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].icon, MessageIcon::Error);
        // After the failed read the grid is empty instead of showing rows that can no longer be
        // reached.
        EXPECT_EQ(window->DAOGrid1->model()->rowCount(), 0);

        window->DAOGrid1->setFocus();
        QTest::keyClick(window->DAOGrid1, Qt::Key_Delete);  // an empty list asks nothing
        // Still the one error box from the failed read: the recorder lives through the whole
        // block, so its count adds up.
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
    // The window works on db, so it must be gone before db is closed.
    EXPECT_TRUE(WaitUntil([] { return TFrmRecListSSK::Instance() == nullptr; }, 5000));
    db.close();
}

}  // namespace
}  // namespace kavlora
