// The whole road through real parts: pages of a running demo site, fetched
// over HTTP and serialised, handed to page capture one completed download
// at a time, and stored in a real embedded database.
#include <gtest/gtest.h>

#include "Conversions.h"
#include "DemoSite.h"
#include "PageCapture.h"
#include "SiteClient.h"
#include "SiteNames.h"
#include "StoreRoutines.h"
#include "StoreFixture.h"
#include "TextCodec.h"

namespace kavlora::demo {
namespace {

using kavlora::testing::StoreFixture;
using testing::Answer;
using testing::SiteClient;

// Joins a store, a running site and one PageCapture for each test. A test asks the client for a
// page, Loaded hands its text to capture, and the results are then read back from the database and
// from notices. The order of Loaded calls matters, because a saved page is stored only after the
// drug information page that belongs to it.
class DemoSiteCaptureTest : public StoreFixture {
protected:
    std::unique_ptr<PageCapture> capture;
    // Texts of the notices in the order they arrive, in code page 1254, so expected texts are
    // converted before comparison.
    std::vector<std::string> notices;
    DemoSite site;
    std::unique_ptr<SiteClient> client;

    void SetUp() override {
        // Runs before capture is built, because capture is given the db and *generator that come
        // from the base fixture.
        StoreFixture::SetUp();
        capture = std::make_unique<PageCapture>(
            db, *generator, [this](PrescriptionKind, const std::string& text, const std::string&) { notices.push_back(text); });
        // Port 0 leaves the choice of port to the start, so the client can be built only
        // afterwards, from site.port().
        site.start(0);
        client = std::make_unique<SiteClient>(site.port());
    }

    /// The browser window has finished loading this answer.
    void Loaded(const Answer& answer) {
        // A failed ASSERT returns from this helper alone: the page is not handed to capture, but
        // the calling test runs on and its later checks fail too.
        ASSERT_EQ(answer.status, 200);
        capture->ProcessCompletedPage(answer.pageText);
    }


    /// The stored drug lines of prescription `kayno` equal `expected`, in order.
    void ExpectStoredLines(std::int64_t kayno, const std::vector<DrugLine>& expected) {
        // Ordered by SIRA so that rows and expected lines can be walked in step.
        auto rows = Select("SELECT * FROM RECHAR WHERE RECID = " + std::to_string(kayno) + " ORDER BY SIRA");
        Query& l = *rows.query;
        int sira = 1;
        for (const auto& line : expected) {
            SCOPED_TRACE(line.drug.name);
            // Stops before columns are read from a result that has already ended, as when fewer
            // lines were stored than expected.
            ASSERT_FALSE(l.eof());
            // SIRA must count 1, 2, 3 without gaps within one prescription.
            EXPECT_EQ(l.asInteger("SIRA"), sira++);
            EXPECT_EQ(l.asText("BARKOD"), line.drug.barcode);
            EXPECT_EQ(l.asText("STOKADI"), Utf8ToCp1254(line.drug.name));
            EXPECT_EQ(l.asDouble("MIKTAR"), line.quantity);
            // The demo data holds money in hundredths and the store holds whole units, so 1250 is
            // expected as 12.5. The same holds for TUTAR and for the header totals.
            EXPECT_DOUBLE_EQ(l.asDouble("FIYAT"), line.drug.unitPrice / 100.0);
            EXPECT_DOUBLE_EQ(l.asDouble("TUTAR"), line.amount() / 100.0);
            EXPECT_EQ(l.asDouble("KADET"), line.dosage.count);
            EXPECT_EQ(l.asDouble("DOZU"), line.dosage.dose);
            EXPECT_EQ(l.asDouble("HKPORAN"), line.drug.rate);
            l.next();
        }
        // Catches surplus lines. With an empty `expected` it is the check that nothing was stored.
        EXPECT_TRUE(l.eof());
    }
};

/// What the store holds of a seed prescription beyond what the site shows
/// as it stands: upper-cased, cut, the transaction number after the date's
/// separator, the doctor's name without title. Texts UTF-8.
struct StoredCase {
    // Index into SeedPrescriptions(), which supplies the values that need no separate expectation
    // here.
    std::size_t seed;
    const char* transactionNo;
    const char* patient;
    const char* doctor;
    // Cut to 20 characters: "AKUT ÜST SOLUNUM YOL" in seed 1 is exactly that long and ends within
    // a word.
    const char* diagnosis;
    const char* specialStatus;
    const char* type;
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << "seed " << c.seed; }

class StoredSeedTest : public DemoSiteCaptureTest, public ::testing::WithParamInterface<StoredCase> {};

// The drug information page must complete before the saved page. The pair has to give one header,
// its lines and a single notice.
TEST_P(StoredSeedTest, DrugPageThenSavedPageStoresOnePrescriptionWithItsLines) {
    const StoredCase& c = GetParam();
    const Prescription p = SeedPrescriptions()[c.seed];
    Loaded(client->drugPage(p.number));
    Loaded(client->save(p.number));

    auto header = Select("SELECT * FROM RECETE");
    Query& r = *header.query;
    ASSERT_FALSE(r.eof());
    const std::int64_t kayno = r.asInteger("KAYNO");
    // The record's key must be the number at which the RECETE generator now stands.
    EXPECT_EQ(kayno, GeneratorValue(*generator, "RECETE", 0));
    EXPECT_EQ(r.asInteger("KURUM"), 1);
    EXPECT_EQ(r.asDate("RECTAR"), TextToDate(p.date));
    // In the transaction text, characters 0 to 9 are the date, 10 is the separator and the number
    // starts at 11. The notice check below relies on the same split.
    EXPECT_EQ(r.asDate("ALISTAR"), TextToDate(p.transaction.substr(0, 10)));
    EXPECT_EQ(r.asText("SICILNO"), p.registryNo);
    EXPECT_EQ(r.asText("KARNENO"), p.bookletNo);
    // Converted before upper-casing, since TurkishUpperCase is applied to code page 1254 text
    // here. Turkish pairs i with İ and ı with I, so a plain upper-casing would give other letters.
    EXPECT_EQ(r.asText("YAKKOD"), TurkishUpperCase(Utf8ToCp1254(p.kinship)));
    EXPECT_EQ(r.asText("SAGKURKOD"), TurkishUpperCase(Utf8ToCp1254(p.institution)));
    EXPECT_EQ(r.asText("TESHIS"), Cp(c.diagnosis));
    EXPECT_EQ(r.asText("OZELDURUM"), Cp(c.specialStatus));
    EXPECT_EQ(r.asText("DOKDIPNO"), p.diplomaNo);
    EXPECT_EQ(r.asText("DOKTORADSOYAD"), Cp(c.doctor));
    EXPECT_EQ(r.asText("RECTIP"), Cp(c.type));
    EXPECT_EQ(r.asText("ISLEMNO"), c.transactionNo);
    EXPECT_EQ(r.asText("HASTAADSOYAD"), Cp(c.patient));
    const Totals totals = p.totals();
    EXPECT_DOUBLE_EQ(r.asDouble("RECTUTAR"), totals.total / 100.0);
    EXPECT_DOUBLE_EQ(r.asDouble("ISKTUTAR"), totals.discount / 100.0);
    EXPECT_DOUBLE_EQ(r.asDouble("HKPTUTAR"), totals.contribution / 100.0);
    EXPECT_DOUBLE_EQ(r.asDouble("NETTUTAR"), totals.net / 100.0);
    EXPECT_EQ(r.asText("AKTAR"), "H");
    // A saved prescription carries H here, while a deleted one carries E, as the deletion test
    // expects.
    EXPECT_EQ(r.asText("SIL"), "H");
    r.next();
    EXPECT_TRUE(r.eof());
    ExpectStoredLines(kayno, p.lines);

    // Two pages were loaded but one notice is due, so the drug information page alone announces
    // nothing. The ASSERT also guards the index below.
    ASSERT_EQ(notices.size(), 1u);
    // The notice shows the patient's name as the site has it, not in the upper-cased form that is
    // stored.
    EXPECT_EQ(notices[0],
              Utf8ToCp1254("Reçete Kaydedildi\r\rHasta Adı : " + p.patientName + "\rReç.Tarihi: " + p.date +
                           "\rİşlem No  : " + p.transaction.substr(11)));
}

INSTANTIATE_TEST_SUITE_P(
    DemoSite, StoredSeedTest,
    ::testing::Values(
        StoredCase{0, "123456", "ŞÜKRÜ ÖZTÜRK", "AYŞE YILMAZ", "AKUT FARENJİT", "", "Ç"},
        StoredCase{1, "123457", "HÜLYA IŞIK", "MEHMET ÇELİK", "AKUT ÜST SOLUNUM YOL", "YATAN HASTA", "Y"},
        StoredCase{2, "123458", "İSMAİL ÇAĞRI GÜNEŞ", "GÜL ŞAHİN", "HİPERTANSİYON", "KRONİK", "E"},
        StoredCase{3, "123459", "AYŞEGÜL ILGAZ", "AHMET KAYA", "DİYABET", "", "R"}),
    [](const auto& test) { return "Seed" + std::to_string(test.param.seed); });

// Five pages are loaded, three of them saved pages, and two records result: a saved page counts
// once for each drug information page loaded before it.
TEST_F(DemoSiteCaptureTest, EnteredThenChangedPrescriptionIsStoredTwice) {
    const Drug& drug = DrugCatalogue()[2];
    Loaded(client->post(site::kEntryPath, {{site::kPatientField, "Gülşen Ağaoğlu"},
                                           {site::kDoctorField, "Dr. AYŞE YILMAZ"},
                                           {site::kDateField, "21.03.2008"},
                                           {"ilac1", drug.barcode},
                                           {"miktar1", "2"},
                                           {"kullanim1", "2 X 1"}}));
    // The entry has just been added at the end of the book, so the last element gives the number
    // assigned to it.
    const std::string number = site.book().all().back().number;
    const Answer first = client->save(number);
    // Makes sure the site really answered with the wording of a first save, so that the two saves
    // below exercise different page texts.
    ASSERT_NE(first.pageText.find("RECETE KAYDEDILDI."), std::string::npos);
    Loaded(first);
    // The same page completing again finds no drug information page any more.
    Loaded(first);
    ASSERT_EQ(Count("RECETE"), 1);

    // Loaded again because the first save has used up the earlier drug information page. Without
    // it the changed page would store nothing.
    Loaded(client->drugPage(number));
    const Answer changed = client->save(number);
    ASSERT_NE(changed.pageText.find(Cp("REÇETE DEĞİŞİKLİKLERİ \r\nKAYDEDİLDİ.")), std::string::npos);
    Loaded(changed);

    auto rows = Select("SELECT KAYNO, HASTAADSOYAD, DOKTORADSOYAD, RECTAR FROM RECETE ORDER BY KAYNO");
    Query& r = *rows.query;
    std::vector<std::int64_t> keys;
    for (; !r.eof(); r.next()) {
        keys.push_back(r.asInteger("KAYNO"));
        EXPECT_EQ(r.asText("HASTAADSOYAD"), Cp("GÜLŞEN AĞAOĞLU"));
        EXPECT_EQ(r.asText("DOKTORADSOYAD"), Cp("AYŞE YILMAZ"));
        EXPECT_EQ(r.asDate("RECTAR"), TextToDate("21.03.2008"));
    }
    ASSERT_EQ(keys.size(), 2u);
    // The rows are already sorted by key, so this can fail only if both records share one key.
    EXPECT_LT(keys[0], keys[1]);
    // Both records must have their own copy of the line: quantity 2 and "2 X 1" read as count 2,
    // dose 1.
    for (std::int64_t kayno : keys) ExpectStoredLines(kayno, {{drug, 2, {2, 1}}});
    EXPECT_EQ(notices.size(), 2u);
}

class DeletionCaptureTest : public DemoSiteCaptureTest, public ::testing::WithParamInterface<ButtonForm> {};

// The list is loaded before the first deletion, because a deletion page lists only the rows that
// remain. Each deletion page then serves as the list for the next deletion.
TEST_P(DeletionCaptureTest, ListPageThenDeletionPagesStoreEachDeletedPrescription) {
    const ButtonForm form = GetParam();
    Loaded(client->list(form));
    Loaded(client->deleteRow("1000123", form));
    // Deleted from the deletion page's own list; the same page completing again stores nothing more.
    const Answer second = client->deleteRow("1000121", form);
    Loaded(second);
    Loaded(second);
    Loaded(client->list(form));
    Loaded(client->deleteRow("1000124", form));

    auto rows = Select("SELECT * FROM RECETE ORDER BY KAYNO");
    Query& r = *rows.query;
    // In the order of deletion, which is also the order of KAYNO: 1000123 is seed 2, 1000121 is
    // seed 0 and 1000124 is seed 3.
    const Prescription seed[] = {SeedPrescriptions()[2], SeedPrescriptions()[0], SeedPrescriptions()[3]};
    const char* const names[] = {"İSMAİL ÇAĞRI GÜNEŞ", "ŞÜKRÜ ÖZTÜRK", "AYŞEGÜL ILGAZ"};
    for (std::size_t i = 0; i < 3; ++i, r.next()) {
        SCOPED_TRACE(seed[i].number);
        ASSERT_FALSE(r.eof());
        EXPECT_EQ(r.asInteger("KURUM"), 1);
        EXPECT_EQ(r.asDate("RECTAR"), TextToDate(seed[i].date));
        EXPECT_EQ(r.asText("KARNENO"), seed[i].bookletNo);
        // For a deletion this column holds the prescription number, whereas a saved prescription
        // has its transaction number here.
        EXPECT_EQ(r.asText("ISLEMNO"), seed[i].number);
        EXPECT_EQ(r.asText("HASTAADSOYAD"), Cp(names[i]));
        EXPECT_EQ(r.asText("AKTAR"), "H");
        EXPECT_EQ(r.asText("SIL"), "E");
        // Keeps the index below within the notices that arrived.
        ASSERT_LT(i, notices.size());
        EXPECT_EQ(notices[i],
                  Utf8ToCp1254("Reçete Silindi\r\rHasta Adı : " + seed[i].patientName +
                               "\rReç.Tarihi: " + seed[i].date + "\rİşlem No  : " + seed[i].number));
    }
    EXPECT_TRUE(r.eof());
    // Four deletion pages were loaded, but the repeated one must not announce anything.
    EXPECT_EQ(notices.size(), 3u);
    // Deletions store a header only, without drug lines.
    EXPECT_EQ(Count("RECHAR"), 0);
}

INSTANTIATE_TEST_SUITE_P(DemoSite, DeletionCaptureTest,
                         ::testing::Values(ButtonForm::SameLine, ButtonForm::NextLine),
                         [](const auto& test) { return FormName(test.param); });

}  // namespace
}  // namespace kavlora::demo
