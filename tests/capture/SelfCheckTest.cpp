// The self-check of saved pages: what it finds on real pages handled by a real
// PageCapture on a real database, and that what is stored stays as it was.
#include <gtest/gtest.h>

#include "Conversions.h"
#include "PageCapture.h"
#include "PageFixtures.h"
#include "StoreFixture.h"

using namespace kavlora;
using namespace kavlora::testing;

namespace {

// At 64 characters this is long enough to show whether a finding shortens the drug name; the case
// that uses it expects the name whole.
const std::string kLongName = "COK UZUN ADLI BIR ILAC 500 MG 30 FILM TABLET KUTU ICINDE BLISTER";

// The case table fills these members by position, so their order matters. A null change leaves the
// page as ThreeDrugs built it, and with drugPageBefore false onDrugPage is not used. As change is
// a plain function pointer, its lambdas cannot capture; they may only use their argument and names
// at namespace scope.
struct SelfCheckCase {
    const char* name;
    bool drugPageBefore = true;
    std::vector<std::string> onDrugPage = {"PAROL 500 MG", "AUGMENTIN BID", "ENJEKTOR 5 CC"};
    void (*change)(SavedPage&) = nullptr;
    std::vector<std::string> findings;  ///< UTF-8
    int linesStored = 3;
};

// The amounts add up to the total, 7,00 + 20,00 + 2,50 = 29,50, so the unchanged page gives no
// finding. Changing a row's amount here means changing the total as well, or every case gains a
// finding about it.
SavedPage ThreeDrugs() {
    SavedPage page;
    page.drugs = {{"PAROL 500 MG", "2", "3 X 1", "3,50", "7,00", "20"},
                  {"AUGMENTIN BID", "1", "2 X 1", "20,00", "20,00", "10"},
                  {"ENJEKTOR 5 CC", "10", "1", "0,25", "2,50", "0"}};
    page.totals[0] = "29,50";
    return page;
}

// This and kLongName have to be defined above kCases, which copies them while it is being
// initialised; within one source file that happens in the order of definition.
const std::string kNoBarcode = "İlaç aktarılmadı, ilaç bilgileri sayfasında barkodu yok: ";

// A dropped drug still counts towards the total: with AUGMENTIN BID missing from the drug page the
// amounts shown still make 29,50, so no total finding is expected. The long-named drug costs 0,00
// for the same reason, to keep its case to one finding. A difference of 0,01 is already reported.
// Unreadable header values are reported while all three lines are stored; only when no drug gets a
// barcode is nothing stored, and the last finding then tells a drug page never opened from one
// that lists none of the drugs.
const SelfCheckCase kCases[] = {
    {"AllWell", true, {"PAROL 500 MG", "AUGMENTIN BID", "ENJEKTOR 5 CC"}, nullptr, {}, 3},
    {"OneDrugDropped", true, {"PAROL 500 MG", "ENJEKTOR 5 CC"}, nullptr, {kNoBarcode + "AUGMENTIN BID"}, 2},
    {"LongNameDroppedWhole", true, {"PAROL 500 MG", "AUGMENTIN BID", "ENJEKTOR 5 CC"},
     [](SavedPage& p) { p.drugs.push_back({kLongName, "1", "1 X 1", "0,00", "0,00", "20"}); },
     {kNoBarcode + kLongName}, 3},
    {"AllDroppedNoDrugPage", false, {}, nullptr,
     {kNoBarcode + "PAROL 500 MG", kNoBarcode + "AUGMENTIN BID", kNoBarcode + "ENJEKTOR 5 CC",
      "Reçete aktarılmadı: kaydedilmeden önce ilaç bilgileri sayfası açılmadı."},
     0},
    {"AllDroppedWithDrugPage", true, {"ASPIRIN 100 MG"}, nullptr,
     {kNoBarcode + "PAROL 500 MG", kNoBarcode + "AUGMENTIN BID", kNoBarcode + "ENJEKTOR 5 CC",
      "Reçete aktarılmadı: ilaçlarının hiçbiri ilaç bilgileri sayfasında yok."},
     0},
    {"TotalOffByACent", true, {"PAROL 500 MG", "AUGMENTIN BID", "ENJEKTOR 5 CC"},
     [](SavedPage& p) { p.totals[0] = "29,51"; },
     {"Genel toplam (29,51) ilaç tutarlarının toplamını (29,50) tutmuyor."}, 3},
    {"TotalOffByMore", true, {"PAROL 500 MG", "AUGMENTIN BID", "ENJEKTOR 5 CC"},
     [](SavedPage& p) { p.totals[0] = "1.234,56"; },
     {"Genel toplam (1.234,56) ilaç tutarlarının toplamını (29,50) tutmuyor."}, 3},
    {"TotalMissing", true, {"PAROL 500 MG", "AUGMENTIN BID", "ENJEKTOR 5 CC"},
     [](SavedPage& p) { p.totals[0] = ""; },
     {"Genel toplam (okunamadı) ilaç tutarlarının toplamını (29,50) tutmuyor."}, 3},
    {"PrescriptionDateUnreadable", true, {"PAROL 500 MG", "AUGMENTIN BID", "ENJEKTOR 5 CC"},
     [](SavedPage& p) { p.date = "belirsiz"; }, {"Reçete tarihi okunamadı."}, 3},
    {"TransactionMissing", true, {"PAROL 500 MG", "AUGMENTIN BID", "ENJEKTOR 5 CC"},
     [](SavedPage& p) { p.transaction = ""; }, {"İşlem tarihi okunamadı.", "İşlem no okunamadı."}, 3},
    {"TransactionDateUnreadable", true, {"PAROL 500 MG", "AUGMENTIN BID", "ENJEKTOR 5 CC"},
     [](SavedPage& p) { p.transaction = "??.03.2008-987654"; }, {"İşlem tarihi okunamadı."}, 3},
    {"TransactionNumberMissing", true, {"PAROL 500 MG", "AUGMENTIN BID", "ENJEKTOR 5 CC"},
     [](SavedPage& p) { p.transaction = "18.03.2008-"; }, {"İşlem no okunamadı."}, 3},
    {"PatientNameMissing", true, {"PAROL 500 MG", "AUGMENTIN BID", "ENJEKTOR 5 CC"},
     [](SavedPage& p) { p.patient = ""; }, {"Hasta adı okunamadı."}, 3},
};

std::string DrugPageOf(const std::vector<std::string>& names) {
    std::vector<Drug> drugs;
    // The number goes up by one for each name, so no two drugs share a barcode. Its 13 digits do
    // not fit a 32-bit integer, hence long long.
    long long barcode = 8699514010018;
    for (const auto& name : names) drugs.push_back({std::to_string(barcode++), name});
    return DrugPageText(drugs);
}

struct Notice {
    std::string text, findings;
};

// Runs each case on a fresh database fixture with one capture, and keeps what the capture reports
// through its callback. The prescription kind passed to the callback is not recorded, so these
// tests say nothing about it.
class SelfCheckTest : public StoreFixture, public ::testing::WithParamInterface<SelfCheckCase> {
protected:
    std::unique_ptr<PageCapture> capture;
    std::vector<Notice> notices;

    void SetUp() override {
        // The base fixture has to be set up before its db and *generator are handed to the
        // capture.
        StoreFixture::SetUp();
        capture = std::make_unique<PageCapture>(
            db, *generator, [this](PrescriptionKind, const std::string& text, const std::string& findings) {
                notices.push_back({text, findings});
            });
    }
    // Puts a carriage return between lines and none after the last, the form in which the callback
    // receives the findings: two lines "a" and "b" give "a\rb", and no lines give empty text.
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines) text += (text.empty() ? "" : "\r") + line;
        return text;
    }
};

TEST_P(SelfCheckTest, FindsWhatThePageShowedAndTheStoreDidNotGet) {
    const SelfCheckCase& c = GetParam();
    SavedPage page = ThreeDrugs();
    if (c.change) c.change(page);
    // The drug page has to come before the saved page, because the barcodes for the saved page's
    // drugs are taken from it.
    if (c.drugPageBefore) capture->ProcessCompletedPage(DrugPageOf(c.onDrugPage));
    capture->ProcessCompletedPage(SavedPageText(page));

    std::vector<std::string> expected;
    // The expected texts are written in UTF-8, while the capture reports in the program's code
    // page, so each is converted before comparing.
    for (const auto& line : c.findings) expected.push_back(Cp(line.c_str()));
    EXPECT_EQ(capture->findings().Lines(), expected);
    EXPECT_EQ(capture->findings().empty(), expected.empty());
    // What is stored stays as the barcode rule has it.
    EXPECT_EQ(Count("RECETE"), c.linesStored > 0 ? 1 : 0);
    EXPECT_EQ(Count("RECHAR"), c.linesStored);
    // Exactly one notice comes per saved page, also when nothing was found (its findings text is
    // then empty) and when nothing was stored.
    ASSERT_EQ(notices.size(), 1u);
    // With nothing stored, the advice on what to do follows the findings after one more carriage
    // return. It is not part of findings().Lines(), which is why it is added here only.
    EXPECT_EQ(notices[0].findings, c.linesStored > 0 ? Joined(expected) : Joined(expected) + "\r" + kNothingStoredAdvice);
    const std::string heading = c.linesStored > 0 ? "Reçete Kaydedildi" : "Reçete Aktarılmadı";
    EXPECT_TRUE(notices[0].text.starts_with(Cp(heading.c_str()))) << notices[0].text;
}

// The case name becomes part of the test name. GoogleTest accepts only letters, digits and
// underscores there and wants each name once, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(Pages, SelfCheckTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Gives the TEST_F tests the same setup and helpers under a suite of their own. They run without a
// parameter, so GetParam must not be called in them.
class SelfCheckAgainTest : public SelfCheckTest {};

TEST_F(SelfCheckAgainTest, NothingStoredNoticeNamesThePrescriptionAndWhatToDo) {
    SavedPage page = ThreeDrugs();
    // No drug page is handed in, so no drug gets a barcode and nothing is stored. The notice still
    // names the patient and the transaction number, both read from the saved page.
    capture->ProcessCompletedPage(SavedPageText(page));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, Cp("Reçete Aktarılmadı\rHasta Adı : Ali Işık\rİşlem No  : 987654"));
    EXPECT_TRUE(notices[0].findings.ends_with(
        Cp("\rYapılacak: ilaç bilgileri sayfasını açın ve reçetenin değişikliklerini yeniden kaydedin.")));
}

TEST_F(SelfCheckAgainTest, TheSameSavedPageCompletingTwiceFindsNothing) {
    SavedPage page = ThreeDrugs();
    capture->ProcessCompletedPage(DrugPageOf({"PAROL 500 MG", "AUGMENTIN BID", "ENJEKTOR 5 CC"}));
    const std::string saved = SavedPageText(page);
    capture->ProcessCompletedPage(saved);
    // The repeat is recognised as the page just handled: it brings no finding about a missing drug
    // page, no second notice and no second RECETE row.
    capture->ProcessCompletedPage(saved);
    EXPECT_TRUE(capture->findings().empty()) << capture->findings().Lines().front();
    capture->ProcessCompletedPage(std::nullopt);  // unreadable: the same page again
    EXPECT_TRUE(capture->findings().empty());
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(Count("RECETE"), 1);

    // Another prescription saved without its drug page is not the same one.
    page.transaction = "18.03.2008-987655";
    // Only the last digit of the transaction number differs, 987655 after 987654, and that makes
    // it another prescription. The drug page used for the first one does not serve it, so nothing
    // is stored and a second notice comes.
    capture->ProcessCompletedPage(SavedPageText(page));
    EXPECT_EQ(capture->findings().nothingStored, CaptureFindings::NothingStored::NoDrugPage);
    EXPECT_EQ(notices.size(), 2u);
}

}  // namespace
