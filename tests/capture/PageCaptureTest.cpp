#include <gtest/gtest.h>

#include <optional>

#include "Conversions.h"
#include "DateValue.h"
#include "Errors.h"
#include "MessageRecorder.h"
#include "PageCapture.h"
#include "PageFixtures.h"
#include "PageText.h"
#include "StoreFixture.h"
#include "TextCodec.h"

using namespace kavlora;
using namespace kavlora::testing;

namespace {

SavedPage ThreeDrugPage() {
    SavedPage page;
    page.drugs = {{"PAROL 500 MG", "2", "3 X 1", "3,50", "7,00", "20"},
                  {"AUGMENTIN BID", "1", "2 X 1", "20,00", "20,00", "10"},
                  {"ENJEKTOR 5 CC", "10", "1", "0,25", "2,50", "0"}};
    return page;
}

std::string ThreeDrugInfo(const std::string& marker = "REÇETE İLAÇ BİLGİLERİ") {
    return DrugPageText({{"8699514010018", "PAROL 500 MG"},
                         {"8699546090019", "AUGMENTIN BID"},
                         {"8680000000012", "ENJEKTOR 5 CC"}},
                        marker);
}

class PageCaptureTest : public StoreFixture {
protected:
    std::unique_ptr<PageCapture> capture;
    std::vector<std::string> notices;

    void SetUp() override {
        StoreFixture::SetUp();
        capture = std::make_unique<PageCapture>(
            db, *generator, [this](PrescriptionKind, const std::string& text, const std::string&) { notices.push_back(text); });
    }
    PageKind Page(const std::string& text) { return capture->ProcessCompletedPage(text); }


    /// The RECETENO of every row of a list table, in order.
    static std::vector<std::string> Numbers(MemTable& list) {
        std::vector<std::string> numbers;
        for (list.first(); !list.eof(); list.next()) numbers.push_back(list.text("RECETENO"));
        return numbers;
    }
};

TEST_F(PageCaptureTest, SavedPrescriptionIsStoredWholeAndAnnounced) {
    Page(ThreeDrugInfo());
    Page(SavedPageText(ThreeDrugPage()));

    auto header = Select("SELECT * FROM RECETE");
    Query& r = *header.query;
    ASSERT_FALSE(r.eof());
    const std::int64_t kayno = r.asInteger("KAYNO");
    EXPECT_EQ(r.asInteger("KURUM"), 1);
    EXPECT_EQ(r.asDate("RECTAR"), DaysFromCivil({2008, 3, 17}));
    EXPECT_EQ(r.asDate("ALISTAR"), DaysFromCivil({2008, 3, 18}));
    EXPECT_TRUE(r.isNull("TCKIMLIKNO"));
    EXPECT_TRUE(r.isNull("HASTAAD"));
    EXPECT_TRUE(r.isNull("HASTASOYAD"));
    EXPECT_FALSE(r.isNull("DOKTORSICIL"));
    EXPECT_EQ(r.asText("DOKTORSICIL"), "");
    EXPECT_EQ(r.asText("SICILNO"), "12345678");
    EXPECT_EQ(r.asText("KARNENO"), "K-99");
    EXPECT_EQ(r.asText("YAKKOD"), "ES");
    EXPECT_EQ(r.asText("SAGKURKOD"), Cp("DEVLET HASTANESİ"));
    EXPECT_EQ(r.asText("TESHIS"), Cp("GRİP"));
    EXPECT_EQ(r.asText("OZELDURUM"), "YOK");
    EXPECT_EQ(r.asText("DOKTORADSOYAD"), Cp("AYŞE YILMAZ"));
    EXPECT_EQ(r.asText("DOKDIPNO"), "D123");
    EXPECT_EQ(r.asText("RECTIP"), "E");  // rates 20, 10 and a short injector
    EXPECT_EQ(r.asText("ISLEMNO"), "987654");
    EXPECT_EQ(r.asText("HASTAADSOYAD"), Cp("ALİ IŞIK"));
    EXPECT_DOUBLE_EQ(r.asDouble("RECTUTAR"), 1234.56);
    EXPECT_DOUBLE_EQ(r.asDouble("ISKTUTAR"), 12.0);
    EXPECT_DOUBLE_EQ(r.asDouble("HKPTUTAR"), 100.5);
    EXPECT_DOUBLE_EQ(r.asDouble("NETTUTAR"), 1122.06);
    EXPECT_EQ(r.asText("AKTAR"), "H");
    EXPECT_EQ(r.asText("SIL"), "H");
    r.next();
    EXPECT_TRUE(r.eof());

    auto lines = Select("SELECT * FROM RECHAR ORDER BY SIRA");
    Query& l = *lines.query;
    const char* barcodes[] = {"8699514010018", "8699546090019", "8680000000012"};
    for (int sira = 1; sira <= 3; ++sira, l.next()) {
        ASSERT_FALSE(l.eof());
        EXPECT_EQ(l.asInteger("RECID"), kayno);
        EXPECT_EQ(l.asInteger("SIRA"), sira);
        EXPECT_EQ(l.asText("BARKOD"), barcodes[sira - 1]);
    }
    EXPECT_TRUE(l.eof());

    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], Cp("Reçete Kaydedildi\r\rHasta Adı : Ali Işık\rReç.Tarihi: 17.03.2008\r"
                             "İşlem No  : 987654"));
    EXPECT_EQ(capture->RXHAR.recordCount(), 0u);
    EXPECT_EQ(capture->MemoStok.count(), 0u);
    EXPECT_EQ(capture->MemoDetay.count(), 0u);
    // Nothing of the capture keeps a transaction open, which would hold back
    // the collection of the pharmacy's updates all day.
    EXPECT_FALSE(capture->IBTR.active());
    EXPECT_FALSE(generator->transaction().active());
}

TEST_F(PageCaptureTest, SecondCompletionAndSavedPageWithoutDrugPageStoreNothing) {
    Page(SavedPageText(ThreeDrugPage()));  // no drug page before it
    EXPECT_EQ(Count("RECETE"), 0);
    Page(ThreeDrugInfo());
    const std::string saved = SavedPageText(ThreeDrugPage());
    Page(saved);
    Page(saved);
    // Unreadable: the same page's text again, and a page of no kind.
    EXPECT_EQ(capture->ProcessCompletedPage(std::nullopt), PageKind::Other);
    EXPECT_EQ(Count("RECETE"), 1);
    EXPECT_EQ(Count("RECHAR"), 3);
    // The first saved page is told as not stored; its second completion not at all.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_TRUE(notices[0].starts_with(Cp("Reçete Aktarılmadı"))) << notices[0];

    // A change saved later is a further prescription with a higher key.
    SavedPage changed = ThreeDrugPage();
    changed.marker = "REÇETE DEĞİŞİKLİKLERİ \r\nKAYDEDİLDİ.";
    changed.special = "YATAN hasta";  // read as written: the test is case-sensitive
    Page(ThreeDrugInfo());
    Page(SavedPageText(changed));
    auto rows = Select("SELECT KAYNO, RECTIP, OZELDURUM FROM RECETE ORDER BY KAYNO");
    rows.query->next();
    ASSERT_FALSE(rows.query->eof());
    EXPECT_EQ(rows.query->asText("RECTIP"), "Y");
    EXPECT_EQ(rows.query->asText("OZELDURUM"), "YATAN HASTA");
}

TEST_F(PageCaptureTest, DispatchOrderOfMarkersAndTheKindOfPageReported) {
    // drug page marker and saved marker: a drug page only
    EXPECT_EQ(Page(ThreeDrugInfo() + SavedPageText(ThreeDrugPage())), PageKind::DrugInfo);
    EXPECT_EQ(Count("RECETE"), 0);
    EXPECT_GT(capture->MemoStok.count(), 0u);
    // markers written differently are not recognised
    EXPECT_EQ(Page(Cp("<H3>recete kaydedildi.</H3>\r\n")), PageKind::Other);
    EXPECT_GT(capture->MemoStok.count(), 0u);
    EXPECT_EQ(Page(ListPageText({{"A"}})), PageKind::List);
    EXPECT_EQ(capture->RXLIST.recordCount(), 1u);
    // no line break: no list page
    EXPECT_EQ(Page(Cp("<H3>KAYIT TARİHLİ REÇETE LİSTESİ</H3>\r\n")), PageKind::Other);
    EXPECT_EQ(capture->RXLIST.recordCount(), 1u);
    EXPECT_EQ(Page(ThreeDrugInfo("RECETE ILAC BILGILERI")), PageKind::DrugInfo);
    SavedPage changed = ThreeDrugPage();
    changed.marker = "REÇETE DEĞİŞİKLİKLERİ \r\nKAYDEDİLDİ.";
    EXPECT_EQ(Page(SavedPageText(changed)), PageKind::ChangesSaved);
    EXPECT_EQ(Count("RECETE"), 1);
    // a saved page is one whether or not it stores anything (no drug page before it)
    EXPECT_EQ(Page(SavedPageText(ThreeDrugPage())), PageKind::Saved);
    EXPECT_EQ(Count("RECETE"), 1);
    EXPECT_EQ(Page(ListPageText({{"A"}}, true)), PageKind::Deletion);  // nothing missing
    EXPECT_EQ(Count("RECETE"), 1);
    // another kind of window captures nothing and keeps its page text
    const std::string before = capture->MemoMain.text();
    capture->prescriptionKind = 1;
    EXPECT_EQ(Page(ListPageText({{"B"}}, true)), PageKind::Other);
    EXPECT_EQ(capture->MemoMain.text(), before);
    EXPECT_EQ(capture->RXLIST.recordCount(), 1u);
    EXPECT_EQ(Count("RECETE"), 1);
}

// A drug page or a list of one site serves no saved or deletion page of
// another: the window tells the capture each page's origin.
TEST_F(PageCaptureTest, DrugPageAndListServeOnlyPagesOfTheirOwnOrigin) {
    const ListRow a{"A-1", "17.03.2008", "Ali yılmaz", "k-1"};
    const ListRow b{"B-2", "18.03.2008", "<B>Veli</B> Işık &amp; Oğlu", "k-2"};  // read as a person reads it
    const std::string application = "https://recete.example.org:443";
    capture->SetPageOrigin(application);
    Page(ThreeDrugInfo());
    Page(ListPageText({a, b}));
    capture->SetPageOrigin("http://recete.example.org:80");
    Page(SavedPageText(ThreeDrugPage()));
    Page(ListPageText({a}, true));
    EXPECT_EQ(Count("RECETE"), 0);

    // Both of one origin again: stored as ever.
    Page(ThreeDrugInfo());
    Page(SavedPageText(ThreeDrugPage()));
    Page(ListPageText({a, b}));
    capture->SetPageOrigin("http://recete.example.org:80");  // the same origin changes nothing
    Page(ListPageText({a}, true));
    EXPECT_EQ(Count("RECETE WHERE SIL = 'H'"), 1);
    EXPECT_EQ(Count("RECETE WHERE SIL = 'E'"), 1);
}

TEST_F(PageCaptureTest, DeletionsFoundByComparingLists) {
    const ListRow a{"A-1", "17.03.2008", "Ali yılmaz", "k-1"};
    const ListRow b{"B-2", "18.03.2008", "<B>Veli</B> Işık &amp; Oğlu", "k-2"};  // read as a person reads it
    const ListRow c{"C-3", "19.03.2008", "Ayşe", "k-3"};
    Page(ListPageText({a, b, c}));
    Page(ListPageText({a, c}, true));  // B deleted
    Page(ListPageText({a, c}));
    Page(ListPageText({c}, true));  // A and C's neighbour gone: only A is recorded
    Page(ListPageText({c}, true));  // the same deletion page again: nothing more
    Page(ListPageText({c}));
    Page(ListPageText({}, true, "0"));  // the only one deleted
    Page(ListPageText({{"b-2"}}));
    Page(ListPageText({{"B-2"}}, true));  // case differs: b-2 counts as missing

    auto rows = Select("SELECT * FROM RECETE ORDER BY KAYNO");
    Query& r = *rows.query;
    const char* expected[][2] = {{"B-2", "VELİ IŞIK & OĞLU"}, {"A-1", "ALİ YILMAZ"}, {"C-3", "AYŞE"},
                                 {"B-2", "ALİ IŞIK"}};
    for (const auto& row : expected) {
        ASSERT_FALSE(r.eof()) << row[0];
        EXPECT_EQ(r.asText("ISLEMNO"), row[0]);
        EXPECT_EQ(r.asText("HASTAADSOYAD"), Cp(row[1]));
        EXPECT_EQ(r.asInteger("KURUM"), 1);
        EXPECT_EQ(r.asText("AKTAR"), "H");
        EXPECT_EQ(r.asText("SIL"), "E");
        EXPECT_GT(r.asInteger("KAYNO"), 0);
        EXPECT_TRUE(r.isNull("RECTUTAR"));
        r.next();
    }
    EXPECT_TRUE(r.eof());
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[0], Cp("Reçete Silindi\r\rHasta Adı : Veli Işık & Oğlu\rReç.Tarihi: 18.03.2008\r"
                             "İşlem No  : B-2"));
    EXPECT_EQ(Count("RECHAR"), 0);
    EXPECT_EQ(Numbers(capture->RXLIST), std::vector<std::string>{"B-2"});  // the list as it now stands
    EXPECT_EQ(capture->RXLIST2.recordCount(), 0u);
}

TEST_F(PageCaptureTest, FailureOnSecondDrugLineLeavesNothingAndTheNextCaptureWorks) {
    Execute("CREATE EXCEPTION REFUSED 'refused for the test'");
    Execute("CREATE TRIGGER REFUSE_ONE FOR RECHAR BEFORE INSERT AS BEGIN "
            "IF (NEW.BARKOD = '8699546090019') THEN EXCEPTION REFUSED; END");
    MessageRecorder messages;
    Page(ThreeDrugInfo());
    EXPECT_THROW(Page(SavedPageText(ThreeDrugPage())), SilentAbort);
    EXPECT_EQ(Count("RECETE"), 0);
    EXPECT_EQ(Count("RECHAR"), 0);
    EXPECT_TRUE(notices.empty());
    ASSERT_EQ(messages.boxes.size(), 1u);
    // The whole prescription, named, was not stored: not one line of it.
    const std::string start = Cp("Reçete Kaydedilemedi\rHasta Adı : Ali Işık\rİşlem No  : 987654\r"
                                 "Hiçbir bilgisi kaydedilmedi.\rYapılacak: bayiniz sorunu giderdikten sonra reçetenin değişikliklerini yeniden kaydedin.\r"
                                 "Lütfen Destek Aldığınız Zentrivo Bayisine Danışın\r");
    EXPECT_EQ(messages.boxes[0].text.substr(0, start.size()), start);
    EXPECT_NE(messages.boxes[0].text.find("refused for the test"), std::string::npos);
    EXPECT_EQ(capture->RXHAR.recordCount(), 0u);  // cleaned up all the same
    EXPECT_EQ(capture->MemoStok.count(), 0u);

    SavedPage next = ThreeDrugPage();
    next.drugs.erase(next.drugs.begin() + 1);
    Page(ThreeDrugInfo());
    Page(SavedPageText(next));
    auto rows = Select("SELECT KAYNO FROM RECETE");
    ASSERT_FALSE(rows.query->eof());
    EXPECT_EQ(rows.query->asInteger("KAYNO"), 2);  // key 1 was taken by the failed capture
    EXPECT_EQ(Count("RECHAR"), 2);
}

/// A list page's table under the deletion marker alone.
std::string DeletionOnlyPage(const std::vector<ListRow>& rows) {
    std::string page = ListPageText(rows, true);
    const std::string listMarker = Cp("KAYIT TARİHLİ REÇETE \r\nLİSTESİ");
    page.erase(page.find(listMarker), listMarker.size());
    return page;
}

struct MarkedPages {
    const char* name;
    std::vector<std::string> pages;
    const char* sil;  ///< of the one prescription the pages store
};

void PrintTo(const MarkedPages& c, std::ostream* os) { *os << c.name; }

class MarkedPagesTest : public PageCaptureTest, public ::testing::WithParamInterface<MarkedPages> {};

TEST_P(MarkedPagesTest, AreRecognisedByTheirMarker) {
    for (const std::string& page : GetParam().pages) Page(page);
    auto rows = Select("SELECT SIL FROM RECETE");
    ASSERT_FALSE(rows.query->eof());
    EXPECT_EQ(rows.query->asText("SIL"), GetParam().sil);
    rows.query->next();
    EXPECT_TRUE(rows.query->eof());
    EXPECT_EQ(notices.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Markers, MarkedPagesTest,
    ::testing::Values(MarkedPages{"AsciiDrugPage",
                                  {ThreeDrugInfo("RECETE ILAC BILGILERI"), SavedPageText(ThreeDrugPage())},
                                  "H"},
                      MarkedPages{"DeletionMarkerOnly",
                                  {ListPageText({{"A-1"}, {"B-2"}}), DeletionOnlyPage({{"A-1"}})},
                                  "E"}),
    [](const auto& test) { return std::string(test.param.name); });

/// List and deletion pages one after the other, what they store and the list
/// RXLIST holds at the end.
struct DeletionRun {
    const char* name;
    std::vector<std::string> pages;
    std::vector<std::string> stored;  ///< ISLEMNO of each deletion, in order
    std::vector<std::string> listAfter;
};

void PrintTo(const DeletionRun& c, std::ostream* os) { *os << c.name; }

class DeletionRunTest : public PageCaptureTest, public ::testing::WithParamInterface<DeletionRun> {};

TEST_P(DeletionRunTest, StoresEachDeletionOnce) {
    for (const std::string& page : GetParam().pages) Page(page);
    std::vector<std::string> stored;
    for (auto rows = Select("SELECT ISLEMNO FROM RECETE WHERE SIL = 'E' ORDER BY KAYNO"); !rows.query->eof();
         rows.query->next())
        stored.push_back(rows.query->asText("ISLEMNO"));
    EXPECT_EQ(stored, GetParam().stored);
    ASSERT_EQ(notices.size(), stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_TRUE(notices[i].ends_with(Cp("İşlem No  : ") + stored[i])) << notices[i];
    EXPECT_EQ(Numbers(capture->RXLIST), GetParam().listAfter);
    EXPECT_EQ(capture->RXLIST2.recordCount(), 0u);
}

const ListRow kA{"A"}, kB{"B"}, kC{"C"};

INSTANTIATE_TEST_SUITE_P(
    Deletions, DeletionRunTest,
    ::testing::Values(
        DeletionRun{"NothingMissing", {ListPageText({kA, kB}), ListPageText({kA, kB}, true)}, {}, {"A", "B"}},
        DeletionRun{"InARowFromTheDeletionPageAndRefreshed",
                    {ListPageText({kA, kB, kC}), ListPageText({kA, kC}, true), ListPageText({kC}, true),
                     ListPageText({kC}, true), ListPageText({}, true, "0")},
                    {"B", "A", "C"},
                    {}},
        DeletionRun{"DeletionPageBeforeAnyList",
                    {ListPageText({kA, kB}, true), ListPageText({kA}, true)},
                    {"B"},
                    {"A"}}),
    [](const auto& test) { return std::string(test.param.name); });

/// A write the store refuses through a CHECK constraint added for the test.
struct RefusedWrite {
    const char* name;
    const char* table;
    const char* check;
    const char* message;  ///< the box's first line, UTF-8
    bool deletion;        ///< the refused page is a deletion page, else a saved page
};

void PrintTo(const RefusedWrite& c, std::ostream* os) { *os << c.name; }

class RefusedWriteTest : public PageCaptureTest, public ::testing::WithParamInterface<RefusedWrite> {};

TEST_P(RefusedWriteTest, IsToldStoresNothingAndOnlyADeletionIsTriedAgain) {
    const RefusedWrite& c = GetParam();
    Execute(std::string("ALTER TABLE ") + c.table + " ADD CONSTRAINT REFUSED_IN_TEST CHECK (" + c.check + ")");
    const ListRow a{"A-1", "17.03.2008", "Ali"}, b{"B-2", "18.03.2008", "Veli"};
    const std::string refused = c.deletion ? ListPageText({a}, true) : SavedPageText(ThreeDrugPage());
    Page(c.deletion ? ListPageText({a, b}) : ThreeDrugInfo());
    MessageRecorder messages;
    EXPECT_THROW(Page(refused), SilentAbort);

    ASSERT_EQ(messages.boxes.size(), 1u);
    const std::string start = Cp(c.message) + "\r" + Cp("Hasta Adı : ");
    EXPECT_EQ(messages.boxes[0].text.substr(0, start.size()), start);
    // What to do: a saved prescription is saved again; a deletion is told to the dealer.
    EXPECT_NE(messages.boxes[0].text.find(
                  Cp("Hiçbir bilgisi kaydedilmedi.\rYapılacak: ") +
                  Cp(c.deletion ? "reçetenin silindiğini bayinize bildirin" : "bayiniz sorunu giderdikten sonra")),
              std::string::npos)
        << messages.boxes[0].text;
    EXPECT_NE(messages.boxes[0].text.find(Cp(".\rLütfen Destek Aldığınız Zentrivo Bayisine Danışın\r")),
              std::string::npos);
    EXPECT_NE(messages.boxes[0].text.find("REFUSED_IN_TEST"), std::string::npos);
    EXPECT_EQ(Count("RECETE"), 0);
    EXPECT_EQ(Count("RECHAR"), 0);
    EXPECT_TRUE(notices.empty());
    // A deletion keeps both lists for another try; a saved page keeps nothing.
    EXPECT_EQ(capture->RXLIST.recordCount(), c.deletion ? 2u : 0u);
    EXPECT_EQ(capture->RXLIST2.recordCount(), c.deletion ? 1u : 0u);
    EXPECT_EQ(capture->RXHAR.recordCount(), 0u);
    EXPECT_EQ(capture->MemoStok.count(), 0u);
    EXPECT_FALSE(capture->IBTR.active());

    Execute(std::string("ALTER TABLE ") + c.table + " DROP CONSTRAINT REFUSED_IN_TEST");
    Page(refused);  // the same page completes again
    EXPECT_EQ(Count("RECETE"), c.deletion ? 1 : 0);
    EXPECT_EQ(notices.size(), c.deletion ? 1u : 0u);
    EXPECT_EQ(messages.boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Inserts, RefusedWriteTest,
    ::testing::Values(RefusedWrite{"Header", "RECETE", "SIL = 'E'", "Reçete Kaydedilemedi", false},
                      RefusedWrite{"DrugLine", "RECHAR", "SIRA < 0", "Reçete Kaydedilemedi", false},
                      RefusedWrite{"Deletion", "RECETE", "SIL <> 'E'", "Silinen Reçete Bilgisi Kaydedilemedi",
                                   true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PageCaptureTest, SavedPageWithoutDrugRowStoresNothing) {
    Page(ThreeDrugInfo());
    Page(SavedPageText(SavedPage{}));
    EXPECT_EQ(Count("RECETE"), 0);
    EXPECT_EQ(Count("RECHAR"), 0);
    EXPECT_TRUE(notices.empty());
}

TEST_F(PageCaptureTest, PageWithoutBodyKeepsThePreviousPageText) {
    const std::string list = ListPageText({{"A"}});
    Page(list);
    EXPECT_EQ(capture->ProcessCompletedPage(SerializePageText("<frameset><frame src=x></frameset>")),
              PageKind::Other);
    EXPECT_EQ(capture->MemoMain.text(), list);
    EXPECT_EQ(Numbers(capture->RXLIST), std::vector<std::string>{"A"});  // the list read again
}

// A page's names once reached the database as the page text writes them
// ("&AMP;", "<B>", control characters) and were cut to their column without
// a word. The page goes through the reader as the browser's HTML would.
struct NameCase {
    const char* name;
    std::string patient;        ///< the patient cell's HTML (UTF-8)
    std::string drug;           ///< the first drug's name cell's HTML, also on the drug page
    std::string storedPatient;  ///< HASTAADSOYAD (UTF-8)
    std::string storedDrug;     ///< the first line's STOKADI (UTF-8)
    std::vector<std::string> findings;  ///< the notice's findings (UTF-8)
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class StoredNameTest : public PageCaptureTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(StoredNameTest, IsTheTextAPersonReadsOnThePage) {
    const NameCase& c = GetParam();
    // The fixtures convert to code page 1254, which has no control characters
    // of its own: the cells' HTML takes the place of stand-ins afterwards.
    SavedPage saved = ThreeDrugPage();
    saved.patient = "@PATIENT@";
    saved.drugs[0].name = "@DRUG@";
    saved.totals[0] = "29,50";  // the lines' sum: no finding of its own
    auto read = [&](const std::string& pageText) {
        std::string html = Cp1254ToUtf8(pageText);
        for (const auto& [standIn, cell] : {std::pair{std::string("@PATIENT@"), c.patient}, std::pair{std::string("@DRUG@"), c.drug}}) {
            if (const std::size_t at = html.find(standIn); at != std::string::npos) html.replace(at, standIn.size(), cell);
        }
        return SerializePageText("<html><body>" + html + "</body></html>");
    };
    std::string findings;
    capture = std::make_unique<PageCapture>(db, *generator,
                                            [&](PrescriptionKind, const std::string& text, const std::string& found) {
                                                notices.push_back(text);
                                                findings = found;
                                            });
    capture->ProcessCompletedPage(read(DrugPageText({{"8699514010018", "@DRUG@"},
                                                     {"8699546090019", "AUGMENTIN BID"},
                                                     {"8680000000012", "ENJEKTOR 5 CC"}})));
    capture->ProcessCompletedPage(read(SavedPageText(saved)));

    auto header = Select("SELECT HASTAADSOYAD FROM RECETE");
    ASSERT_FALSE(header.query->eof());
    EXPECT_EQ(Cp1254ToUtf8(header.query->asText("HASTAADSOYAD")), c.storedPatient);
    auto line = Select("SELECT BARKOD, STOKADI FROM RECHAR WHERE SIRA = 1");
    ASSERT_FALSE(line.query->eof()) << "the first line lost its barcode";
    EXPECT_EQ(line.query->asText("BARKOD"), "8699514010018");
    EXPECT_EQ(Cp1254ToUtf8(line.query->asText("STOKADI")), c.storedDrug);
    std::string expected;
    for (const std::string& finding : c.findings) expected += (expected.empty() ? "" : "\r") + Utf8ToCp1254(finding);
    EXPECT_EQ(Cp1254ToUtf8(findings), Cp1254ToUtf8(expected));
}

const std::string kFortyEight = "ABDURRAHMAN MEHMET HÜSEYİN EMRE VELİ KEMAL ORHAN";  // 48 characters
const std::string kSixtyTwo = "KARBOKSİMETİLSELÜLOZ SODYUM GÖZ DAMLASI STERİL 0,5 MG/ML 10 ML";

INSTANTIATE_TEST_SUITE_P(
    Names, StoredNameTest,
    ::testing::Values(
        NameCase{"Entity", "Ali &amp; Veli", "A &amp; B TABLET", "ALİ & VELİ", "A & B TABLET", {}},
        NameCase{"Markup", "<b>Ali</b> <span class=x>Veli</span><!-- not> -->", "<i>PAROL</i> 500 MG", "ALİ VELİ",
                 "PAROL 500 MG", {}},
        NameCase{"ControlCharacters", "Ali\x07 Ve\x1bli\xc2\x85", "PAROL\f500 MG", "ALİ VELİ", "PAROL 500 MG", {}},
        NameCase{"NoBreakSpace", "Ali&nbsp;Veli", "PAROL\xc2\xa0" "500", "ALİ VELİ", "PAROL 500", {}},
        // Cut to the column as a person reads it: the entity counts one character.
        NameCase{"FitsOnceRead", kFortyEight + " &amp;", "PAROL", kFortyEight + " &", "PAROL", {}},
        NameCase{"TooLong", kFortyEight + " ÖZTÜRK", kSixtyTwo, kFortyEight + " Ö",
                 "KARBOKSİMETİLSELÜLOZ SODYUM GÖZ DAMLASI STERİL 0,5",
                 {"Hasta adı kısaltılarak kaydedildi (50 karakterden uzun): " + kFortyEight + " ÖZTÜRK",
                  "İlaç adı kısaltılarak kaydedildi (50 karakterden uzun): " + kSixtyTwo}}),
    [](const auto& test) { return std::string(test.param.name); });

// After a restore the counter stood behind the records: every capture failed
// on the key and moved it on, and Ctrl+F12 was never offered. At its end the
// counter gave a negative key, announced as stored.
struct CounterCase {
    const char* name;
    std::int64_t counter;       ///< where the counter stands
    std::vector<int> taken;     ///< KAYNO of rows already stored
    bool deletion;              ///< a deletion record, else a saved prescription
    std::int64_t stored;        ///< the KAYNO stored; 0: refused
    std::optional<std::int64_t> broughtTo;
};

void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }

class CounterTest : public PageCaptureTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CounterTest, NeverGivesATakenNegativeOrCutKey) {
    const CounterCase& c = GetParam();
    for (const int kayno : c.taken)
        Execute("INSERT INTO RECETE (KAYNO, KURUM, AKTAR, SIL) VALUES (" + std::to_string(kayno) + ", 1, 'H', 'H')");
    Execute("SET GENERATOR RECETE TO " + std::to_string(c.counter));
    const ListRow a{"A-1", "17.03.2008", "Ali"}, b{"B-2", "18.03.2008", "Veli"};
    Page(c.deletion ? ListPageText({a, b}) : ThreeDrugInfo());
    MessageRecorder messages;
    const std::string page = c.deletion ? ListPageText({a}, true) : SavedPageText(ThreeDrugPage());
    if (c.stored == 0) {
        EXPECT_THROW(Page(page), SilentAbort);
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_NE(messages.boxes[0].text.find(Cp("son kayıt numarasına (2.147.483.647) ulaştı")), std::string::npos)
            << messages.boxes[0].text;
        EXPECT_EQ(Count("RECETE"), static_cast<int>(c.taken.size()));
        EXPECT_TRUE(notices.empty());
        return;
    }
    Page(page);
    EXPECT_TRUE(messages.boxes.empty());
    auto rows = Select("SELECT KAYNO FROM RECETE WHERE ISLEMNO IS NOT NULL");
    ASSERT_FALSE(rows.query->eof());
    EXPECT_EQ(rows.query->asInteger("KAYNO"), c.stored);
    EXPECT_EQ(capture->counterBroughtTo(), c.broughtTo);
    EXPECT_EQ(Count("RECHAR"), c.deletion ? 0 : 3);
    EXPECT_EQ(notices.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Counter, CounterTest,
    ::testing::Values(CounterCase{"Ahead", 7, {1, 2, 3}, false, 8, std::nullopt},
                      CounterCase{"BehindTheRecords", 1, {1, 2, 3}, false, 4, 3},
                      CounterCase{"BehindTheRecordsForADeletion", 0, {1, 2}, true, 3, 2},
                      CounterCase{"AtTheLastKey", 2147483646, {}, false, 2147483647, std::nullopt},
                      CounterCase{"AtItsEnd", 2147483647, {}, false, 0, std::nullopt},
                      CounterCase{"AtItsEndForADeletion", 2147483647, {}, true, 0, std::nullopt},
                      CounterCase{"BehindRecordsThatReachTheEnd", 1, {1, 2, 2147483647}, false, 0, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
