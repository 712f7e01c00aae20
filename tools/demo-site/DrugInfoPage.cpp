// The drug information page: the one page that shows each drug's barcode, as
// the title of the drug's name cell.
#include "PageFrame.h"
#include "SiteNames.h"

namespace kavlora::demo {

// The page is one post form around the drug table, where only the quantities can be edited;
// barcode, dosage, price and rate are written as plain cells. A prescription without lines still
// gets the headings and the save button.
HtmlPage DrugInfoPage(const Prescription& prescription) {
    return Document("Reçete İlaç Bilgileri", Charset::Utf8, [&](HtmlWriter& out) {
        out.element("h2", {{"class", "baslik"}}, "REÇETE İLAÇ BİLGİLERİ");
        out.open("table", {{"class", "bilgi"}, {"cellspacing", "0"}, {"cellpadding", "2"}});
        out.open("tr");
        // Each pair gives a label cell and a value cell in the same row, so all three header
        // values stand side by side.
        for (const auto& [label, value] :
             {std::pair{"Reçete No", prescription.number}, std::pair{"Hasta", prescription.patientName},
              std::pair{"Reçete Tarihi", prescription.date}}) {
            out.element("td", {{"class", "etiket"}}, label);
            out.element("td", {{"class", "deger"}}, value);
        }
        out.close();
        out.close();

        out.open("form", {{"method", "post"}, {"action", site::kSavePath}});
        // The action address does not name the prescription, so this hidden field has to carry its
        // number along with the quantities.
        out.empty("input",
                  {{"type", "hidden"}, {"name", site::kNumberField}, {"value", prescription.number}});
        out.open("table", {{"class", "liste"}, {"cellspacing", "1"}});
        out.open("tr", {{"class", "baslik"}});
        for (const char* heading : {"Barkod", "İlaç Adı", "Miktar", "Kullanım", "Birim Fiyat", "Hkp %"})
            out.element("th", {}, heading);
        out.close();
        // Counts from 1 because PrescriptionBook::save takes quantity 1 as belonging to lines[0];
        // starting from 0 would shift the quantities by one drug.
        int lineNo = 1;
        for (const auto& line : prescription.lines) {
            out.open("tr");
            out.element("td", {}, line.drug.barcode);
            out.element("td", {{"title", line.drug.barcode}, {"align", "left"}}, line.drug.name);
            // The input tag must pass through elementWithMarkup, since element would escape it
            // into visible text. The field name is kQuantityField with the line number appended,
            // and the increment there moves on to the next drug.
            out.elementWithMarkup(
                "td", {},
                HtmlWriter::StartTag("input", {{"type", "text"},
                                               {"name", site::kQuantityField + std::to_string(lineNo++)},
                                               {"value", std::to_string(line.quantity)},
                                               {"size", "3"}}));
            out.element("td", {}, line.dosage.text());
            out.element("td", {{"align", "right"}}, FormatMoney(line.drug.unitPrice));
            out.element("td", {{"align", "right"}}, std::to_string(line.drug.rate));
            out.close();
        }
        out.close();
        out.empty("input", {{"class", "button"}, {"type", "submit"}, {"value", "Reçeteyi Kaydet"}});
        out.close();
    });
}

}  // namespace kavlora::demo
