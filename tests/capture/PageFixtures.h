/*
 * Turns small structs with default values into whole page texts, so a test sets just the fields it
 * is about. Each text function collects the page's lines in order, pasting values in unescaped,
 * and hands them to Join, which ends the lines and passes the text to Cp. The functions keep no
 * state between calls.
 */
#pragma once

#include <string>
#include <vector>

#include "Conversions.h"

// Page texts in the serialised form the readers work on, built line by line
// so that each test shows exactly the shape it is about. Texts are UTF-8 here
// and converted to code page 1254 by page().
namespace kavlora::testing {

// Values are pasted as they stand and nothing is calculated: a test that sets quantity to 2 must
// also set amount to 20,00 if the row is to add up.
struct DrugRow {
    std::string name;
    std::string quantity = "1";
    std::string dosage = "2 X 1";
    std::string price = "10,00";
    std::string amount = "10,00";
    std::string rate = "20";
    bool named = true;  ///< false: the row's first cell is not a name cell
};

struct SavedPage {
    std::string marker = "RECETE KAYDEDILDI.";
    std::string date = "17.03.2008";
    // A day later than date, so a reader that mixes up the two dates gives a different value.
    std::string transaction = "18.03.2008-987654";
    std::string registry = "12345678";
    std::string booklet = "K-99";
    std::string kinship = "es";
    std::string institution = "Devlet Hastanesi";
    std::string diagnosis = "grip";
    std::string special = "Yok";
    std::string doctor = "Dr. Ayşe Yılmaz";
    std::string diploma = "D123";
    std::string patient = "Ali Işık";
    std::vector<DrugRow> drugs;
    // The defaults add up: 1.234,56 - 12,00 - 100,50 = 1.122,06.
    std::string totals[4] = {"1.234,56", "12,00", "100,50", "1.122,06"};
    std::vector<std::string> afterTable;  ///< lines between the table's end and TOPLAMLAR
};

struct Drug {
    std::string barcode;
    std::string name;
};

struct ListRow {
    std::string number;
    std::string date = "17.03.2008";
    std::string patient = "Ali Işık";
    std::string card = "K-1";
    // False moves the button cell's end tag to a line of its own, so the row takes ten lines
    // instead of nine.
    bool buttonClosesOnItsLine = true;
};

// The last line gets a line break too, so the text ends in CR LF. Since Cp is given a C string,
// the text stops at the first NUL.
inline std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return Cp(text.c_str());
}

inline std::string DrugPageText(const std::vector<Drug>& drugs,
                                const std::string& marker = "REÇETE İLAÇ BİLGİLERİ") {
    std::vector<std::string> lines = {"<H3>" + marker + "</H3>", "<TABLE>", "<TBODY>"};
    for (const Drug& drug : drugs) {
        lines.push_back("<TR>");
        lines.push_back("<TD title=" + drug.barcode + " align=left>" + drug.name + "</TD>");
        lines.push_back("<TD>1</TD></TR>");
    }
    lines.push_back("</TBODY></TABLE>");
    return Join(lines);
}

inline std::string SavedPageText(const SavedPage& page) {
    std::vector<std::string> lines = {"<H3>" + page.marker + "</H3>", "<TABLE>", "<TBODY>"};
    // Puts a heading and its value on consecutive lines; rowEnd adds the row's end tag to the
    // value's line.
    auto pair = [&](const std::string& heading, const std::string& value, bool rowEnd) {
        lines.push_back("<TR>");
        lines.push_back("<TD class=printHeading>" + heading + "</TD>");
        lines.push_back("<TD class=printData>" + value + (rowEnd ? "</TD></TR>" : "</TD>"));
    };
    pair("Recete Tarihi ", page.date, false);
    // The transaction value sits in a printHeading cell, unlike the values above and below, so
    // pair cannot write it.
    lines.push_back("<TD class=printHeading>Islem Tarihi - No </TD>");
    lines.push_back("<TD class=printHeading>" + page.transaction + "</TD></TR>");
    pair("Sicil/Tahsis No ", page.registry, false);
    pair("Karne No ", page.booklet, true);
    pair("Yakinlik ", page.kinship, true);
    pair("Kurum", page.institution, false);
    pair("Recete Teshisi", page.diagnosis, false);
    pair("Ozel Durumu", page.special, true);
    pair("Doktor", page.doctor, false);
    pair("Diploma No", page.diploma, true);
    pair("Hasta Adi ", page.patient, false);
    lines.push_back("<TR>");
    lines.push_back("<TD>");
    lines.push_back("<TABLE>");
    lines.push_back("<TBODY>");
    lines.push_back("<TR>");
    lines.push_back("<TD align=left>Ilac Adi</TD>");
    lines.push_back("<TD align=right>Katki Payi </TD></TR>");
    for (std::size_t i = 0; i < page.drugs.size(); ++i) {
        const DrugRow& drug = page.drugs[i];
        // The last row's final line also closes the inner table and the outer row around it, just
        // as the serializer puts end tags behind the last cell.
        const bool last = i + 1 == page.drugs.size();
        lines.push_back("<TR>");
        // An unnamed row loses the left alignment along with the name but keeps its nine cells, so
        // the later values stay at the same distance from the row's start.
        lines.push_back(drug.named ? "<TD align=left>" + drug.name + "</TD>" : "<TD>-</TD>");
        lines.push_back("<TD>kutu</TD>");
        lines.push_back("<TD>" + drug.quantity + "</TD>");
        lines.push_back("<TD>" + drug.dosage + "</TD>");
        lines.push_back("<TD>gun</TD>");
        lines.push_back("<TD>" + drug.price + "</TD>");
        lines.push_back("<TD>" + drug.amount + "</TD>");
        lines.push_back("<TD>" + drug.rate + "</TD>");
        lines.push_back(last ? "<TD>0</TD></TR></TBODY></TABLE></TD></TR>" : "<TD>0</TD></TR>");
    }
    for (const auto& line : page.afterTable) lines.push_back(line);
    lines.push_back("<TR>");
    lines.push_back("<TD align=middle>TOPLAMLAR</TD>");
    lines.push_back("<TD align=left>GENEL TOPLAM</TD>");
    for (const auto& total : page.totals) lines.push_back("<TD>" + total + "</TD>");
    lines.push_back("</TR></TBODY></TABLE>");
    return Join(lines);
}

inline std::string ListPageText(const std::vector<ListRow>& rows, bool deletion = false,
                                std::string count = "") {
    // Left out, the count matches the rows, so three rows give parseInt('3'); a test can pass a
    // count that disagrees with them.
    if (count.empty()) count = std::to_string(rows.size());
    std::vector<std::string> lines;
    if (deletion) lines.push_back("<H3>REÇETE \r\nSİLİNDİ!!!</H3>");
    // The last entry already opens the next row: the first list row continues it, or the total
    // when there are no rows.
    lines.insert(lines.end(), {"<H3>KAYIT TARİHLİ REÇETE ", "LİSTESİ</H3>", "<SCRIPT>",
                               "var receteSayisi = parseInt('" + count + "');", "</SCRIPT>",
                               "<FORM>", "<TABLE>", "<TBODY>", "<TR>", "<TD>Seç</TD>",
                               "<TD>Reçete No</TD>", "<TD>Tarih</TD>", "<TD>Hasta</TD>",
                               "<TD>Karne</TD>", "<TD>a</TD>", "<TD>b</TD>", "<TD>c</TD></TR>",
                               "<TR>"});
    for (const ListRow& row : rows) {
        if (row.buttonClosesOnItsLine) {
            lines.push_back("<TD align=middle><INPUT class=button type=submit value=Sil></TD>");
        } else {
            lines.push_back("<TD align=middle><INPUT class=button type=submit value=Sil>");
            lines.push_back("</TD>");
        }
        lines.push_back("<TD>" + row.number + "</TD>");
        lines.push_back("<TD>" + row.date + "</TD>");
        lines.push_back("<TD>" + row.patient + "</TD>");
        lines.push_back("<TD>" + row.card + "</TD>");
        lines.push_back("<TD>x</TD>");
        lines.push_back("<TD>y</TD>");
        lines.push_back("<TD>z</TD></TR>");
        lines.push_back("<TR>");
    }
    // Continues the row opened by the last pass of the loop. The span of 8 equals the eight cells
    // of a list row.
    lines.push_back("<TD class=title align=middle colSpan=8>Toplam</TD></TR>");
    lines.push_back("</TD></TR></TBODY></TABLE></FORM>");
    return Join(lines);
}

}  // namespace kavlora::testing
