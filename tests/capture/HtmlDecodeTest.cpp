// Reading saved pages: the byte order mark, the server's character set or the
// declared one decide how the bytes become UTF-8 for the serializer, and the
// bytes themselves when nothing is declared.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PageText.h"
#include "TextCodec.h"

namespace kavlora {
namespace {

// One row of the decoding table. Each row runs through a single parameterized test that checks
// both the text and the flag DecodeHtmlBytes returns; the tests after it check the label lookup
// and the way from decoded bytes to page text. The defaults stand for no header charset and no
// guessed charset, so a row spells out only what differs.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string expectedUtf8;
    bool readAsWindows1254 = false;
    std::optional<std::string> headerCharset = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DecodeCase; without it a failure would dump the struct's raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// The result becomes part of the test's name, so row names must be unique and hold only letters,
// digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.name; }

class DecodeHtmlBytesTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeHtmlBytesTest, GivesUtf8) {
    const DecodedHtml decoded = DecodeHtmlBytes(GetParam().bytes, GetParam().headerCharset);
    EXPECT_EQ(decoded.utf8, GetParam().expectedUtf8);
    // The flag marks a guess, not the charset: a page that declares windows-1254 expects false,
    // while an undeclared page that is not valid UTF-8 expects true.
    EXPECT_EQ(decoded.readAsWindows1254, GetParam().readAsWindows1254);
}

// Must be defined before kDecodeCases, which concatenates it during static initialization, in
// order of definition.
const std::string kMeta1254 = "<meta charset=\"windows-1254\">";

// Literals are split after some escapes because a hex escape swallows every hex digit that
// follows: "\xC7" "ETE" written as one would take the E into the escape. In the truncated row, C3
// 87 alone would be a valid Ç, but the final C3 lacks its second byte, so the whole page is read
// as Windows-1254 and the pair becomes Ã‡.
const std::vector<DecodeCase> kDecodeCases = {
    {"NoDeclarationMeansUtf8", "<p>Çay</p>", "<p>Çay</p>"},
    {"MetaCharsetWindows1254", kMeta1254 + "<p>RE\xC7" "ETE \xDD\xDE\xD0\xFD</p>",
     kMeta1254 + "<p>REÇETE İŞĞı</p>"},
    {"HttpEquivIso88599DecodesAsWindows1254",
     "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-9\"></head>\xDD\x80",
     "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-9\"></head>İ€"},
    {"QuotedCharsetInContent", "<meta http-equiv=content-type content=\"text/html;charset = 'windows-1254'\">\xFE",
     "<meta http-equiv=content-type content=\"text/html;charset = 'windows-1254'\">ş"},
    {"DeclaredUtf8", "<meta charset=UTF-8>Ç", "<meta charset=UTF-8>Ç"},
    {"FirstDeclarationWins", kMeta1254 + "<meta charset=utf-8>\xC7", kMeta1254 + "<meta charset=utf-8>Ç"},
    {"MetaWithoutCharsetIsPassedOver", "<meta name=x><meta charset=\"windows-1254\">\xC7",
     "<meta name=x><meta charset=\"windows-1254\">Ç"},
    {"OtherHttpEquivIsPassedOver", "<meta http-equiv=refresh content=\"5; charset=windows-1254\">\xC7",
     "<meta http-equiv=refresh content=\"5; charset=windows-1254\">Ç", true},
    {"Latin1DecodesAsWindows1252", "<meta charset=iso-8859-1>\x80", "<meta charset=iso-8859-1>€"},
    {"OtherLabelsGoToIconv", "<meta charset=koi8-r>\xC1", "<meta charset=koi8-r>а"},
    {"UnknownLabelMeansUtf8", "<meta charset=x-no-such-set>Ç", "<meta charset=x-no-such-set>Ç"},
    {"LabelWithIconvSuffixMeansUtf8", "<meta charset=\"cp1254//IGNORE\">\xC7",
     "<meta charset=\"cp1254//IGNORE\">\xEF\xBF\xBD"},
    {"ByteOrderMarkWinsAndIsRemoved", "\xEF\xBB\xBF" + kMeta1254 + "Ç", kMeta1254 + "Ç"},
    {"MalformedUtf8BecomesReplacementCharacters", "<meta charset=utf-8>a\xFF" "b\xC3",
     "<meta charset=utf-8>a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
    {"UndeclaredAndNotUtf8IsWindows1254", "<p>RE\xC7" "ETE \xDD\xDE\xD0\xFD</p>", "<p>REÇETE İŞĞı</p>", true},
    {"UndeclaredWithATruncatedUtf8EndIsWindows1254", "<p>\xC3\x87" "ay \xC3", "<p>Ã‡ay Ã", true},
    {"HeaderCharsetWinsOverMeta", "<meta charset=utf-8>\xC7", "<meta charset=utf-8>Ç", false, "CP1254"},
    {"HeaderCharsetWinsOverUtf8Bytes", "\xC3\x87", "Ã‡", false, "CP1254"},
    {"ByteOrderMarkWinsOverHeaderCharset", "\xEF\xBB\xBF\xC3\x87", "Ç", false, "CP1254"},
};
INSTANTIATE_TEST_SUITE_P(Charsets, DecodeHtmlBytesTest, ::testing::ValuesIn(kDecodeCases), CaseName);

// An empty optional means the label is refused. The //IGNORE suffix must be refused because iconv
// would take it as an instruction to drop unreadable bytes silently.
TEST(IconvCharsetName, NamesWhatBrowsersOrIconvKnowAndNothingElse) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"windows-1254", "CP1254"}, {"ISO-8859-9", "CP1254"}, {"UTF-8", "UTF-8"},  {"Latin1", "CP1252"},
        {"KOI8-R", "koi8-r"},       {"x-no-such-set", {}},    {"cp1254//IGNORE", {}}, {"", {}},
    };
    for (const auto& [label, iconvName] : cases) EXPECT_EQ(IconvCharsetName(label), iconvName) << label;
}

TEST(SavedPages, Windows1254PageGivesItsMarkerInThePageText) {
    // The conversion gives the page the bytes its meta tag declares; the literal itself is UTF-8.
    const std::string page = Utf8ToCp1254(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1254\"></head>\n"
        "<body><table><tr><td>KAYIT TARİHLİ REÇETE \nLİSTESİ</td></tr></table></body></html>\n");
    const std::string text = SerializePageText(DecodeHtmlBytes(page).utf8).value();
    // The marker spans a line break, and the page text writes \n as \r\n, so a search for the
    // marker must use the latter.
    EXPECT_NE(text.find(Utf8ToCp1254("<TD>KAYIT TARİHLİ REÇETE \r\nLİSTESİ</TD></TR>")), std::string::npos) << text;
}

TEST(SavedPages, Utf8PageGivesTheSameText) {
    const std::string page =
        "<html><head><meta charset=\"utf-8\"></head>\n"
        "<body><table><tr><td>REÇETE İLAÇ BİLGİLERİ</td></tr></table></body></html>\n";
    // TBODY is not in the source: it is added on the way to page text, as HTML parsers do.
    EXPECT_EQ(SerializePageText(DecodeHtmlBytes(page).utf8),
              Utf8ToCp1254("<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TD>REÇETE İLAÇ BİLGİLERİ</TD></TR></TBODY></TABLE>"));
}

}  // namespace
}  // namespace kavlora
