// The demo site's pages, fetched over HTTP from a running site and serialised
// as the browser window serialises them, meet the readers: every value a page
// shows comes out of its page text right.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <regex>
#include <set>

#include "Conversions.h"
#include "DemoData.h"
#include "DemoSite.h"
#include "DrugLines.h"
#include "LocaleCases.h"
#include "Pages.h"
#include "PrescriptionList.h"
#include "SiteClient.h"
#include "SiteNames.h"
#include "TextCodec.h"
#include "TextRoutines.h"

namespace kavlora::demo {

// Lets GoogleTest show a prescription by its number in messages instead of dumping its bytes.
void PrintTo(const Prescription& prescription, std::ostream* os) { *os << prescription.number; }

namespace {

using testing::Answer;
using testing::SiteClient;

// What the page dispatcher hands the drug-row reader.
const char* const kDrugTableStart = "<TD align=right>Katki Payi </TD></TR>";
// The title of the totals row, which bounds the drug rows from below.
const char* const kDrugTableEnd = "<TD align=middle>TOPLAMLAR</TD>";
// Compared with the beginning of a line, so it finds button cells only where the serialised page
// starts a line with them.
const char* const kButtonCell = "<TD align=middle><INPUT class=button";

/// What a reader keeps of a value: its first `longest` characters, trimmed.
std::string Kept(const std::string& utf8, std::size_t longest) {
    // Converted first, so that `longest` counts characters and not UTF-8 bytes: "AKUT ÜST SOLUNUM
    // YOL" has 20 characters but 21 bytes in UTF-8. Trimmed last, so that a blank left at the end
    // by the cut goes too.
    return TrimBlanks(Utf8ToCp1254(utf8).substr(0, longest));
}

/// The rows of a list page as the list reader takes them.
MemTable ReadList(const LineBuffer& page) {
    MemTable table = MakePrescriptionListTable();
    // Scratch space for the reader; its content is not used afterwards.
    LineBuffer work;
    FillPrescriptionList(table, page, work);
    return table;
}

/// The drug lines of a saved page, completed from a drug information page.
MemTable ReadDrugLines(const LineBuffer& savedPage, const LineBuffer& drugPage) {
    MemTable lines = MakeDrugLineTable();
    LineBuffer work;
    // The rows must be in the table before AttachBarcodes runs, since it completes existing lines.
    // Names and amounts come from the saved page, barcodes from the drug information page.
    ReadDrugRows(lines, savedPage, work, kDrugTableStart, kDrugTableEnd);
    AttachBarcodes(lines, drugPage);
    return lines;
}

// Compares in order, row by row. The table is not const because the comparison moves its current
// row.
void ExpectListRows(MemTable& table, const std::vector<Prescription>& expected) {
    // Ends the check on a differing count, so the loop below never steps past the last row.
    ASSERT_EQ(table.recordCount(), expected.size());
    table.first();
    for (const auto& p : expected) {
        SCOPED_TRACE(p.number);
        EXPECT_EQ(table.text("RECETENO"), p.number);
        // The table holds the date as a number, so the expected text goes through TextToDate
        // first.
        EXPECT_EQ(table.number("RECTAR"), TextToDate(p.date));
        // The list reader keeps the name's own case; upper-casing shows only in what is stored.
        EXPECT_EQ(table.text("HASTAADI"), Utf8ToCp1254(p.patientName));
        EXPECT_EQ(table.text("KARNENO"), p.bookletNo);
        table.next();
    }
}

// Expects the lines in the order of the prescription and leaves the table's current row past the
// last one compared.
void ExpectDrugLines(MemTable& table, const std::vector<DrugLine>& expected) {
    ASSERT_EQ(table.recordCount(), expected.size());
    table.first();
    for (const auto& line : expected) {
        SCOPED_TRACE(line.drug.name);
        EXPECT_EQ(table.text("BARKOD"), line.drug.barcode);
        EXPECT_EQ(table.text("STOKADI"), Utf8ToCp1254(line.drug.name));
        EXPECT_EQ(table.number("MIKTAR"), line.quantity);
        EXPECT_EQ(table.number("KADET"), line.dosage.count);
        EXPECT_EQ(table.number("DOZU"), line.dosage.dose);
        // Prices are hundredths in the demo data and whole units in the table: 1250 is expected as
        // 12.5.
        EXPECT_DOUBLE_EQ(table.number("FIYAT"), line.drug.unitPrice / 100.0);
        EXPECT_DOUBLE_EQ(table.number("TUTAR"), line.amount() / 100.0);
        EXPECT_EQ(table.number("HKPORAN"), line.drug.rate);
        table.next();
    }
}

/// How many lines of the page begin with `start`.
std::size_t LinesBeginningWith(const LineBuffer& page, const std::string& start) {
    std::size_t count = 0;
    // StartsWith counts as 1 or 0, so the sum is the number of matching lines.
    for (std::size_t i = 0; i < page.count(); ++i) count += StartsWith(page.line(i), start);
    return count;
}

/// Each button line of a list page, and whether its cell closes on it.
std::vector<bool> ButtonCellsClosingOnTheirLine(const LineBuffer& page) {
    std::vector<bool> closing;
    for (std::size_t i = 0; i < page.count(); ++i) {
        // Adds one entry for each button line, in page order. The length of the result is thus the
        // number of buttons, and a page without any gives an empty vector.
        if (StartsWith(page.line(i), kButtonCell))
            closing.push_back(page.line(i).find("</TD>") != std::string::npos);
    }
    return closing;
}

// Gives each test a site of its own, so prescriptions entered or deleted in one test do not show
// in another.
class DemoSiteHttpTest : public ::testing::Test {
protected:
    DemoSite site;
    std::unique_ptr<SiteClient> client;

    void SetUp() override {
        // The port is chosen during the start, so it can be read from the site only after this
        // call.
        site.start(0);
        client = std::make_unique<SiteClient>(site.port());
    }

    /// The answer, which must be a page.
    static Answer Ok(Answer answer) {
        // An EXPECT, because ASSERT cannot be used in a function that returns a value. The test
        // therefore goes on with the answer even when its status is wrong.
        EXPECT_EQ(answer.status, 200);
        return answer;
    }
};

// The demo site is served inside the tests' processes, under the Turkish
// locale: a dose of 1 once came out as "1,".
TEST(DemoData, DecimalsAreWrittenTheSameUnderEveryLocale) {
    // Without the Turkish locale the loop could not show the difference it is about, so its
    // absence ends the test here.
    ASSERT_TRUE(kavlora::testing::TurkishLocalesInstalled());
    // Copied into a string, because later setlocale calls may overwrite the text the returned
    // pointer refers to.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // The two locales differ in their decimal sign, point and comma, yet the output must have a
    // comma in both, and no sign at all after a whole number.
    for (const char* locale : {"C", "tr_TR.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_NUMERIC, locale), nullptr);
        EXPECT_EQ(kavlora::demo::FormatDecimal(1), "1") << locale;
        EXPECT_EQ(kavlora::demo::FormatDecimal(2.5), "2,5") << locale;
        EXPECT_EQ(kavlora::demo::FormatDecimal(0.25), "0,25") << locale;
    }
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST_F(DemoSiteHttpTest, ASecondSiteOnThePortInUseIsRefusedAndTheFirstKeepsServing) {
    DemoSite second;
    EXPECT_THROW(second.start(site.port()), std::runtime_error);
    // `second` is still alive here, so if it had kept a hold on the port it could take some of the
    // connections. Several requests make that more likely to show than one would.
    for (int i = 0; i < 8; ++i) Ok(client->get("/eczane"));
}

TEST_F(DemoSiteHttpTest, StartPageLinksReachEveryPage) {
    const Answer start = Ok(client->get(site::kStartPath));
    std::set<std::string> links;
    // Takes only addresses that begin with a slash, that is, paths on this site. Group 1 is the
    // path without its quotes.
    const std::regex href("href=\"(/[^\"]*)\"");
    for (auto it = std::sregex_iterator(start.bytes.begin(), start.bytes.end(), href);
         it != std::sregex_iterator(); ++it)
        links.insert((*it)[1]);

    std::set<std::string> expected = {site::kStartPath, site::kEntryPath,
                                      SiteClient::listPath(ButtonForm::SameLine),
                                      SiteClient::listPath(ButtonForm::NextLine), site::kNoticesPath};
    for (const auto& p : SeedPrescriptions()) expected.insert(DrugInfoAddress(p.number));
    // std::ranges::includes needs both ranges sorted, which std::set provides. The start page may
    // have further links, and the next line fetches those as well.
    EXPECT_TRUE(std::ranges::includes(links, expected));
    for (const auto& link : links) EXPECT_EQ(client->get(link).status, 200) << link;

    const Answer root = client->get("/");
    // The client does not follow redirects unless told to, so the 302 itself is seen here.
    EXPECT_EQ(root.status, 302);
    EXPECT_EQ(client->get("/eczane/yok").status, 404);
    // An existing page asked for an unknown number must answer 404 too, not an empty page with
    // status 200.
    EXPECT_EQ(client->get(std::string(site::kDrugInfoPath) + "?no=999").status, 404);
}

class ListFormTest : public DemoSiteHttpTest, public ::testing::WithParamInterface<ButtonForm> {};

TEST_P(ListFormTest, ListRowsComeOutOfEitherButtonForm) {
    const LineBuffer page = Ok(client->list(GetParam())).lines();
    // The heading is searched with the line break the serialised text has inside it; written on
    // one line it would not be found.
    EXPECT_TRUE(PageContains(Cp("KAYIT TARİHLİ REÇETE \r\nLİSTESİ"), page.text()));
    EXPECT_FALSE(PageContains(Cp("REÇETE \r\nSİLİNDİ!!!"), page.text()));
    EXPECT_EQ(LinesBeginningWith(page, "</TD></TR></TBODY></TABLE></FORM>"), 1u);
    // Checks count and form at once: with four seed prescriptions the vector must be four times
    // true for SameLine and four times false for NextLine.
    EXPECT_EQ(ButtonCellsClosingOnTheirLine(page),
              std::vector<bool>(SeedPrescriptions().size(), GetParam() == ButtonForm::SameLine));

    MemTable rows = ReadList(page);
    ExpectListRows(rows, site.book().recorded());
}

TEST_P(ListFormTest, DeletionPageListsWhatRemainsUntilNothingDoes) {
    // The order covers each position in the list: 1000122 from the middle, 1000121 as the first of
    // three, 1000124 as the last of two, and 1000123 as the only row left.
    for (const auto& deleted : {"1000122", "1000121", "1000124", "1000123"}) {
        SCOPED_TRACE(deleted);
        const LineBuffer page = Ok(client->deleteRow(deleted, GetParam())).lines();
        EXPECT_TRUE(PageContains(Cp("REÇETE \r\nSİLİNDİ!!!"), page.text()));
        EXPECT_TRUE(PageContains(Cp("KAYIT TARİHLİ REÇETE \r\nLİSTESİ"), page.text()));
        EXPECT_FALSE(site.book().find(deleted));

        const auto remaining = site.book().recorded();
        // Heading and prefix are the same text and the offset is 0, because the value stands on
        // the very line that is searched for. The count must read 3, 2, 1 and at last 0.
        EXPECT_EQ(
            HeadingValue(page, "var receteSayisi = parseInt('", "var receteSayisi = parseInt('", "');", 0, 0),
            std::to_string(remaining.size()));
        MemTable rows = ReadList(page);
        ExpectListRows(rows, remaining);
        // The list fetched anew must agree with the one the deletion page carried, down to the
        // empty list.
        MemTable listed = ReadList(Ok(client->list(GetParam())).lines());
        ExpectListRows(listed, remaining);
    }
    // Deleting a number that is already gone must be refused rather than answered with another
    // deletion page.
    EXPECT_EQ(
        client->post(site::kDeletePath, {{std::string(site::kDeleteButtonPrefix) + "1000121", "Sil"}}).status,
        404);
}

INSTANTIATE_TEST_SUITE_P(DemoSite, ListFormTest,
                         ::testing::Values(ButtonForm::SameLine, ButtonForm::NextLine),
                         [](const auto& test) { return FormName(test.param); });

struct SeedCase {
    Prescription prescription;
    const char* typeLetter;  ///< UTF-8
};

void PrintTo(const SeedCase& c, std::ostream* os) { *os << c.prescription.number; }

// Pairs each seed prescription with the type letter its saved page must lead to, by position in
// SeedPrescriptions().
std::vector<SeedCase> SeedCases() {
    const auto seed = SeedPrescriptions();
    return {{seed[0], "Ç"}, {seed[1], "Y"}, {seed[2], "E"}, {seed[3], "R"}};
}

class SavedSeedTest : public DemoSiteHttpTest, public ::testing::WithParamInterface<SeedCase> {};

TEST_P(SavedSeedTest, DrugLinesComeOutWithTheirBarcodes) {
    const Prescription& p = GetParam().prescription;
    // Fetched before saving, as in the browser; the barcodes are taken from this page.
    const LineBuffer drugPage = Ok(client->drugPage(p.number)).lines();
    EXPECT_TRUE(PageContains(Cp("REÇETE İLAÇ BİLGİLERİ"), drugPage.text()));
    const LineBuffer saved = Ok(client->save(p.number)).lines();

    MemTable lines = ReadDrugLines(saved, drugPage);
    ExpectDrugLines(lines, p.lines);
    // The letter depends on both the special status and the drug lines: seeds 0 and 3 both have an
    // empty status in the capture test, yet give Ç and R. So the lines must have been read first.
    EXPECT_EQ(PrescriptionTypeLetter(HeadingValue(saved, "<TD class=printHeading>Ozel Durumu</TD>",
                                                  "<TD class=printData>", "</TD></TR>", 1, 20),
                                     lines),
              Cp(GetParam().typeLetter));
}

TEST_P(SavedSeedTest, HeaderAndTotalsComeOutOfTheirCells) {
    const Prescription& p = GetParam().prescription;
    const LineBuffer saved = Ok(client->save(p.number)).lines();
    const Totals totals = p.totals();
    const std::string data = "<TD class=printData>";
    const std::string heading = "<TD class=printHeading>";
    // One call of HeadingValue and its result. `offset` counts from the heading to the value, and
    // a `longest` of 0 leaves the value uncut.
    struct Value {
        std::string heading, prefix, end;
        int offset, longest;
        std::string expected;
    };
    // The transaction's value stands in a cell with the heading class, so its prefix differs from
    // the other header fields. The four totals share one heading and are told apart by offsets 1
    // to 4.
    const Value values[] = {
        {heading + "Recete Tarihi </TD>", data, "</TD>", 1, 10, p.date},
        {heading + "Islem Tarihi - No </TD>", heading, "</TD></TR>", 1, 0, Utf8ToCp1254(p.transaction)},
        {heading + "Sicil/Tahsis No </TD>", data, "</TD>", 1, 20, Kept(p.registryNo, 20)},
        {heading + "Karne No </TD>", data, "</TD></TR>", 1, 20, Kept(p.bookletNo, 20)},
        {heading + "Yakinlik </TD>", data, "</TD></TR>", 1, 20, Kept(p.kinship, 20)},
        {heading + "Kurum</TD>", data, "</TD>", 1, 20, Kept(p.institution, 20)},
        {heading + "Recete Teshisi</TD>", data, "</TD>", 1, 20, Kept(p.diagnosis, 20)},
        {heading + "Ozel Durumu</TD>", data, "</TD></TR>", 1, 20, Kept(p.specialStatus, 20)},
        {heading + "Doktor</TD>", data, "</TD>", 1, 50, Kept(p.doctor, 50)},
        {heading + "Diploma No</TD>", data, "</TD></TR>", 1, 20, Kept(p.diplomaNo, 20)},
        {heading + "Hasta Adi </TD>", data, "</TD>", 1, 50, Kept(p.patientName, 50)},
        {"<TD align=left>GENEL TOPLAM</TD>", "<TD>", "</TD>", 1, 0, FormatMoney(totals.total)},
        {"<TD align=left>GENEL TOPLAM</TD>", "<TD>", "</TD>", 2, 0, FormatMoney(totals.discount)},
        {"<TD align=left>GENEL TOPLAM</TD>", "<TD>", "</TD>", 3, 0, FormatMoney(totals.contribution)},
        {"<TD align=left>GENEL TOPLAM</TD>", "<TD>", "</TD>", 4, 0, FormatMoney(totals.net)},
    };
    // The offset is part of the message because the heading alone would not tell which of the four
    // totals failed.
    for (const auto& v : values) {
        EXPECT_EQ(HeadingValue(saved, v.heading, v.prefix, v.end, v.offset, v.longest), v.expected)
            << v.heading << " +" << v.offset;
    }
}

INSTANTIATE_TEST_SUITE_P(DemoSite, SavedSeedTest, ::testing::ValuesIn(SeedCases()),
                         [](const auto& test) { return "No" + test.param.prescription.number; });

TEST_F(DemoSiteHttpTest, SavedPageIsServedInWindows1254AndTheOthersInUtf8) {
    const Prescription p = *site.book().find("1000122");
    const Answer saved = Ok(client->save(p.number));
    EXPECT_EQ(saved.contentType, "text/html; charset=windows-1254");
    EXPECT_NE(saved.bytes.find("<meta charset=\"windows-1254\">"), std::string::npos);
    EXPECT_NE(saved.bytes.find(Utf8ToCp1254(p.patientName)), std::string::npos);
    // The name has letters outside ASCII, so its UTF-8 bytes differ from its code page 1254 bytes
    // and must not appear in this page. With a plain ASCII name this check and the one before
    // would contradict each other.
    EXPECT_EQ(saved.bytes.find(p.patientName), std::string::npos);
    // The page text is in code page 1254 whatever the page declares, so the same search works here
    // and for the UTF-8 pages below.
    EXPECT_NE(saved.pageText.find(Utf8ToCp1254(p.patientName)), std::string::npos);

    for (const std::string& path :
         {std::string(site::kStartPath), std::string(site::kListPath), DrugInfoAddress(p.number)}) {
        const Answer page = Ok(client->get(path));
        EXPECT_EQ(page.contentType, "text/html; charset=utf-8") << path;
        EXPECT_NE(page.pageText.find(Utf8ToCp1254(p.patientName)), std::string::npos) << path;
    }
}

TEST_F(DemoSiteHttpTest, EnteredPrescriptionIsSavedFirstThenWithChanges) {
    const Drug& insulin = *FindDrug("8699793090069");   // rate 0, price with thousands
    const Drug& injector = *FindDrug("8699828000077");  // "ENJEKTOR 5 CC", rate 0
    const httplib::Params form = {{site::kPatientField, "Gülşen Ağaoğlu"},
                                  {site::kBookletField, "Z-778899"},
                                  {site::kRegistryField, "99887766554"},
                                  {site::kKinshipField, "Annesi"},
                                  {site::kInstitutionField, "SSK Şişli Hst."},
                                  {site::kDoctorField, "Dr. AYŞE YILMAZ"},
                                  {site::kDiplomaField, "D-9090"},
                                  {site::kDiagnosisField, "Diyabet"},
                                  {site::kSpecialStatusField, ""},
                                  {site::kDateField, "21.03.2008"},
                                  {"ilac1", injector.barcode},
                                  {"miktar1", "10"},
                                  {"kullanim1", "1 X 1"},
                                  {"ilac3", insulin.barcode},
                                  {"miktar3", "1"},
                                  {"kullanim3", "2 x 0,5"}};
    const Answer drugAnswer = Ok(client->post(site::kEntryPath, form));
    const LineBuffer drugPage = drugAnswer.lines();
    EXPECT_TRUE(PageContains(Cp("REÇETE İLAÇ BİLGİLERİ"), drugPage.text()));
    const Prescription entered = site.book().all().back();
    // Stops here if the last prescription is not the one just entered, since everything below
    // depends on its number.
    ASSERT_EQ(entered.patientName, "Gülşen Ağaoğlu");
    // The insulin was entered with quantity 1, but the save below sends miktar2 = 2, which refers
    // to the second stored line and not to form row 3. "2 x 0,5" is read as count 2, dose 0.5,
    // with a small x and a decimal comma.
    const std::vector<DrugLine> expected = {{injector, 10, {1, 1}}, {insulin, 2, {2, 0.5}}};

    const LineBuffer first = Ok(client->save(entered.number, {{"miktar2", "2"}})).lines();
    // The two wordings must exclude each other, as they alone tell a first save from a later one;
    // the second save is checked the other way round.
    EXPECT_TRUE(PageContains("RECETE KAYDEDILDI.", first.text()));
    EXPECT_FALSE(PageContains(Cp("REÇETE DEĞİŞİKLİKLERİ \r\nKAYDEDİLDİ."), first.text()));
    MemTable firstLines = ReadDrugLines(first, drugPage);
    ExpectDrugLines(firstLines, expected);
    // With an empty special status the lines decide, and here both drugs have rate 0.
    EXPECT_EQ(PrescriptionTypeLetter("", firstLines), "R");
    EXPECT_EQ(
        HeadingValue(first, "<TD class=printHeading>Hasta Adi </TD>", "<TD class=printData>", "</TD>", 1, 50),
        Utf8ToCp1254(entered.patientName));
    EXPECT_EQ(HeadingValue(first, "<TD class=printHeading>Recete Tarihi </TD>", "<TD class=printData>",
                           "</TD>", 1, 10),
              "21.03.2008");

    const LineBuffer again = Ok(client->save(entered.number)).lines();
    EXPECT_TRUE(PageContains(Cp("REÇETE DEĞİŞİKLİKLERİ \r\nKAYDEDİLDİ."), again.text()));
    EXPECT_FALSE(PageContains("RECETE KAYDEDILDI.", again.text()));

    MemTable listed = ReadList(Ok(client->list(ButtonForm::SameLine)).lines());
    auto recorded = SeedPrescriptions();
    // Fetched from the book again, since `entered` is a copy made before the saves. The new
    // prescription is expected after the seeds.
    recorded.push_back(*site.book().find(entered.number));
    ExpectListRows(listed, recorded);
}

TEST_F(DemoSiteHttpTest, EntryWithoutPatientOrDrugIsAskedAgain) {
    const std::size_t before = site.book().all().size();
    // Each case breaks one rule only: the first has a drug but no patient, the second a patient
    // but a barcode that is not in the catalogue, which counts as no drug chosen.
    const std::pair<httplib::Params, const char*> cases[] = {
        {{{"ilac1", DrugCatalogue()[0].barcode}}, "Hasta adı soyadı girilmelidir."},
        {{{site::kPatientField, "Ali Veli"}, {"ilac1", "0000000000000"}}, "En az bir ilaç seçilmelidir."},
    };
    for (const auto& [fields, problem] : cases) {
        const Answer answer = Ok(client->post(site::kEntryPath, fields));
        // Searched in the bytes, because the expected message is UTF-8 while pageText is in code
        // page 1254.
        EXPECT_NE(answer.bytes.find(problem), std::string::npos) << problem;
        EXPECT_FALSE(PageContains(Cp("REÇETE İLAÇ BİLGİLERİ"), answer.pageText));
    }
    // A refused entry must leave nothing behind in the book.
    EXPECT_EQ(site.book().all().size(), before);
}

TEST_F(DemoSiteHttpTest, NoticePageOpensAPopupThatClosesItself) {
    const Answer opener = Ok(client->get(site::kNoticesPath));
    std::smatch opened;
    // An ASSERT, because the path is taken from group 1 of the match in the next step.
    ASSERT_TRUE(std::regex_search(opener.pageText, opened, std::regex("window\\.open\\('([^']+)'")));
    const std::string popupPath = opened[1];
    EXPECT_EQ(popupPath, site::kNoticePopupPath);
    EXPECT_NE(opener.pageText.find("window.onload = duyuruAc;"), std::string::npos);

    // Without a query the popup waits 2000; 0 is accepted as given, and 999999 is limited to
    // 60000.
    for (const auto& [query, delay] :
         {std::pair{"", "2000"}, {"?bekle=0", "0"}, {"?bekle=999999", "60000"}}) {
        const Answer popup = Ok(client->get(popupPath + query));
        EXPECT_NE(popup.pageText.find("window.close(); }, " + std::string(delay) + ");"), std::string::npos)
            << query;
        EXPECT_NE(popup.pageText.find("onclick=\"window.close()\""), std::string::npos) << query;
    }
}

// Large pages, made directly: the sizes the benchmarks read.
TEST(DemoSiteLargePages, SavedPageWithManyDrugRowsIsReadWhole) {
    // Built without a site: 300 drug rows in one saved page, read by the same helpers as the small
    // pages.
    const Prescription p = PrescriptionWithDrugs(300);
    LineBuffer saved;
    // Serialised by the same routine that SiteClient uses, but without HTTP and without decoding
    // bytes.
    saved.setText(SerializePageText(SavedPage(p, SaveKind::First).html).value());
    LineBuffer drugPage;
    drugPage.setText(SerializePageText(DrugInfoPage(p).html).value());
    MemTable lines = ReadDrugLines(saved, drugPage);
    ExpectDrugLines(lines, p.lines);
}

TEST(DemoSiteLargePages, ListWithManyRowsIsReadWholeInBothForms) {
    const auto list = PrescriptionList(5000);
    // Both button forms are read at 5000 rows, and each row is compared, so a row lost or read
    // twice anywhere in the list shows.
    for (ButtonForm form : {ButtonForm::SameLine, ButtonForm::NextLine}) {
        LineBuffer page;
        page.setText(SerializePageText(ListPage(list, form).html).value());
        MemTable rows = ReadList(page);
        ExpectListRows(rows, list);
    }
}

}  // namespace
}  // namespace kavlora::demo
