// Sorting through the grid on a real store: the ORDER BY rewriting as the
// grid runs it, OnSort's veto and changes, a failing statement, the row kept
// across a sort, Turkish order, and the sort kept when the data set re-opens.
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "DAOGrid.h"
#include "DataSet.h"
#include "GridFixture.h"
#include "StoreFixture.h"

namespace kavlora {
namespace {


// A sort must leave everything before the ORDER BY untouched, line breaks included, because the
// tests compare the whole statement byte for byte.
constexpr const char* kList = "SELECT KAYNO, HASTAADSOYAD, NETTUTAR FROM RECETE\r\nWHERE (KURUM = 1)\r\nORDER BY KAYNO";

class GridSortTest : public testing::StoreFixture {
protected:
    // The declaration order matters: members are destroyed in reverse, so the grid goes before the
    // data set it shows, and the data set before the transaction it was given.
    Transaction listTransaction{db, TransactionEnd::CommitRetaining};
    std::unique_ptr<QueryDataSet> list;
    TDAOGrid grid;

    /// Prescriptions 1..n of institution 1 with these patient names (UTF-8)
    /// and net amounts n, n-1, ..., 1.
    void AddPatients(std::initializer_list<const char*> names) {
        // The rows get a transaction of their own, committed before the list opens, so that the
        // list's separate transaction can see them.
        Transaction transaction(db);
        transaction.start();
        Query insert(db, transaction);
        insert.setSql("INSERT INTO RECETE (KAYNO, KURUM, AKTAR, SIL, HASTAADSOYAD, NETTUTAR) "
                      "VALUES (:KAYNO, 1, 'H', 'H', :AD, :NET)");
        int kayno = 0;
        for (const char* name : names) {
            ++kayno;
            insert.paramByName("KAYNO").setInteger(kayno);
            insert.paramByName("AD").setText(Cp(name));
            // Amounts fall as numbers rise: three names get 3, 2, 1. Sorting by amount ascending
            // therefore reverses the order of entry, and the two orders can't be mistaken for each
            // other.
            insert.paramByName("NET").setDouble(static_cast<double>(names.size()) - kayno + 1);
            insert.execSql();
        }
        transaction.commit();
    }

    void OpenList(const std::string& sql = kList) {
        list = std::make_unique<QueryDataSet>(db, listTransaction);
        list->setSql(sql);
        grid.resize(400, 300);
        // Attached before opening, so the grid goes through the opening itself instead of finding
        // rows already there.
        grid.setDataSet(list.get());
        list->open();
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    /// The text of `field` in every row, in the data set's order.
    QStringList Column(const char* field) {
        // Reads to the end first, because rowCount covers just the rows fetched so far and a
        // partial list could pass for a wrong order.
        while (list->fetchMore(DataSet::kBatch) > 0) {
        }
        QStringList texts;
        // Looked up on each call and not kept, since a sort opens the data set again and makes new
        // fields.
        const std::size_t index = list->fieldByName(field).index();
        for (int row = 0; row < list->rowCount(); ++row) texts << list->displayTextAt(row, index);
        return texts;
    }
};

QStringList Utf8List(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts) list << QString::fromUtf8(text);
    return list;
}

TEST_F(GridSortTest, SortingTwiceByOneFieldReversesAndAnotherFieldStartsAscending) {
    AddPatients({"BETÜL", "AYŞE", "CEMAL"});
    OpenList();
    grid.AddColumn(ColumnSetup(QStringLiteral("NETTUTAR")));
    static_cast<TDAOColumn&>(grid.Columns()[0]).setDisplayFormat(QStringLiteral(",0.00"));

    struct Step {
        const char* field;
        const char* orderBy;  ///< the statement's end after the sort
        bool descending;
        std::initializer_list<const char*> names;
    };
    // The steps build on each other, as the direction depends on the sort before. With BETÜL 3,
    // AYŞE 2 and CEMAL 1, amounts ascending give CEMAL, AYŞE, BETÜL. Text fields get a Turkish
    // collation, followed by two blanks, and number fields get none. The last step returns to the
    // name after another field and starts ascending again: the earlier descending order is not
    // remembered.
    const Step steps[] = {
        {"HASTAADSOYAD", "ORDER BY HASTAADSOYAD COLLATE PXW_TURK  ASC", false, {"AYŞE", "BETÜL", "CEMAL"}},
        {"HASTAADSOYAD", "ORDER BY HASTAADSOYAD COLLATE PXW_TURK  DESC", true, {"CEMAL", "BETÜL", "AYŞE"}},
        {"NETTUTAR", "ORDER BY NETTUTAR ASC", false, {"CEMAL", "AYŞE", "BETÜL"}},
        {"NETTUTAR", "ORDER BY NETTUTAR DESC", true, {"BETÜL", "AYŞE", "CEMAL"}},
        {"HASTAADSOYAD", "ORDER BY HASTAADSOYAD COLLATE PXW_TURK  ASC", false, {"AYŞE", "BETÜL", "CEMAL"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.field) + (step.descending ? " descending" : " ascending"));
        grid.setSortFieldName(QLatin1String(step.field));
        EXPECT_EQ(list->sql(), "SELECT KAYNO, HASTAADSOYAD, NETTUTAR FROM RECETE\r\nWHERE (KURUM = 1)\r\n" +
                                   std::string(step.orderBy));
        EXPECT_EQ(grid.SortFieldName(), QLatin1String(step.field));
        EXPECT_EQ(grid.SortDescending(), step.descending);
        ASSERT_TRUE(list->active());
        EXPECT_EQ(Column("HASTAADSOYAD"), Utf8List(step.names));
        // The fields are new after a sort: the column's format is theirs again.
        EXPECT_EQ(list->fieldByName("NETTUTAR").displayFormat(), QStringLiteral(",0.00"));
    }
}

TEST_F(GridSortTest, TurkishNamesComeOutInTurkishAlphabeticalOrder) {
    AddPatients({"ÜMİT", "SAİT", "İLKER", "ÖMER", "CEM", "ŞAHİN", "UĞUR", "IŞIK", "ÇAĞLAR", "OSMAN"});
    OpenList();
    grid.setSortFieldName(QStringLiteral("HASTAADSOYAD"));
    const QStringList turkish =
        Utf8List({"CEM", "ÇAĞLAR", "IŞIK", "İLKER", "OSMAN", "ÖMER", "SAİT", "ŞAHİN", "UĞUR", "ÜMİT"});
    EXPECT_EQ(Column("HASTAADSOYAD"), turkish);
    grid.setSortFieldName(QStringLiteral("HASTAADSOYAD"));
    // The exact reverse can be expected only because no two names are equal; ties could come in
    // either order.
    QStringList reversed(turkish.rbegin(), turkish.rend());
    EXPECT_EQ(Column("HASTAADSOYAD"), reversed);
}

TEST_F(GridSortTest, OnSortSeesBothStatementsAndMayForbidOrChangeTheSort) {
    AddPatients({"BETÜL", "AYŞE", "CEMAL"});
    OpenList();
    grid.setSortFieldName(QStringLiteral("NETTUTAR"));
    // The statement as already sorted by amount. The handler must receive this one as the old
    // statement, not the one the program first set.
    const std::string sortedSql = list->sql();

    QString seenOld, seenNew;
    std::string seenField;
    grid.OnSort = [&](DataField* field, const QString& oldSql, QString& parseSql, bool& allowSort) {
        seenField = field->fieldName();
        seenOld = oldSql;
        seenNew = parseSql;
        // The veto has to leave no trace: the checks below want the same statement, the same sort
        // field and no new opening.
        allowSort = false;
    };
    // Created after the first sort, so it counts only openings caused by the forbidden one.
    QSignalSpy opened(list.get(), &DataSet::opened);
    grid.setSortFieldName(QStringLiteral("HASTAADSOYAD"));
    EXPECT_EQ(seenField, "HASTAADSOYAD");
    EXPECT_EQ(seenOld.toStdString(), sortedSql);
    EXPECT_TRUE(seenNew.endsWith(QStringLiteral("ORDER BY HASTAADSOYAD COLLATE PXW_TURK  ASC")));
    EXPECT_EQ(list->sql(), sortedSql);
    EXPECT_EQ(grid.SortFieldName(), QStringLiteral("NETTUTAR"));
    EXPECT_TRUE(list->active());
    EXPECT_EQ(opened.count(), 0);  // the data set was not touched

    // A handler that writes its own statement: the grid runs that one.
    grid.OnSort = [](DataField*, const QString&, QString& parseSql, bool&) {
        // The statement is passed by reference, and whatever the handler leaves in it is run.
        // allowSort is not touched here, and the sort goes ahead.
        parseSql.replace(QStringLiteral(" ASC"), QStringLiteral(" ASC, KAYNO"));
    };
    // Ascending again, since the forbidden attempt on the same field was not recorded as a sort
    // and so does not reverse this one.
    grid.setSortFieldName(QStringLiteral("HASTAADSOYAD"));
    EXPECT_TRUE(list->sql().ends_with("ORDER BY HASTAADSOYAD COLLATE PXW_TURK  ASC, KAYNO"));
    EXPECT_EQ(grid.SortFieldName(), QStringLiteral("HASTAADSOYAD"));
    EXPECT_EQ(Column("HASTAADSOYAD"), Utf8List({"AYŞE", "BETÜL", "CEMAL"}));
}

TEST_F(GridSortTest, AFailingStatementPutsTheOldOneBackAndOpensItAgain) {
    AddPatients({"BETÜL", "AYŞE", "CEMAL"});
    OpenList();
    grid.OnSort = [](DataField*, const QString&, QString& parseSql, bool&) {
        // A field the table lacks makes the statement fail when it is opened, after the data set
        // has already been given the new text.
        parseSql = QStringLiteral("SELECT * FROM RECETE ORDER BY NO_SUCH_FIELD ASC");
    };
    grid.setSortFieldName(QStringLiteral("HASTAADSOYAD"));
    EXPECT_EQ(list->sql(), kList);
    EXPECT_TRUE(list->active());
    // No sort came before this one, so the field name falls back to empty and does not keep the
    // name that failed.
    EXPECT_TRUE(grid.SortFieldName().isEmpty());
    EXPECT_EQ(Column("HASTAADSOYAD"), Utf8List({"BETÜL", "AYŞE", "CEMAL"}));
    EXPECT_EQ(grid.gridModel()->rowCount(), 3);  // the grid shows the rows again
}

TEST_F(GridSortTest, TheCurrentRowStaysWhereItWasWhenTheResultStillReachesIt) {
    AddPatients({"E", "D", "C", "B", "A"});
    struct Case {
        const char* name;
        const char* newSql;  ///< null: the grid's own statement
        int rowBefore;
        int rowAfter;
    };
    // What is kept is the place, not the record. Row 3 holds "B" before the first sort, and
    // afterwards, with A to E in order, row 3 holds "D". The second case leaves two rows, 0 and 1,
    // so place 3 is out of reach and the first row becomes current.
    const Case cases[] = {
        {"same rows", nullptr, 3, 3},
        {"fewer rows than the place", "SELECT KAYNO, HASTAADSOYAD, NETTUTAR FROM RECETE WHERE KAYNO <= 2 ORDER BY KAYNO",
         3, 0},
    };
    OpenList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.OnSort = [&c](DataField*, const QString&, QString& parseSql, bool&) {
            // Without a statement of its own the case leaves the grid's proposal as it is.
            if (c.newSql) parseSql = QLatin1String(c.newSql);
        };
        grid.setCurrentIndex(grid.gridModel()->index(c.rowBefore, 1));
        ASSERT_EQ(list->currentRow(), c.rowBefore);
        grid.setSortFieldName(QStringLiteral("HASTAADSOYAD"));
        EXPECT_EQ(list->currentRow(), c.rowAfter);
        EXPECT_EQ(grid.currentIndex().row(), c.rowAfter);
        EXPECT_EQ(grid.currentIndex().column(), 1);  // and in the same column
    }
}

TEST_F(GridSortTest, ReopeningASortedListKeepsItsOrderAndANewStatementIsSorted) {
    AddPatients({"BETÜL", "AYŞE", "CEMAL"});
    OpenList();
    grid.setTitleBtn(tbSorted);
    grid.setSortFieldName(QStringLiteral("HASTAADSOYAD"));
    // The second call by the same field turns the order to descending, which sets the kept order
    // apart from the ascending one a fresh sort would give.
    grid.setSortFieldName(QStringLiteral("HASTAADSOYAD"));
    const std::string descending = list->sql();

    QSignalSpy opened(list.get(), &DataSet::opened);
    list->close();
    list->open();
    EXPECT_EQ(opened.count(), 1);  // opened once: no sort ran again
    EXPECT_EQ(list->sql(), descending);
    EXPECT_TRUE(grid.SortDescending());
    EXPECT_EQ(Column("HASTAADSOYAD"), Utf8List({"CEMAL", "BETÜL", "AYŞE"}));

    // The program puts in a statement of its own: it is sorted by the field, ascending.
    list->setSql(kList);
    list->open();
    EXPECT_TRUE(list->sql().ends_with("ORDER BY HASTAADSOYAD COLLATE PXW_TURK  ASC"));
    EXPECT_FALSE(grid.SortDescending());
    EXPECT_EQ(Column("HASTAADSOYAD"), Utf8List({"AYŞE", "BETÜL", "CEMAL"}));

    // A name set while the data set is closed is only stored, and applied on opening.
    list->close();
    grid.setSortFieldName(QStringLiteral("NETTUTAR"));
    EXPECT_EQ(grid.SortFieldName(), QStringLiteral("NETTUTAR"));
    // Still the ending of the earlier sort by name: setting a field on a closed data set does not
    // rewrite the statement. That happens in the open below.
    EXPECT_TRUE(list->sql().ends_with("ASC"));
    list->open();
    EXPECT_TRUE(list->sql().ends_with("ORDER BY NETTUTAR ASC"));
    EXPECT_EQ(Column("HASTAADSOYAD"), Utf8List({"CEMAL", "AYŞE", "BETÜL"}));
}

TEST_F(GridSortTest, ClickingASortedTitleSortsByItsColumn) {
    AddPatients({"BETÜL", "AYŞE", "CEMAL"});
    OpenList();
    grid.setTitleBtn(tbSorted);
    auto* titles = grid.horizontalHeader();
    const int col = grid.Columns().FindByField(QStringLiteral("HASTAADSOYAD"))->Index();
    // The middle of the section keeps the press away from its edges, where a header takes it as
    // the start of resizing.
    const QPoint centre(titles->sectionViewportPosition(col) + titles->sectionSize(col) / 2, titles->height() / 2);

    // The events go to the viewport, which is the widget that receives the mouse in a Qt scroll
    // area such as the header.
    QTest::mousePress(titles->viewport(), Qt::LeftButton, {}, centre);
    // Pressing only marks the title; the sort waits for the release over the same title, and the
    // release also clears the mark.
    EXPECT_EQ(grid.PressedTitle(), col);
    EXPECT_TRUE(grid.TitleButtonDown(col));
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(grid.PressedTitle(), -1);
    EXPECT_FALSE(grid.TitleButtonDown(col));
    EXPECT_EQ(grid.SortFieldName(), QStringLiteral("HASTAADSOYAD"));
    EXPECT_EQ(Column("HASTAADSOYAD"), Utf8List({"AYŞE", "BETÜL", "CEMAL"}));

    // Released on another title: no sort.
    QTest::mousePress(titles->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {},
                        QPoint(titles->sectionViewportPosition(0) + 2, titles->height() / 2));
    // The list was ascending by name, so a sort run by mistake would show up as descending here.
    // The full click that follows then reverses it, which shows that the abandoned press left
    // nothing behind.
    EXPECT_FALSE(grid.SortDescending());
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(grid.SortDescending());
    EXPECT_EQ(Column("HASTAADSOYAD"), Utf8List({"CEMAL", "BETÜL", "AYŞE"}));
}

}  // namespace
}  // namespace kavlora
