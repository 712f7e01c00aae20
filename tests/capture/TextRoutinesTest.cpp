/*
 * Fixes the exact behaviour of the small text and table routines at their edges: empty input,
 * missing markers, length limits and positions past the end. Rules that depend on one input alone
 * are checked from case tables. LineBuffer, block copying and MemTable are also driven through
 * sequences of calls on one object, where each check relies on the state the calls before it left,
 * so those steps cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include "LineBuffer.h"
#include "MemTable.h"
#include "TextRoutines.h"

using namespace kavlora;

namespace {

LineBuffer Lines(const std::string& text) {
    LineBuffer buffer;
    buffer.setText(text);
    return buffer;
}

// CR, LF and CR LF each end a line, and text() writes CR LF after every line, the last included.
// So "a" comes back as "a\r\n", while a closing line break in the input does not add an empty
// line: "a\r\n" still counts 1.
TEST(LineBuffer, LineRulesTheReadersDependOn) {
    struct Case {
        const char* text;
        std::size_t count;
        const char* joined;
    } cases[] = {
        {"", 0, ""},
        {"a", 1, "a\r\n"},
        {"a\r\n", 1, "a\r\n"},
        {"a\r\n\r\n", 2, "a\r\n\r\n"},
        {"a\rb\nc\r\nd", 4, "a\r\nb\r\nc\r\nd\r\n"},
        {"\n\n", 2, "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        const LineBuffer buffer = Lines(c.text);
        EXPECT_EQ(buffer.count(), c.count) << c.text;
        EXPECT_EQ(buffer.text(), c.joined) << c.text;
    }
    LineBuffer buffer = Lines("zero\r\none\r\ntwo");
    EXPECT_EQ(buffer.line(1), "one");
    // Asking for a line past the end gives empty text instead of an error.
    EXPECT_EQ(buffer.line(7), "");
    // Positions count through the joined text: "zero" takes 0 to 3 and its line break 4 and 5, so
    // "one" starts at 6.
    EXPECT_EQ(buffer.lineOfPosition(0), 0u);
    EXPECT_EQ(buffer.lineOfPosition(5), 0u);  // the CR of line 0
    EXPECT_EQ(buffer.lineOfPosition(6), 1u);  // CR LF counts as two characters
    EXPECT_EQ(buffer.scanStart("two"), 2u);
    // Text that is not found also gives 0, so the result alone does not tell it from a match on
    // the first line.
    EXPECT_EQ(buffer.scanStart("none"), 0u);
    DropFirstLines(buffer, 2);
    EXPECT_EQ(buffer.text(), "two\r\n");
    // Dropping more lines than there are empties the buffer, and dropping from an empty one
    // changes nothing.
    DropFirstLines(buffer, 5);
    EXPECT_EQ(buffer.count(), 0u);
    DropFirstLines(buffer, 1);
    EXPECT_EQ(buffer.count(), 0u);
}

// A missing start marker gives empty text, but an empty or missing end marker takes the rest of
// the line. A maxLength of 0 means no limit. With 4, "  abcdef" is first cut to "  ab" and then
// trimmed to "ab". Trimming also removes control characters such as tab, and entities like &amp;
// stay undecoded.
TEST(CellText, CutsOneCellOutOfALine) {
    struct Case {
        const char* line;
        const char* start;
        const char* end;
        int maxLength;
        const char* expected;
    } cases[] = {
        {"<TD align=left> PAROL 500 MG </TD>", "<TD align=left>", "</TD>", 0, "PAROL 500 MG"},
        {"<TD align=left> PAROL 500 MG </TD>", "<TD>", "</TD>", 0, ""},
        {"<TD>12,50</TD></TR>", "<TD>", "", 0, "12,50</TD></TR>"},
        {"<TD>12,50", "<TD>", "</TD>", 0, "12,50"},
        {"<TD>  abcdef</TD>", "<TD>", "</TD>", 4, "ab"},  // cut before trimming
        {"<TD>a&amp;b</TD>", "<TD>", "</TD>", 0, "a&amp;b"},
        {"x<TD>\t1\x01</TD><TD>2</TD>", "<TD>", "</TD>", 0, "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellText(c.line, c.start, c.end, c.maxLength), c.expected) << c.line;
    }
    EXPECT_TRUE(PageContains("b", "abc"));
    // The text looked for comes first; an empty one counts as not contained, and case matters.
    EXPECT_FALSE(PageContains("", "abc"));
    EXPECT_FALSE(PageContains("B", "abc"));
}

TEST(HeadingValue, TakesTheValueLinesBelowAHeadingLine) {
    const LineBuffer page = Lines(
        "<P>see <TD class=printHeading>Recete Tarihi </TD> inside a line</P>\r\n"
        "<TD class=printHeading>Recete Tarihi </TD>\r\n"
        "<TD class=printData>17.03.2008 10:45</TD></TR>\r\n"
        "<TD class=printHeading>Hasta Adi </TD>\r\n"
        "<TD class=printData>ALİ\r\n"
        "VELİ</TD>rest\r\n"
        "<TD class=printHeading>Son</TD>");
    const std::string date = "<TD class=printHeading>Recete Tarihi </TD>";
    const std::string data = "<TD class=printData>";
    // The fourth argument is how many lines below the heading the value starts. The end marker is
    // taken out of the line that has it and the text behind it stays, which is why "</TR>" is left
    // here and goes only when it is part of the marker.
    EXPECT_EQ(HeadingValue(page, date, data, "</TD>", 1, 0), "17.03.2008 10:45</TR>");
    EXPECT_EQ(HeadingValue(page, date, data, "</TD></TR>", 1, 0), "17.03.2008 10:45");
    EXPECT_EQ(HeadingValue(page, date, data, "</TD>", 1, 10), "17.03.2008");
    EXPECT_EQ(HeadingValue(page, "<TD class=printHeading>Hasta Adi </TD>", data, "</TD>", 1, 0),
              "ALİVELİrest");  // lines joined without a break; text after the marker stays
    EXPECT_EQ(HeadingValue(page, "inside", data, "</TD>", 1, 0), "");  // not at a line start
    // The heading is the page's last line, so there is no line below it to read.
    EXPECT_EQ(HeadingValue(page, "<TD class=printHeading>Son</TD>", data, "</TD>", 1, 0), "");
    // With an offset of 0 and no markers the heading line itself is returned unchanged.
    EXPECT_EQ(HeadingValue(page, "<TD class=printHeading>Son</TD>", "", "", 0, 0),
              "<TD class=printHeading>Son</TD>");
    // no end marker: every line to the end is collected, then cut
    EXPECT_EQ(HeadingValue(page, date, data, "#never#", 1, 16), "17.03.2008 10:45");
}

TEST(CopyLineBlock, CopiesFromStartLineThroughEndLine) {
    const LineBuffer source = Lines("END here\r\nx\r\nSTART 1\r\ny\r\nEND 2\r\nz");
    LineBuffer target = Lines("old");
    // "END here" on the first line does not close the block, as the end is only looked for once
    // the start line is found. The target's old content is replaced, not added to.
    CopyLineBlock(source, target, "START", "END");
    EXPECT_EQ(target.text(), "START 1\r\ny\r\nEND 2\r\n");
    CopyLineBlock(source, target, "START", "z-never");
    EXPECT_EQ(target.text(), "START 1\r\ny\r\nEND 2\r\nz\r\n");  // runs to the end
    // Without a start line the target is still emptied, so it does not keep the block from the
    // call before.
    CopyLineBlock(source, target, "NOPE", "END");
    EXPECT_EQ(target.count(), 0u);
}

TEST(MemTable, CursorAndWidthRules) {
    MemTable table({{"NAME", MemTable::FieldKind::Text, 3}, {"N", MemTable::FieldKind::Number}});
    table.edit();  // on an empty table this starts a new row
    table.setText("NAME", "abcdef");
    table.setNumber("N", 1);
    table.post();
    ASSERT_EQ(table.recordCount(), 1u);
    EXPECT_EQ(table.text("NAME"), "abc");
    for (int n : {2, 3}) {
        table.append();
        table.setNumber("N", n);
        table.post();
    }
    // Record numbers start at 1, and the cursor stands on the row just posted.
    EXPECT_EQ(table.recNo(), 3u);
    table.first();
    table.next();
    // The rows are N = 1, 2, 3 and the cursor is on 2; deleting it leaves the cursor on 3 without
    // a call to next().
    table.deleteCurrent();
    EXPECT_EQ(table.number("N"), 3);  // the row after the deleted one
    table.first();
    EXPECT_EQ(table.number("N"), 1);
    // A field can be set only between edit() or append() and post().
    EXPECT_THROW(table.setNumber("N", 5), std::logic_error);  // not open for change
    table.clear();
    EXPECT_TRUE(table.eof());
    // Reading a field with no row present gives empty text and does not throw, unlike writing one.
    EXPECT_EQ(table.text("NAME"), "");
}

TEST(TextAfterFirstBlank, KeepsTheNameAfterATitle) {
    // Outer blanks go first, so the first blank found is the one after "Dr."; the double blank
    // inside the name stays. Text without a blank comes back whole.
    EXPECT_EQ(TextAfterFirstBlank("  Dr. AYŞE  YILMAZ "), "AYŞE  YILMAZ");
    EXPECT_EQ(TextAfterFirstBlank("YILMAZ"), "YILMAZ");
    EXPECT_EQ(TextAfterFirstBlank(""), "");
}

}  // namespace
