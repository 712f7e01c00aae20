#include "PrescriptionList.h"

#include <charconv>

#include "Conversions.h"
#include "TextRoutines.h"

namespace kavlora {
namespace {

const std::string kCountLine = "var receteSayisi = parseInt('";
const std::string kButtonCell = "<TD align=middle><INPUT class=button";
const std::string kRowsEnd = "<TD class=title align=middle colSpan=8>";
const std::string kTableEnd = "</TD></TR></TBODY></TABLE></FORM>";
const std::string kCell = "<TD>";
const std::string kCellEnd = "</TD>";

/// The count as a whole number, 0 when the text is not one.
long WholeNumber(const std::string& text) {
    long value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;  // a sign is part of a whole number
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end ? value : 0;
}

/// The text of the list cell on `line`, as a person reads it.
std::string ReadableCell(const std::string& line) { return TrimBlanks(ReadableText(CellText(line, kCell, kCellEnd, 0))); }

}  // namespace

MemTable MakePrescriptionListTable() {
    using K = MemTable::FieldKind;
    return MemTable({{"RECETENO", K::Text, 20},
                     {"RECTAR", K::Number},
                     {"HASTAADI", K::Text, 50},
                     {"KARNENO", K::Text, 20}});
}

void FillPrescriptionList(MemTable& table, const LineBuffer& page, LineBuffer& work) {
    static const std::string kHeading = Cp("<TD>Reçete No</TD>");
    table.clear();
    if (WholeNumber(HeadingValue(page, kCountLine, kCountLine, "');", 0, 0)) <= 0) return;
    CopyLineBlock(page, work, kHeading, kTableEnd);
    DropFirstLines(work, 8);
    for (std::size_t i = 0; i < work.count(); i += 8) {
        const std::string& line = work.line(i);
        if (StartsWith(line, kRowsEnd)) break;
        if (StartsWith(line, kButtonCell)) {
            table.append();
            i += line.find(kCellEnd) != std::string::npos ? 1 : 2;
            table.setText("RECETENO", ReadableCell(work.line(i)));
        } else {
            table.edit();  // a row without a button corrects the row it stands on
        }
        table.setNumber("RECTAR", TextToDate(CellText(work.line(i + 1), kCell, kCellEnd, 0)));
        table.setText("HASTAADI", ReadableCell(work.line(i + 2)));
        table.setText("KARNENO", ReadableCell(work.line(i + 3)));
        table.post();
    }
}

}  // namespace kavlora
