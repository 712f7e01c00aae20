// The confirmation of a saved prescription. Each heading cell is followed by
// its value cell; the values that the reader takes up to the end of their row
// stand last in it.
#include "PageFrame.h"

namespace kavlora::demo {
namespace {

struct HeaderCell {
    const char* heading;  ///< exact, blanks included
    std::string value;
    const char* valueClass = "printData";
};

void WriteHeader(HtmlWriter& out, const Prescription& p) {
    const std::string date = p.time.empty() ? p.date : p.date + " " + p.time;
    // Two heading/value pairs a row; the transaction cell is a heading cell.
    const HeaderCell rows[][2] = {
        {{"Recete Tarihi ", date}, {"Islem Tarihi - No ", p.transaction, "printHeading"}},
        {{"Sicil/Tahsis No ", p.registryNo}, {"Karne No ", p.bookletNo}},
        {{"Hasta Adi ", p.patientName}, {"Yakinlik ", p.kinship}},
        {{"Kurum", p.institution}, {"Ozel Durumu", p.specialStatus}},
        {{"Doktor", p.doctor}, {"Diploma No", p.diplomaNo}},
        {{"Recete Teshisi", p.diagnosis}, {"Reçete No", p.number}},
    };
    out.open("table", {{"class", "rapor"}, {"cellspacing", "0"}, {"cellpadding", "2"}});
    for (const auto& row : rows) {
        out.open("tr");
        for (const auto& cell : row) {
            out.element("td", {{"class", "printHeading"}}, cell.heading);
            out.element("td", {{"class", cell.valueClass}}, cell.value);
        }
        out.close();
    }
    out.close();
}

/// The drug table sits in the first row of an outer table whose further rows
/// hold the totals, so the last drug row's last cell closes the drug table,
/// its cell and its row.
void WriteDrugTableRow(HtmlWriter& out, const Prescription& p) {
    out.open("tr");
    out.open("td", {{"colspan", "6"}});
    out.open("table", {{"class", "liste"}, {"cellspacing", "1"}});
    out.open("tr", {{"class", "baslik"}});
    for (const char* heading :
         {"İlaç Adı", "Form", "Miktar", "Kullanım", "Periyot", "Birim Fiyat", "Tutar", "Hkp %"})
        out.element("td", {}, heading);
    out.element("td", {{"align", "right"}}, "Katki Payi ");
    out.close();
    for (const auto& line : p.lines) {
        out.open("tr");
        out.element("td", {{"align", "left"}}, line.drug.name);
        out.element("td", {}, line.drug.form);
        out.element("td", {}, std::to_string(line.quantity));
        out.element("td", {}, line.dosage.text());
        out.element("td", {}, "Günde");
        out.element("td", {}, FormatMoney(line.drug.unitPrice));
        out.element("td", {}, FormatMoney(line.amount()));
        out.element("td", {}, std::to_string(line.drug.rate));
        out.element("td", {}, FormatMoney(line.contribution()));
        out.close();
    }
    out.close();
    out.close();
    out.close();
}

void WriteTotalsRows(HtmlWriter& out, const Totals& totals) {
    out.open("tr", {{"class", "baslik"}});
    out.element("td", {{"align", "middle"}}, "TOPLAMLAR");
    for (const char* heading : {"Reçete Tutarı", "İskonto", "Hasta Katkı Payı", "Net Tutar", "Para Birimi"})
        out.element("td", {}, heading);
    out.close();
    out.open("tr");
    out.element("td", {{"align", "left"}}, "GENEL TOPLAM");
    for (Kurus amount : {totals.total, totals.discount, totals.contribution, totals.net})
        out.element("td", {}, FormatMoney(amount));
    out.element("td", {}, "TL");
    out.close();
}

}  // namespace

HtmlPage SavedPage(const Prescription& prescription, SaveKind kind) {
    return Document("Reçete Kaydı", Charset::Windows1254, [&](HtmlWriter& out) {
        out.element("div", {{"class", "mesaj"}},
                    kind == SaveKind::First ? "RECETE KAYDEDILDI." : "REÇETE DEĞİŞİKLİKLERİ \nKAYDEDİLDİ.");
        WriteHeader(out, prescription);
        out.open("table", {{"class", "ilaclar"}, {"cellspacing", "0"}, {"cellpadding", "2"}});
        WriteDrugTableRow(out, prescription);
        WriteTotalsRows(out, prescription.totals());
        out.close();
    });
}

}  // namespace kavlora::demo
