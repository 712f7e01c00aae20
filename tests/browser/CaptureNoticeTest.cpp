// What the browser window reads from a capture notice: the line of the last
// capture in its status bar.
#include <gtest/gtest.h>

#include "CaptureNotice.h"

namespace kavlora {
namespace {

// Feeds sample notice texts to CaptureNotice::Read and compares the line LastCaptureText builds
// from the result with the whole expected status bar text. The drug and finding counts are not
// taken from the text: the test body sets them between the two calls. The rows vary the name
// (present, blank, absent) and the counts, because a part with nothing to show must vanish
// together with its dash or comma.
struct NoticeCase {
    const char* name;
    const char* notice;  ///< UTF-8, "\r" between lines, as the capture writes it
    int drugLines;
    // Seconds are cut, not rounded: 14:32:59 is shown as 14:32.
    QTime at;
    const char* line;
    // Last and defaulted, so that rows without findings can leave it out.
    int findings = 0;
};

void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class CaptureNoticeTest : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(CaptureNoticeTest, LastCaptureLine) {
    const NoticeCase& c = GetParam();
    CaptureNotice notice = CaptureNotice::Read(QString::fromUtf8(c.notice));
    // Assigned after Read, so the row's counts hold whatever Read left in these fields.
    notice.drugLines = c.drugLines;
    notice.findings = c.findings;
    EXPECT_EQ(LastCaptureText(c.at, notice), QString::fromUtf8(c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Notices, CaptureNoticeTest,
    ::testing::Values(
        NoticeCase{"Saved",
                   "Reçete Kaydedildi\r\rHasta Adı : AYŞE IŞIK\rReç.Tarihi: 17.03.2008\rİşlem No  : 123456", 3,
                   QTime(14, 32, 59), "14:32 Reçete Kaydedildi — AYŞE IŞIK, 3 ilaç"},
        NoticeCase{"Deleted",
                   "Reçete Silindi\r\rHasta Adı : İSMAİL ÇAĞRI GÜNEŞ\rReç.Tarihi: 02.01.2024\rİşlem No  : 7", 0,
                   QTime(9, 5), "09:05 Reçete Silindi — İSMAİL ÇAĞRI GÜNEŞ"},
        NoticeCase{"NameEmpty", "Reçete Kaydedildi\r\rHasta Adı : \rİşlem No  : 1", 1, QTime(0, 0),
                   "00:00 Reçete Kaydedildi — 1 ilaç"},
        NoticeCase{"NoNameLine", "Reçete Silindi", 0, QTime(23, 59), "23:59 Reçete Silindi"},
        NoticeCase{"SavedWithFindings", "Reçete Kaydedildi\r\rHasta Adı : AYŞE IŞIK\rİşlem No  : 1", 2,
                   QTime(8, 1), "08:01 Reçete Kaydedildi — AYŞE IŞIK, 2 ilaç, 1 uyarı", 1},
        NoticeCase{"NotStored", "Reçete Aktarılmadı\rHasta Adı : AYŞE IŞIK\rİşlem No  : 1\r\rİlaç bilgileri", 0,
                   QTime(8, 2), "08:02 Reçete Aktarılmadı — AYŞE IŞIK, 3 uyarı", 3},
        NoticeCase{"FindingsWithoutName", "Reçete Kaydedildi\r\rHasta Adı : \rİşlem No  : 1", 0, QTime(8, 3),
                   "08:03 Reçete Kaydedildi — 2 uyarı", 2}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kavlora
