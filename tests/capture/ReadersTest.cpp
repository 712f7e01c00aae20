/*
 * Feeds generated page text to the page readers and checks the in-memory tables and header values
 * that come out, without opening a database. The drug-line tests mostly go through one helper that
 * chains two steps on a single table: rows are read from the saved page first, then barcodes are
 * attached from the drug page, and rows that find no barcode leave the table. The remaining tests
 * call one reader each, for the type letter, the saved header and the prescription list. Row
 * counts and field values are the only evidence, so inputs are chosen to make a wrongly read row
 * visible there.
 */
#include <gtest/gtest.h>

#include "DateValue.h"
#include "DrugLines.h"
#include "PageCapture.h"
#include "PageFixtures.h"
#include "PrescriptionList.h"
#include "TextRoutines.h"

using namespace kavlora;
using namespace kavlora::testing;

namespace {

// Both markers are handed to ReadDrugRows to bound the drug table. They have to match the text
// SavedPageText writes: without the header line no row is read at all, as
// MissingHeaderGivesNoLines shows.
const char* const kDrugHeader = "<TD align=right>Katki Payi </TD></TR>";
const char* const kTotalsLine = "<TD align=middle>TOPLAMLAR</TD>";

LineBuffer Lines(const std::string& text) {
    LineBuffer buffer;
    buffer.setText(text);
    return buffer;
}

// Rows must be read before barcodes are attached, because AttachBarcodes works on the lines
// already in the table and drops those whose name is not on the drug page. A count taken from the
// result is therefore the number of matched lines, not the number of rows on the saved page.
MemTable ReadLines(const SavedPage& page, const std::vector<Drug>& drugs) {
    MemTable lines = MakeDrugLineTable();
    LineBuffer work;
    ReadDrugRows(lines, Lines(SavedPageText(page)), work, kDrugHeader, kTotalsLine);
    AttachBarcodes(lines, Lines(DrugPageText(drugs)));
    return lines;
}

TEST(DrugLines, ThreeRowsInPageOrderWithTheirBarcodes) {
    SavedPage page;
    // "3 X 1" splits at the capital X into KADET 3 and DOZU 1, with or without blanks around it,
    // so "2X1,5" gives DOZU 1.5. In amounts the dot groups thousands and the comma marks decimals:
    // "1.234,56" becomes 1234.56.
    page.drugs = {{"PAROL 500 MG 20 TABLET", "2", "3 X 1", "3,50", "7,00", "20"},
                  {"AUGMENTIN BID 1000 MG", "1", "2X1,5", "1.234,56", "1.234,56", "10"},
                  {"ENJEKTOR 5 CC", "10", "1", "0,25", "2,50", "0"}};
    // The drug page lists the first two drugs in the opposite order, so a match by position
    // instead of by name would swap their barcodes. The table keeps the saved page's order.
    MemTable lines = ReadLines(page, {{"8699546090019", "AUGMENTIN BID 1000 MG"},
                                      {"8699514010018", "PAROL 500 MG 20 TABLET"},
                                      {"86995140100189999", "ENJEKTOR 5 CC"}});
    ASSERT_EQ(lines.recordCount(), 3u);
    lines.first();
    EXPECT_EQ(lines.text("BARKOD"), "8699514010018");
    EXPECT_EQ(lines.text("STOKADI"), "PAROL 500 MG 20 TABLET");
    EXPECT_EQ(lines.number("MIKTAR"), 2);
    EXPECT_EQ(lines.number("KADET"), 3);
    EXPECT_EQ(lines.number("DOZU"), 1);
    EXPECT_EQ(lines.number("FIYAT"), 3.5);
    EXPECT_EQ(lines.number("TUTAR"), 7);
    EXPECT_EQ(lines.number("HKPORAN"), 20);
    lines.next();
    EXPECT_EQ(lines.text("BARKOD"), "8699546090019");
    EXPECT_EQ(lines.number("DOZU"), 1.5);
    EXPECT_EQ(lines.number("FIYAT"), 1234.56);
    lines.next();
    // After the cut this line carries the same barcode as the first one, and both stay in the
    // table: a barcode is not a unique key among the lines.
    EXPECT_EQ(lines.text("BARKOD"), "8699514010018");  // cut to 13 characters
    EXPECT_EQ(lines.number("KADET"), 0);               // no capital X in the dosage
    EXPECT_EQ(lines.number("DOZU"), 0);
}

TEST(DrugLines, DrugsMissingFromTheDrugPageAreDropped) {
    SavedPage page;
    page.drugs = {{"A ILAC"}, {"B ILAC"}};
    // Only B ILAC has a barcode, so one of two lines survives; with an empty drug page none does.
    EXPECT_EQ(ReadLines(page, {{"111", "B ILAC"}}).recordCount(), 1u);
    EXPECT_EQ(ReadLines(page, {}).recordCount(), 0u);
    page.drugs = {{"b ilac"}};  // written differently: case matters
    EXPECT_EQ(ReadLines(page, {{"111", "B ILAC"}}).recordCount(), 0u);
}

TEST(DrugLines, NamesMatchOnTheirFirstThirtyCharacters) {
    SavedPage page;
    const std::string common = "COMMON NAME OF THIRTY CHARS XX";  // 30 characters
    page.drugs = {{common + " 10 MG"}, {common + " 20 MG"}, {"ASPIRIN"}};
    // The 10 MG drug has no entry of its own here. Its first 30 characters equal those of the 20
    // MG entry, so it is kept and takes barcode 222 as well.
    MemTable lines = ReadLines(page, {{"222", common + " 20 MG"}, {"333", "ASPIRIN FORTE"}});
    ASSERT_EQ(lines.recordCount(), 3u);
    lines.first();
    EXPECT_EQ(lines.text("BARKOD"), "222");
    lines.next();
    EXPECT_EQ(lines.text("BARKOD"), "222");
    lines.next();
    EXPECT_EQ(lines.text("BARKOD"), "333");  // a short name matches a longer one
}

TEST(DrugLines, RowWithoutNameCorrectsThePreviousLineAndTableEndStopsReading) {
    SavedPage page;
    // The second row has no name, so its values overwrite those of A ILAC: MIKTAR goes from 1 to
    // 5, KADET becomes 4 from "4 X 2" and HKPORAN 10, and no second line is added.
    page.drugs = {{"A ILAC", "1"}, {"", "5", "4 X 2", "9,00", "45,00", "10", false}};
    page.afterTable = {"<TR>", "<TD align=left>NOT A DRUG</TD>", "<TD>x</TD>", "<TD>7</TD>",
                       "<TD>1 X 1</TD>", "<TD>x</TD>", "<TD>1</TD>", "<TD>1</TD>", "<TD>0</TD>",
                       "<TD>0</TD></TR>"};
    // NOT A DRUG is given a barcode on purpose. If the row after the table were read, it would
    // survive the barcode step and the count would be 2; a count of 1 shows that reading stopped
    // at the table's end.
    MemTable lines = ReadLines(page, {{"111", "A ILAC"}, {"999", "NOT A DRUG"}});
    ASSERT_EQ(lines.recordCount(), 1u);
    lines.first();
    EXPECT_EQ(lines.text("STOKADI"), "A ILAC");
    EXPECT_EQ(lines.number("MIKTAR"), 5);
    EXPECT_EQ(lines.number("KADET"), 4);
    EXPECT_EQ(lines.number("HKPORAN"), 10);
}

TEST(DrugLines, RowWithoutNameBeforeAnyLineIsPassedOver) {
    // A nameless row at the top has no earlier line to correct. Its values must not leak into the
    // next line either: A ILAC keeps its own MIKTAR of 2, not 5.
    struct Case {
        const char* name;
        std::vector<DrugRow> rows;
        std::vector<std::pair<std::string, double>> expected;  ///< STOKADI and MIKTAR of each line
    } cases[] = {
        {"no drug row", {}, {}},
        {"nameless first row", {{"", "5", "4 X 2", "9,00", "45,00", "10", false}, {"A ILAC", "2"}}, {{"A ILAC", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedPage page;
        page.drugs = c.rows;
        MemTable lines = ReadLines(page, {{"111", "A ILAC"}});
        std::vector<std::pair<std::string, double>> read;
        // On an empty table first() leaves eof() true, so the "no drug row" case yields an empty
        // list.
        for (lines.first(); !lines.eof(); lines.next())
            read.emplace_back(lines.text("STOKADI"), lines.number("MIKTAR"));
        EXPECT_EQ(read, c.expected);
    }
}

TEST(DrugLines, MissingHeaderGivesNoLines) {
    MemTable lines = MakeDrugLineTable();
    LineBuffer work;
    // AttachBarcodes is not called, so the empty table comes from the row reader itself and not
    // from a missing barcode.
    ReadDrugRows(lines, Lines("<TD align=left>X</TD>\r\n"), work, kDrugHeader, kTotalsLine);
    EXPECT_EQ(lines.recordCount(), 0u);
}

TEST(PrescriptionTypeLetter, PrecedenceOfTheLetters) {
    struct Line {
        std::string name;
        double rate;
    };
    // The cases run down the precedence. YATAN in the special text gives Y even with a zero-rate
    // line, but only in capitals. Next, a line at rate 0 gives R, ahead of a 10 elsewhere, unless
    // it is a short injector name: the 13-character "ENJEKTOR 5 CC" is passed over, the
    // 17-character one counts. Then a 10 on some line gives E even beside a 20, and otherwise the
    // result is Ç.
    struct Case {
        std::string special;
        std::vector<Line> lines;
        std::string expected;
    } cases[] = {
        {"HASTA YATAN", {{"A", 0}}, "Y"},
        {"", {{"ENJEKTOR 5 CC", 0}, {"A", 20}}, Cp("Ç")},
        {"", {{"ENJEKTOR 5 CC 2ML", 0}}, "R"},  // 17 characters: not a short injector
        {"", {{"A", 10}, {"B", 0}}, "R"},
        {"", {{"A", 10}, {"B", 20}}, "E"},
        {"", {{"A", 20}}, Cp("Ç")},
        {"yatan", {{"A", 20}}, Cp("Ç")},
    };
    for (const Case& c : cases) {
        MemTable table = MakeDrugLineTable();
        for (const Line& line : c.lines) {
            table.append();
            table.setText("STOKADI", line.name);
            table.setNumber("HKPORAN", line.rate);
            table.post();
        }
        EXPECT_EQ(PrescriptionTypeLetter(c.special, table), c.expected) << c.special;
    }
}

TEST(SavedHeader, TransactionDateIsTheFirstTenCharactersAndTheNumberFollowsTheEleventh) {
    const std::pair<const char*, const char*> cells[] = {
        {"18.03.2008-4812093375", "4812093375"},
        {"18.03.2008 987654", "987654"},
        {"18.03.2008 - 987654", "- 987654"},  // a longer separator stays in the number
    };
    for (const auto& [cell, number] : cells) {
        SavedPage page;
        // The eleventh character is skipped whatever it is, so a hyphen and a blank both work as
        // separator. In " - " only the first blank is skipped, which leaves the hyphen in the
        // number.
        page.transaction = cell;
        const SavedHeader header = ReadSavedHeader(Lines(SavedPageText(page)));
        EXPECT_EQ(header.transactionDate(), "18.03.2008") << cell;
        EXPECT_EQ(header.transactionNo(), number) << cell;
    }
}

TEST(FillPrescriptionList, ReadsRowsInBothButtonForms) {
    for (bool sameLine : {true, false}) {
        std::vector<ListRow> rows = {{"R-1", "17.03.2008", "Ali"},
                                     {"R-2", "18.03.2008", "Veli"},
                                     {"R-3", "19.3.2008", "Ayşe"}};
        // The same rows are laid out in both button forms and must read identically; the form is
        // switched on every row, since each ListRow carries its own flag.
        for (auto& row : rows) row.buttonClosesOnItsLine = sameLine;
        MemTable table = MakePrescriptionListTable();
        LineBuffer work;
        FillPrescriptionList(table, Lines(ListPageText(rows)), work);
        ASSERT_EQ(table.recordCount(), 3u) << sameLine;
        table.first();
        EXPECT_EQ(table.text("RECETENO"), "R-1");
        // RECTAR holds the date as a day number, the same one DaysFromCivil gives. The third row's
        // "19.3.2008" shows that a one-digit month is read too.
        EXPECT_EQ(table.number("RECTAR"), DaysFromCivil({2008, 3, 17}));
        EXPECT_EQ(table.text("HASTAADI"), "Ali");
        EXPECT_EQ(table.text("KARNENO"), "K-1");
        table.next();
        table.next();
        EXPECT_EQ(table.text("HASTAADI"), Cp("Ayşe"));
        EXPECT_EQ(table.number("RECTAR"), DaysFromCivil({2008, 3, 19}));
    }
}

TEST(FillPrescriptionList, CountDecidesWhetherRowsAreRead) {
    const std::vector<ListRow> rows = {{"R-1"}, {"R-2"}};
    // Both rows are on the page each time; a count that is zero, not a number or negative is
    // enough to leave them unread.
    for (const char* count : {"0", "x", "-3"}) {
        MemTable table = MakePrescriptionListTable();
        LineBuffer work;
        FillPrescriptionList(table, Lines(ListPageText(rows, false, count)), work);
        EXPECT_EQ(table.recordCount(), 0u) << count;
    }
    MemTable table = MakePrescriptionListTable();
    LineBuffer work;
    FillPrescriptionList(table, Lines(ListPageText(rows, false, "1")), work);
    EXPECT_EQ(table.recordCount(), 2u);  // the count does not limit the rows
    // This fills the table that already holds R-1 and R-2, and the new row is then the first one,
    // so the earlier rows do not stay ahead of it. Over-long text is cut to the field width, 20
    // for RECETENO and 50 for HASTAADI, and the unreadable date "x" becomes 0 instead of an error.
    ListRow longRow{"NUMBER-LONGER-THAN-TWENTY", "x", std::string(60, 'a')};
    FillPrescriptionList(table, Lines(ListPageText({longRow})), work);
    table.first();
    EXPECT_EQ(table.text("RECETENO"), "NUMBER-LONGER-THAN-T");
    EXPECT_EQ(table.text("HASTAADI").size(), 50u);
    EXPECT_EQ(table.number("RECTAR"), 0);
}

}  // namespace
