// What the browser window reads from a capture notice: the line of the last
// capture in its status bar.
#include <gtest/gtest.h>

#include "CaptureNotice.h"

namespace kavlora {
namespace {

struct NoticeCase {
    const char* name;
    const char* notice;  ///< UTF-8, "\r" between lines, as the capture writes it
    int drugLines;
    QTime at;
    const char* line;
};

void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class CaptureNoticeTest : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(CaptureNoticeTest, LastCaptureLine) {
    const NoticeCase& c = GetParam();
    CaptureNotice notice = CaptureNotice::Read(QString::fromUtf8(c.notice));
    notice.drugLines = c.drugLines;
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
        NoticeCase{"NoNameLine", "Reçete Silindi", 0, QTime(23, 59), "23:59 Reçete Silindi"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kavlora
