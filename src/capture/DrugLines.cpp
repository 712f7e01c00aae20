/*
 * Turns a saved prescription page into drug lines with amounts, doses and barcodes. ReadDrugRows
 * fills a table shaped by MakeDrugLineTable, then AttachBarcodes looks each name up in the drug
 * page and drops the lines left without a barcode. PrescriptionTypeLetter judges by the rates of
 * the lines it is given, so its answer depends on which lines are still there. Nothing is kept
 * here between calls: the table's cursor and open row carry the state.
 */
#include "DrugLines.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Conversions.h"
#include "TextRoutines.h"

namespace kavlora {
namespace {

const std::string kDrugNameCell = "<TD align=left>";
const std::string kPlainCell = "<TD>";
const std::string kCellEnd = "</TD>";
const std::string kDrugTableEnd = "</TD></TR></TBODY></TABLE></TD></TR>";
const std::string kNameKey = "left>";
const std::string kBarcodeStart = "<TD title=";
const std::string kBarcodeEnd = "align=";
// Less than kDrugNameWidth, so cutting STOKADI to 50 does not touch the part that is searched for.
constexpr std::size_t kNameKeyLength = 30;

double CellAmount(const LineBuffer& work, std::size_t line) {
    return TextToAmount(CellText(work.line(line), kPlainCell, kCellEnd, 0));
}

/// For each key, the position of its first occurrence in `text`. Every key
/// begins with "left>", so only the places where that stands are tried, once
/// for each key length: one pass over the page, however many drugs.
std::unordered_map<std::string, std::size_t> FirstOccurrences(const std::string& text,
                                                             const std::vector<std::string>& keys) {
    std::unordered_map<std::string, std::size_t> found;
    // The views point into `keys`, which must stay unchanged while this set lives. Equal names
    // fall together here, so the size comparison below ends the scan even when two lines name the
    // same drug.
    const std::unordered_set<std::string_view> wanted(keys.begin(), keys.end());
    // A name shorter than 30 characters makes a shorter key: one of 12 gives length 17, a full one
    // 35.
    std::vector<std::size_t> lengths;
    for (const auto& key : keys) {
        if (std::find(lengths.begin(), lengths.end(), key.size()) == lengths.end())
            lengths.push_back(key.size());
    }
    for (std::size_t at = text.find(kNameKey); at != std::string::npos && found.size() < wanted.size();
         at = text.find(kNameKey, at + 1)) {
        for (std::size_t length : lengths) {
            // A long key may no longer fit near the end of the page while a shorter one still
            // does, so the other lengths are tried.
            if (at + length > text.size()) continue;
            const std::string_view candidate(text.data() + at, length);
            if (wanted.count(candidate) && !found.count(std::string(candidate)))
                found.emplace(std::string(candidate), at);
        }
    }
    return found;
}

/// Opens the line that the drug row beginning with `first` fills: a new one
/// for a row that names a drug, else the line read last, which the row
/// corrects. False when there is no line to correct: a nameless line would
/// take the barcode of the drug page's first "left>" line.
bool OpenLineForRow(MemTable& lines, const std::string& first, std::vector<std::string>* names) {
    if (StartsWith(first, kDrugNameCell)) {
        const std::string name = CellText(first, kDrugNameCell, kCellEnd, 0);
        const std::string readable = TrimBlanks(ReadableText(name));
        // The row stays open on return; ReadDrugRows adds the amounts and posts it.
        lines.append();
        lines.setText("STOKADI", name);
        lines.setText("ILACADI", readable);
        if (names) names->push_back(readable);
        return true;
    }
    if (lines.recordCount() == 0) return false;
    // The last post left the cursor on the line just read, so that line is opened. Its names stay;
    // the caller overwrites its numbers.
    lines.edit();
    return true;
}

}  // namespace

MemTable MakeDrugLineTable() {
    using K = MemTable::FieldKind;
    return MemTable({{"BARKOD", K::Text, 13},
                     {"STOKADI", K::Text, kDrugNameWidth},
                     {"ILACADI", K::Text, 0},
                     {"MIKTAR", K::Number},
                     {"FIYAT", K::Number},
                     {"KADET", K::Number},
                     {"DOZU", K::Number},
                     {"TUTAR", K::Number},
                     {"HKPORAN", K::Number}});
}

void SplitDose(MemTable& table, const std::string& countField, const std::string& doseField,
               const std::string& dosage) {
    // Zeroed first, so that a correcting row without an X does not leave the earlier dose
    // standing.
    table.setNumber(countField, 0);
    table.setNumber(doseField, 0);
    const std::size_t x = dosage.find('X');
    if (x == std::string::npos) return;
    // In "2 X 1" the X is at 2, which gives "2 " and " 1".
    table.setNumber(countField, TextToAmount(dosage.substr(0, x)));
    table.setNumber(doseField, TextToAmount(dosage.substr(x + 1)));
}

void ReadDrugRows(MemTable& lines, const LineBuffer& source, LineBuffer& work,
                  const std::string& startMarker, const std::string& endMarker,
                  std::vector<std::string>* names) {
    CopyLineBlock(source, work, startMarker, endMarker);
    DropFirstLines(work, 2);
    for (std::size_t r = 0; r < work.count(); r += 10) {
        if (OpenLineForRow(lines, work.line(r), names)) {
            lines.setNumber("MIKTAR", CellAmount(work, r + 2));
            SplitDose(lines, "KADET", "DOZU", CellText(work.line(r + 3), kPlainCell, kCellEnd, 0));
            lines.setNumber("FIYAT", CellAmount(work, r + 5));
            lines.setNumber("TUTAR", CellAmount(work, r + 6));
            lines.setNumber("HKPORAN", CellAmount(work, r + 7));
            lines.post();
        }
        // Tested for a passed-over row too, since that row may be the one that closes the table.
        if (EndsWith(work.line(r + 8), kDrugTableEnd)) break;
    }
}

std::vector<std::size_t> AttachBarcodes(MemTable& lines, const LineBuffer& drugPage) {
    const std::string& page = drugPage.text();
    std::vector<std::string> keys;
    for (lines.first(); !lines.eof(); lines.next())
        keys.push_back(kNameKey + lines.text("STOKADI").substr(0, kNameKeyLength));
    const auto positions = FirstOccurrences(page, keys);

    std::size_t index = 0;
    // `index` matches the rows only because none is removed before the last pass.
    for (lines.first(); !lines.eof(); lines.next(), ++index) {
        const auto found = positions.find(keys[index]);
        if (found == positions.end()) continue;
        const std::string& line = drugPage.line(drugPage.lineOfPosition(found->second));
        lines.edit();
        lines.setText("BARKOD", CellText(line, kBarcodeStart, kBarcodeEnd, 0));
        lines.post();
    }
    std::vector<std::size_t> removed;
    lines.first();
    // deleteCurrent brings the following row under the cursor, so only the counter moves on. With
    // three lines and no barcode on the second, the cursor stays at 1 while `position` goes to 2,
    // and the result is {1}.
    for (std::size_t position = 0; !lines.eof(); ++position) {
        if (TrimBlanks(lines.text("BARKOD")).empty()) {
            lines.deleteCurrent();
            removed.push_back(position);
        } else {
            lines.next();
        }
    }
    return removed;
}

std::string PrescriptionTypeLetter(const std::string& specialStatus, MemTable& lines) {
    static const std::string kInjector = "ENJEKTOR";
    if (PageContains("YATAN", specialStatus)) return "Y";
    for (lines.first(); !lines.eof(); lines.next()) {
        const std::string name = lines.text("STOKADI");
        // "ENJEKTOR" has 8 letters, so at most 7 more characters may follow it.
        const bool shortInjector = StartsWith(name, kInjector) && name.size() <= 15;
        // All lines are checked for rate 0 before any is checked for 10: rates 10 and 0 together
        // give "R", in either order.
        if (lines.number("HKPORAN") == 0 && !shortInjector) return "R";
    }
    for (lines.first(); !lines.eof(); lines.next()) {
        if (lines.number("HKPORAN") == 10) return "E";
    }
    return Cp("Ç");
}

}  // namespace kavlora
