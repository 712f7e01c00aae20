// The list by date of recording and the deletion page, which shows the same
// list as it stands after the deletion.
#include "PageFrame.h"
#include "SiteNames.h"

namespace kavlora::demo {
namespace {

// The deletion notice is an extra row above the title. Both texts contain a line break that Escape
// leaves in place, so each cell spans two source lines.
void WriteTitle(HtmlWriter& out, bool deleted) {
    out.open("table", {{"class", "sayfa"}, {"cellspacing", "0"}});
    if (deleted) {
        out.open("tr");
        out.element("td", {{"class", "uyari"}}, "REÇETE \nSİLİNDİ!!!");
        out.close();
    }
    out.open("tr");
    out.element("td", {{"class", "sayfaBasligi"}}, "KAYIT TARİHLİ REÇETE \nLİSTESİ");
    out.close();
    out.close();
}

// The prescription's number is part of the button's name, since every row's button shows the same
// value, "Sil".
std::string ButtonCell(const Prescription& p, ButtonForm form) {
    std::string markup = HtmlWriter::StartTag("input", {{"class", "button"},
                                                        {"type", "submit"},
                                                        {"name", site::kDeleteButtonPrefix + p.number},
                                                        {"value", "Sil"}});
    // The link comes after a "<br>" in the same cell and leads to the drug information page of
    // this row's prescription.
    if (form == ButtonForm::NextLine)
        markup += "<br>" + HtmlWriter::StartTag("a", {{"href", DrugInfoAddress(p.number)}}) + "Göster</a>";
    return markup;
}

/// Eight cells a row: the button, then the number, date, patient and booklet
/// number, then three more.
void WriteRow(HtmlWriter& out, const Prescription& p, ButtonForm form) {
    out.open("tr");
    // ButtonCell returns finished tags, so this cell must not be escaped; the others hold plain
    // text.
    out.elementWithMarkup("td", {{"align", "middle"}}, ButtonCell(p, form));
    out.element("td", {}, p.number);
    out.element("td", {}, p.date);
    out.element("td", {}, p.patientName);
    out.element("td", {}, p.bookletNo);
    out.element("td", {}, p.recordedOn);
    out.element("td", {{"align", "right"}}, FormatMoney(p.totals().total));
    // This is the number of drug lines, not the sum of their quantities.
    out.element("td", {{"align", "right"}}, std::to_string(p.lines.size()));
    out.close();
}

// Script, title row and footer are written for an empty list too, which then has no prescription
// rows and ends in "Toplam 0 reçete".
void WriteList(HtmlWriter& out, const std::vector<Prescription>& list, ButtonForm form) {
    const std::string count = std::to_string(list.size());
    // With three prescriptions the script appends " (3)" to the window title. The count consists
    // of digits only, so it can be placed inside the quotes unescaped.
    out.script({"var receteSayisi = parseInt('" + count + "');",
                "document.title = document.title + ' (' + receteSayisi + ')';"});
    // One form encloses all rows. A browser posts only the name of the submit button that was
    // pressed, and that name tells which prescription to delete.
    out.open("form", {{"method", "post"}, {"action", site::kDeletePath}, {"name", "receteListesi"}});
    // Carries the current button form along with the deletion: kDetailedView for NextLine, an
    // empty value for SameLine.
    out.empty("input", {{"type", "hidden"},
                        {"name", site::kViewField},
                        {"value", form == ButtonForm::NextLine ? site::kDetailedView : ""}});
    out.open("table", {{"class", "liste"}, {"cellspacing", "1"}});
    out.open("tr", {{"class", "baslik"}});
    for (const char* heading :
         {"İşlem", "Reçete No", "Reçete Tarihi", "Hasta Adı", "Karne No", "Kayıt Tarihi", "Tutar", "İlaç"})
        out.element("td", {}, heading);
    out.close();
    for (const auto& prescription : list) WriteRow(out, prescription, form);
    // The footer's colspan of 8 has to match the eight headings and the eight cells of WriteRow.
    out.open("tr");
    // The line break leaves the end tags of cell, table and form on a line of their own.
    out.elementWithMarkup("td", {{"class", "title"}, {"align", "middle"}, {"colspan", "8"}},
                          HtmlWriter::Escape("Toplam " + count + " reçete") + "<br>");
    out.close();
    out.close();
    out.close();
}

}  // namespace

HtmlPage ListPage(const std::vector<Prescription>& recorded, ButtonForm form) {
    return Document("Kayıt Tarihli Reçete Listesi", Charset::Utf8, [&](HtmlWriter& out) {
        WriteTitle(out, false);
        WriteList(out, recorded, form);
    });
}

// Nothing is deleted here; the caller must remove the prescription first and pass the list that is
// left.
HtmlPage DeletionPage(const std::vector<Prescription>& remaining, ButtonForm form) {
    return Document("Reçete Silme", Charset::Utf8, [&](HtmlWriter& out) {
        WriteTitle(out, true);
        WriteList(out, remaining, form);
    });
}

}  // namespace kavlora::demo
