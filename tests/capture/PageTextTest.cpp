// The page-text serializer: one table of small pages per rule, the page shapes
// the readers depend on, and inputs that must not break it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "PageText.h"
#include "TextCodec.h"

namespace kavlora {
namespace {

/// `lines` joined by CR LF, converted from UTF-8 to code page 1254.
std::string PageLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        // Looks at what is already in text, so empty lines at the front add no break. Unlike Join
        // in PageFixtures.h, this puts no break after the last line.
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    return Utf8ToCp1254(text);
}

/// The text split at CR LF.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    // The rest behind the last break is kept even when empty: "a\r\n" gives "a" and an empty line,
    // and an empty text gives one empty line.
    lines.push_back(text.substr(start));
    return lines;
}

/// True when every CR is followed by LF and every LF follows a CR.
bool LineBreaksAreCrLf(const std::string& text) {
    // Both tests are needed: the first catches a lone CR, including one at the very end, the
    // second a lone LF, including one at the very start. An empty text passes.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    }
    return true;
}

struct PageTextCase {
    const char* name;
    // A std::string and not a C string, so that a page can contain NUL characters.
    std::string html;
    std::optional<std::string> expected;  // code page 1254; nothing for a page without page text
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PageTextCase. Without it a failure would show the struct's raw bytes.
void PrintTo(const PageTextCase& c, std::ostream* os) { *os << c.name; }

std::string CaseName(const ::testing::TestParamInfo<PageTextCase>& info) { return info.param.name; }

class SerializePageTextTest : public ::testing::TestWithParam<PageTextCase> {};

TEST_P(SerializePageTextTest, GivesThePageText) {
    // Compares optionals, so a page without page text (nullopt) and a page with an empty one are
    // told apart; the last two cases of kElementCases rely on this.
    EXPECT_EQ(SerializePageText(GetParam().html), GetParam().expected);
}

// An embed gets an end tag although the page has none, unlike the void elements. A link is void in
// the body, but inside svg it is an ordinary element, so its content and its end tag are written.
const std::vector<PageTextCase> kElementCases = {
    {"UpperCaseTagNames", "<b>x</b><span>y</span>", "<B>x</B><SPAN>y</SPAN>"},
    {"UnknownTagKeepsItsName", "<my-Tag a=1>z</my-tag>", "<MY-TAG a=1>z</MY-TAG>"},
    {"VoidElementsHaveNoEndTag", "a<img src=x.gif><input type=text><wbr>b", "a<IMG src=x.gif><INPUT type=text><WBR>b"},
    {"HeadElementsInBodyAreVoid", "x<area><base><link><meta><param>y", "x<AREA><BASE><LINK><META><PARAM>y"},
    {"ColumnIsVoid", "<table><colgroup><col span=2></colgroup></table>",
     "<TABLE>\r\n<COLGROUP><COL span=2></COLGROUP></TABLE>"},
    {"EmptyElementsKeepTheirEndTag", "<span></span><embed>", "<SPAN></SPAN><EMBED></EMBED>"},
    {"SvgElementsAreNeverVoid", "<svg viewBox=\"0 0 1 1\"><link>x</link></svg>",
     "<SVG viewbox=\"0 0 1 1\"><LINK>x</LINK></SVG>"},
    {"OnlyTheBodyIsWritten", "<html><head><title>T</title></head><body>b</body></html><!-- after -->", "b"},
    {"FramesetPageGivesNothing", "<frameset><frame src=x></frameset>", std::nullopt},
    {"EmptyPageGivesNoText", "", ""},
};
// The prefix keeps the tables apart in test names, as in
// Elements/SerializePageTextTest.GivesThePageText/UpperCaseTagNames. A case name therefore has to
// be unique only within its table, and googletest accepts just letters, digits and underscores in
// it.
INSTANTIATE_TEST_SUITE_P(Elements, SerializePageTextTest, ::testing::ValuesIn(kElementCases), CaseName);

// Values are written from their decoded form: an ampersand entity comes out as a bare ampersand,
// while a double quote is escaped again. Letters, digits, '-', '_', '.' and '#' leave a value
// bare; a blank, slash, comma, percent sign or non-ASCII letter brings quotes. The literal with
// \xC7 is split because the a after it would be read as another hex digit.
const std::vector<PageTextCase> kAttributeCases = {
    {"NamesInLowerCaseInPageOrder", "<span ID=a Title=b Class=c>x</span>", "<SPAN id=a title=b class=c>x</SPAN>"},
    {"MixedCaseNames",
     "<table COLSPAN=1 rowspan=2 CellSpacing=3 cellpadding=4 valign=top bgcolor=#ffffff maxlength=5 readonly "
     "tabindex=6 nowrap accesskey=k usemap=#m frameborder=0 marginwidth=1 marginheight=2 datetime=2008-03-17 "
     "ismap noshade></table>",
     "<TABLE colSpan=1 rowSpan=2 cellSpacing=3 cellPadding=4 vAlign=top bgColor=#ffffff maxLength=5 readOnly "
     "tabIndex=6 noWrap accessKey=k useMap=#m frameBorder=0 marginWidth=1 marginHeight=2 dateTime=2008-03-17 "
     "isMap noShade></TABLE>"},
    {"SimpleValuesAreBare", "<span title=\"8699514010018\" class=\"print-data_1.x\" id=\"#a\">x</span>",
     "<SPAN title=8699514010018 class=print-data_1.x id=#a>x</SPAN>"},
    {"OtherValuesAreQuoted", "<span title=\"two words\" class=\"a/b\" lang=\"tr,en\" style=\"width:100%\">x</span>",
     "<SPAN title=\"two words\" class=\"a/b\" lang=\"tr,en\" style=\"width:100%\">x</SPAN>"},
    {"QuoteInValueIsEscaped", "<span title='say \"hi\"'>x</span>", "<SPAN title=\"say &quot;hi&quot;\">x</SPAN>"},
    {"AmpersandInValueStaysAsItIs", "<a href=\"list?a=1&amp;b=2\">x</a>", "<A href=\"list?a=1&b=2\">x</A>"},
    {"EmptyValueGivesTheNameAlone", "<span title=\"\" class=>x</span>", "<SPAN title class>x</SPAN>"},
    {"NonAsciiValueIsQuoted", "<span title=\"Çay\">x</span>",
     "<SPAN title=\"\xC7"
     "ay\">x</SPAN>"},
    {"LineBreakInValueIsCrLf", "<span title=\"a\nb\">x</span>", "<SPAN title=\"a\r\nb\">x</SPAN>"},
};
INSTANTIATE_TEST_SUITE_P(Attributes, SerializePageTextTest, ::testing::ValuesIn(kAttributeCases), CaseName);

// A block start tag begins a new line unless the text is empty or already at a line start; end
// tags get no break and so pile up behind the last cell. In BreakBeforeBlockGivesNoEmptyLine the
// br writes CR LF, and the div, finding itself at a line start, adds no second one. The parser
// supplies a tbody where the page has none.
const std::vector<PageTextCase> kLineBreakCases = {
    {"BeforeBlockStartTagsNotAtTheStart", "<div>a</div><p>b</p>", "<DIV>a</DIV>\r\n<P>b</P>"},
    {"NoneBeforeInlineTags", "a<b>b</b><span>c</span>", "a<B>b</B><SPAN>c</SPAN>"},
    {"TableParts",
     "<table><caption>c</caption><colgroup><col></colgroup><thead><tr><th>h</th></tr></thead>"
     "<tbody><tr><td>d</td></tr></tbody><tfoot><tr><td>f</td></tr></tfoot></table>",
     "<TABLE>\r\n<CAPTION>c</CAPTION>\r\n<COLGROUP><COL></COLGROUP>\r\n<THEAD>\r\n<TR>\r\n<TH>h</TH></TR></THEAD>"
     "\r\n<TBODY>\r\n<TR>\r\n<TD>d</TD></TR></TBODY>\r\n<TFOOT>\r\n<TR>\r\n<TD>f</TD></TR></TFOOT></TABLE>"},
    {"RowEndsWithItsLastCell", "<table><tr><td>a</td><td>b</td></tr></table>",
     "<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TD>a</TD>\r\n<TD>b</TD></TR></TBODY></TABLE>"},
    {"HorizontalRule", "a<hr>b", "a\r\n<HR>b"},
    {"SelectAndOptions", "<select><option>1</option><option>2</option></select>",
     "<SELECT>\r\n<OPTION>1</OPTION>\r\n<OPTION>2</OPTION></SELECT>"},
    {"Script", "a<script>if (a < b) x();</script>", "a\r\n<SCRIPT>if (a < b) x();</SCRIPT>"},
    {"AfterBreak", "a<br>b", "a<BR>\r\nb"},
    {"AfterBreakAtTheStart", "<br>a", "<BR>\r\na"},
    {"BreakBeforeBlockGivesNoEmptyLine", "a<br><div>b</div>", "a<BR>\r\n<DIV>b</DIV>"},
    {"SourceLineBreakAfterBreakIsDropped", "a<br>\n  b<br>\n<b>c</b>", "a<BR>\r\nb<BR>\r\n<B>c</B>"},
    {"BlankAfterBreakStays", "a<br> <b>x</b>", "a<BR>\r\n <B>x</B>"},
};
INSTANTIATE_TEST_SUITE_P(LineBreaks, SerializePageTextTest, ::testing::ValuesIn(kLineBreakCases), CaseName);

// Whitespace is kept or dropped by its neighbours and by whether it holds a line break. At the
// edge of an element, "x  \n" becomes "x" while "x " keeps its blank. Whitespace alone disappears
// between blocks but shrinks to one blank between inline elements. Raw elements keep theirs,
// except for one line break right after a pre or textarea start tag, which HTML parsing drops; a
// script keeps even that.
const std::vector<PageTextCase> kTextCases = {
    {"WhitespaceNextToBlockIsDropped", "<div>a</div>   <div>b</div>", "<DIV>a</DIV>\r\n<DIV>b</DIV>"},
    {"WhitespaceAtEdgesOfBlockIsDropped", "<div> <b>x</b> </div>", "<DIV><B>x</B></DIV>"},
    {"WhitespaceBetweenInlineContentIsOneBlank", "<b>a</b> \n\t <i>b</i>", "<B>a</B> <I>b</I>"},
    {"WhitespaceWithLineBreakAtEdgesOfInlineIsDropped", "<span>\n<b>x</b>\n</span>", "<SPAN><B>x</B></SPAN>"},
    {"BlankAtEdgesOfInlineStays", "<span> <b>x</b> </span>", "<SPAN> <B>x</B> </SPAN>"},
    {"LeadingLineBreakDroppedAtStartOfContent", "<span>\n   x</span>", "<SPAN>x</SPAN>"},
    {"LeadingLineBreakDroppedAfterBlock", "<div>a</div>\n  text", "<DIV>a</DIV>text"},
    {"LeadingBlanksWithoutLineBreakStay", "<div>a</div>  text", "<DIV>a</DIV>  text"},
    {"LeadingLineBreakBetweenInlineContentStays", "<b>a</b>\n b", "<B>a</B>\r\n b"},
    {"TrailingLineBreakDroppedAtEndOfContent", "<span>x  \n</span>", "<SPAN>x</SPAN>"},
    {"TrailingLineBreakDroppedBeforeBlock", "text \n<div>a</div>", "text\r\n<DIV>a</DIV>"},
    {"TrailingBlankWithoutLineBreakStays", "<span>x </span>", "<SPAN>x </SPAN>"},
    {"InnerLineBreaksAreCrLf", "<span>a \n  b</span>", "<SPAN>a \r\n  b</SPAN>"},
    {"EveryKindOfLineBreakIsCrLf", "<span>a\r\nb\rc&#13;d</span>", "<SPAN>a\r\nb\r\nc\r\nd</SPAN>"},
    {"Entities", "<span>a &amp; b &lt;c&gt; d&nbsp;e \"q\"</span>", "<SPAN>a &amp; b &lt;c&gt; d&nbsp;e \"q\"</SPAN>"},
    {"NoBreakSpaceCharacter", "<span>a\xC2\xA0"
                              "b</span>",
     "<SPAN>a&nbsp;b</SPAN>"},
    {"Comments", "a<!-- note \n x -->b", "a<!-- note \r\n x -->b"},
    {"CommentsDoNotSeparateTextFromItsCell", "<table><tr><td>\n<!-- c -->\n12</td></tr></table>",
     "<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TD><!-- c -->12</TD></TR></TBODY></TABLE>"},
    {"PreIsRaw", "<pre>\n  a  \n\n b &lt; </pre>", "<PRE>  a  \r\n\r\n b < </PRE>"},
    {"ElementsInPreHoldRawText", "<pre><b> x </b>\n</pre>", "<PRE><B> x </B>\r\n</PRE>"},
    {"TextareaIsRaw", "<textarea>\n x &amp; y\n</textarea>", "<TEXTAREA> x & y\r\n</TEXTAREA>"},
    {"StyleIsRaw", "x<style>p > a { }\n</style>", "x<STYLE>p > a { }\r\n</STYLE>"},
    {"ScriptIsRaw", "x<script>\n if (a < b && c) {}\n</script>",
     "x\r\n<SCRIPT>\r\n if (a < b && c) {}\r\n</SCRIPT>"},
};
INSTANTIATE_TEST_SUITE_P(Text, SerializePageTextTest, ::testing::ValuesIn(kTextCases), CaseName);

// A character with no place in the code page gives one question mark, whatever its length in
// UTF-8: the emoji takes four bytes and still gives one.
const std::vector<PageTextCase> kConversionCases = {
    {"TurkishLetters", "<span>ÇĞİÖŞÜ çğıöşü €</span>",
     "<SPAN>\xC7\xD0\xDD\xD6\xDE\xDC \xE7\xF0\xFD\xF6\xFE\xFC \x80</SPAN>"},
    {"MissingCharactersBecomeQuestionMarks", "<span>✓ 中 😀</span>", "<SPAN>? ? ?</SPAN>"},
};
INSTANTIATE_TEST_SUITE_P(Conversion, SerializePageTextTest, ::testing::ValuesIn(kConversionCases), CaseName);

// The expected texts show the parser's repairs: an unclosed cell ends where the next begins, the
// italic element is reopened after the bold one closes, and a stray paragraph end tag creates an
// empty paragraph. NUL vanishes from text but turns into a question mark in an attribute value, as
// each malformed UTF-8 byte does in text.
const std::vector<PageTextCase> kMalformedCases = {
    {"UnclosedCells", "<table><tr><td>a<td>b<div>c",
     "<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TD>a</TD>\r\n<TD>b\r\n<DIV>c</DIV></TD></TR></TBODY></TABLE>"},
    {"MisnestedInline", "<b><i>x</b>y</i>", "<B><I>x</I></B><I>y</I>"},
    {"StrayEndTags", "</td></table>x</p>", "x\r\n<P></P>"},
    {"TagCutOffByTheEnd", "a<div class=\"a", "a"},
    {"CommentCutOffByTheEnd", "a<!-- x", "a<!-- x-->"},
    {"NulCharacters", std::string("a\0b<span t=\"x\0y\">c</span>", 24), "ab<SPAN t=\"x?y\">c</SPAN>"},
    {"MalformedUtf8", "<span>a\xFF"
                      "b\xC3</span>",
     "<SPAN>a?b?</SPAN>"},
};
INSTANTIATE_TEST_SUITE_P(Malformed, SerializePageTextTest, ::testing::ValuesIn(kMalformedCases), CaseName);

TEST(PageTextBlockTags, EachStartsALine) {
    // The content ends with an element: gumbo 0.10.1 moves text that directly
    // precedes </form> out of the form.
    for (std::string tag : {"address", "blockquote", "center", "dir", "div", "dl", "dt", "dd", "fieldset", "form",
                            "h1", "h2", "h3", "h4", "h5", "h6", "li", "menu", "ol", "ul", "p", "pre", "noscript"}) {
        SCOPED_TRACE(tag);
        std::string upper = tag;
        std::ranges::transform(upper, upper.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
        // The leading a matters: at the very start of the text no break is written, so a tag not
        // treated as a block would pass unnoticed.
        EXPECT_EQ(SerializePageText("a<" + tag + "><b>b</b></" + tag + ">"),
                  "a\r\n<" + upper + "><B>b</B></" + upper + ">");
    }
}

// The two pages differ only in the whitespace at the edges of the cell's text, which holds line
// breaks and is dropped. The break inside the text stays, as CR LF with the blank before it, so
// both give the same text.
TEST(PageTextServerPages, CellWrittenOnTwoLinesGivesTheListMarker) {
    // Converted too, because find compares bytes: the Turkish letters take one byte each in the
    // page text but two in UTF-8.
    const std::string marker = Utf8ToCp1254("KAYIT TARİHLİ REÇETE \r\nLİSTESİ");
    const std::string expected = PageLines(
        {"<TABLE>", "<TBODY>", "<TR>", "<TD class=baslik>KAYIT TARİHLİ REÇETE ", "LİSTESİ</TD></TR></TBODY></TABLE>"});
    for (const char* html : {"<table>\n  <tr>\n    <td class=\"baslik\">KAYIT TARİHLİ REÇETE \nLİSTESİ</td>\n"
                             "  </tr>\n</table>\n",
                             "<table>\n  <tr>\n    <td class=\"baslik\">\n      KAYIT TARİHLİ REÇETE \nLİSTESİ\n"
                             "    </td>\n  </tr>\n</table>\n"}) {
        SCOPED_TRACE(html);
        const std::string text = SerializePageText(html).value();
        EXPECT_EQ(text, expected);
        EXPECT_NE(text.find(marker), std::string::npos);
    }
}

TEST(PageTextServerPages, IndentedCellGivesOneLine) {
    // The indentation between tags holds line breaks and lies next to blocks, so it goes. The
    // blank after Recete Tarihi has no line break and must stay; SavedPageText writes the heading
    // with the same blank.
    const std::string html =
        "<table>\n"
        "  <tr>\n"
        "    <td class=\"printHeading\">Recete Tarihi </td>\n"
        "  </tr>\n"
        "  <tr>\n"
        "    <td class=\"printData\">17.03.2008</td>\n"
        "  </tr>\n"
        "</table>\n";
    EXPECT_EQ(SerializePageText(html),
              PageLines({"<TABLE>", "<TBODY>", "<TR>", "<TD class=printHeading>Recete Tarihi </TD></TR>", "<TR>",
                         "<TD class=printData>17.03.2008</TD></TR></TBODY></TABLE>"}));
}

TEST(PageTextServerPages, ServerWrittenPageGivesOneCellPerLine) {
    // The html delimiter is needed because the print link contains a closing parenthesis followed
    // by a double quote, which would end a plain raw string. The blank ending the DEĞİŞİKLİKLERİ
    // line is part of the expected text.
    const std::string html = R"html(<!DOCTYPE html>
<html lang="tr">
<head>
  <meta charset="utf-8">
  <title>Reçete</title>
  <style>
    td.printData { font-weight: bold; }
  </style>
</head>
<body>
  <table class="baslik" width="100%">
    <tr>
      <td align="center">REÇETE DEĞİŞİKLİKLERİ 
KAYDEDİLDİ.</td>
    </tr>
  </table>
  <table cellspacing="0" cellpadding="2" border="1">
    <tr>
      <td class="printHeading">Recete Tarihi </td>
      <td class="printHeading">Islem Tarihi - No </td>
    </tr>
    <tr>
      <td class="printData">17.03.2008</td>
      <td class="printHeading">17.03.2008 10:42 / 123456</td>
    </tr>
  </table>
  <table>
    <tr>
      <td>
        <table id="ilaclar">
          <tr>
            <td align="left">Ilac Adi</td>
            <td align="right">Katki Payi </td>
          </tr>
          <tr>
            <td title="8699514010018" align="left">PAROL 500 MG 20 TABLET</td>
            <td>2,50</td>
          </tr>
        </table>
      </td>
    </tr>
    <tr>
      <td align="middle">TOPLAMLAR</td>
      <td>2,50</td>
    </tr>
  </table>
  <!-- yazdırma -->
  <p>Yazdır: <a href="javascript:window.print()">tıklayın</a></p>
</body>
</html>
)html";
    // The inner table's end tags share a line with those of the outer cell and row, the shape
    // SavedPageText gives its last drug row. The comment is no block, so it stays behind the
    // table's end tag, and the paragraph after it begins the next line.
    EXPECT_EQ(SerializePageText(html),
              PageLines({
                  "<TABLE class=baslik width=\"100%\">",
                  "<TBODY>",
                  "<TR>",
                  "<TD align=center>REÇETE DEĞİŞİKLİKLERİ ",
                  "KAYDEDİLDİ.</TD></TR></TBODY></TABLE>",
                  "<TABLE cellSpacing=0 cellPadding=2 border=1>",
                  "<TBODY>",
                  "<TR>",
                  "<TD class=printHeading>Recete Tarihi </TD>",
                  "<TD class=printHeading>Islem Tarihi - No </TD></TR>",
                  "<TR>",
                  "<TD class=printData>17.03.2008</TD>",
                  "<TD class=printHeading>17.03.2008 10:42 / 123456</TD></TR></TBODY></TABLE>",
                  "<TABLE>",
                  "<TBODY>",
                  "<TR>",
                  "<TD>",
                  "<TABLE id=ilaclar>",
                  "<TBODY>",
                  "<TR>",
                  "<TD align=left>Ilac Adi</TD>",
                  "<TD align=right>Katki Payi </TD></TR>",
                  "<TR>",
                  "<TD title=8699514010018 align=left>PAROL 500 MG 20 TABLET</TD>",
                  "<TD>2,50</TD></TR></TBODY></TABLE></TD></TR>",
                  "<TR>",
                  "<TD align=middle>TOPLAMLAR</TD>",
                  "<TD>2,50</TD></TR></TBODY></TABLE><!-- yazdırma -->",
                  "<P>Yazdır: <A href=\"javascript:window.print()\">tıklayın</A></P>",
              }));
}

TEST(PageTextRobustness, DeepNestingNeedsNoDeepStack) {
    // A million levels: far more than a walk by recursion survives on a default stack.
    constexpr int kDepth = 1'000'000;
    std::string html;
    // The page has no end tags: the parser closes the open elements at the end, so the text has
    // one end tag for each of the million start tags.
    for (int i = 0; i < kDepth; ++i) html += "<span>";
    html += "x";
    std::string expected;
    for (int i = 0; i < kDepth; ++i) expected += "<SPAN>";
    expected += "x";
    for (int i = 0; i < kDepth; ++i) expected += "</SPAN>";
    EXPECT_EQ(SerializePageText(html), expected);
}

TEST(PageTextRobustness, DeeplyNestedUnclosedTables) {
    constexpr int kDepth = 20'000;
    std::string html;
    // Each pass opens four levels, since the parser adds a tbody, so 20,000 passes nest 80,000
    // elements.
    for (int i = 0; i < kDepth; ++i) html += "<table><tr><td>";
    html += "x";
    std::string expected = "<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TD>";
    // Starts at 1 because the first table stands at the start of the text and gets no line break
    // before it; the other 19,999 do.
    for (int i = 1; i < kDepth; ++i) expected += "\r\n<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TD>";
    expected += "x";
    for (int i = 0; i < kDepth; ++i) expected += "</TD></TR></TBODY></TABLE>";
    EXPECT_EQ(SerializePageText(html), expected);
}

TEST(PageTextRobustness, RandomBytesGiveCrLfText) {
    // Fixed seeds make a failure repeatable: the C++ standard fixes the number sequence of
    // mt19937.
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::string bytes(64 * 1024, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        const std::string text = SerializePageText(DecodeHtmlBytes(bytes).utf8).value();
        EXPECT_FALSE(text.empty());
        EXPECT_TRUE(LineBreaksAreCrLf(text));
        // The same bytes without decoding, where malformed UTF-8 is all but certain, must keep the
        // line break rule as well.
        EXPECT_TRUE(LineBreaksAreCrLf(SerializePageText(bytes).value()));
    }
}

TEST(PageTextRobustness, TagSoupKeepsEveryCellAtALineStart) {
    // The pieces are meant to clash: end tags without starts, raw elements, open comments, single
    // quotes. The entity for character 13 puts in a CR that is not normalised like a line break in
    // the source. NUL is built by length because the literal "\0" would convert to an empty
    // string.
    const std::vector<std::string> pieces = {
        "<table>", "</table>", "<tr>", "</tr>", "<td class=\"a b\">", "</td>", "<th>", "<tbody>", "<div>",
        "</div>", "<p>", "<br>", "<b>", "</b>", "<i>", "<pre>", "</pre>", "<textarea>", "</textarea>",
        "<select>", "<option>", "<!--", "-->", "<script>", "</script>", "<form>", "&amp;", "&nbsp;", "&#13;", "\n",
        "\r\n", " ", "\t", "ÇİĞ", "text", "\"", "'", "<", ">", "=", "\xFF", std::string(1, '\0')};
    std::mt19937 random(42);
    for (int page = 0; page < 200; ++page) {
        std::string html;
        for (int i = 0; i < 300; ++i) html += pieces[random() % pieces.size()];
        const std::string text = SerializePageText(html).value();
        SCOPED_TRACE(html);
        // ASSERT stops at the first bad page, so one fault does not print the long page source
        // again and again.
        ASSERT_TRUE(LineBreaksAreCrLf(text));
        for (const std::string& line : SplitLines(text)) {
            for (std::string_view tag : {"<TD", "<TR", "<TABLE"}) {
                // The search starts at the second character, so a tag at the line start passes and
                // a later one fails. The pieces spell tags in lower case, so markup kept raw in a
                // comment or script cannot match.
                ASSERT_TRUE(line.find(tag, 1) == std::string::npos) << "line: " << line;
            }
        }
    }
}

}  // namespace
}  // namespace kavlora
