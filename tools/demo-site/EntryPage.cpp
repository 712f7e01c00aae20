// The prescription entry form. It posts to itself; the answer is the drug
// information page of the new prescription.
#include "PageFrame.h"
#include "SiteNames.h"

namespace kavlora::demo {
namespace {

// In each pair the first part is what gets posted and the second is what the user sees. No option
// is marked as selected, so the browser starts with the first one and the order of the list
// decides the default.
void WriteSelect(HtmlWriter& out, const std::string& name,
                 const std::vector<std::pair<std::string, std::string>>& options) {
    out.open("select", {{"name", name}});
    for (const auto& [value, text] : options) out.element("option", {{"value", value}}, text);
    out.close();
}

// The callback runs while the second cell is open and must close whatever it opens; otherwise the
// two closes after it would end the wrong elements.
void WriteField(HtmlWriter& out, const char* label, const std::function<void()>& input) {
    out.open("tr");
    out.element("td", {{"class", "etiket"}}, label);
    out.open("td");
    input();
    out.close();
    out.close();
}

void WriteTextField(HtmlWriter& out, const char* label, const char* name, const std::string& value = "") {
    // The lambda may capture by reference because WriteField calls it before returning.
    WriteField(out, label, [&] {
        out.empty("input", {{"type", "text"}, {"name", name}, {"value", value}, {"size", "40"}});
    });
}

// Writes a fixed number of rows whose field names end in the row number, from 1 up. ReadEntryForm
// builds the same names with the same kEntryDrugLines, so the two loops have to stay in step.
void WriteDrugLines(HtmlWriter& out) {
    // The blank first choice makes an untouched row post an empty barcode instead of the first
    // drug of the catalogue.
    std::vector<std::pair<std::string, std::string>> drugs = {{"", "(seçiniz)"}};
    // The barcode is posted because ReadEntryForm looks the drug up by it; name and price are only
    // for the user.
    for (const auto& drug : DrugCatalogue())
        drugs.emplace_back(drug.barcode, drug.name + " - " + FormatMoney(drug.unitPrice) + " TL");
    out.open("table", {{"class", "liste"}, {"cellspacing", "1"}});
    out.open("tr", {{"class", "baslik"}});
    for (const char* heading : {"İlaç", "Miktar", "Kullanım (Adet X Doz)"}) out.element("th", {}, heading);
    out.close();
    for (int i = 1; i <= site::kEntryDrugLines; ++i) {
        const std::string n = std::to_string(i);
        out.open("tr");
        out.open("td");
        WriteSelect(out, site::kDrugField + n, drugs);
        out.close();
        out.open("td");
        // The default quantity is posted for rows without a drug too, which does no harm because
        // ReadEntryForm skips those rows before reading it.
        out.empty("input",
                  {{"type", "text"}, {"name", site::kQuantityField + n}, {"value", "1"}, {"size", "3"}});
        out.close();
        out.open("td");
        // The default shows the notation ParseDosage splits at the "X".
        out.empty("input",
                  {{"type", "text"}, {"name", site::kDosageField + n}, {"value", "1 X 1"}, {"size", "8"}});
        out.close();
        out.close();
    }
    out.close();
}

}  // namespace

HtmlPage EntryFormPage(const std::string& message) {
    return Document("Reçete Girişi", Charset::Utf8, [&](HtmlWriter& out) {
        out.element("h2", {}, "Reçete Girişi");
        // Without a message no paragraph is written, so the first visit shows just the heading and
        // the form.
        if (!message.empty()) out.element("p", {{"class", "uyari"}}, message);
        out.open("form", {{"method", "post"}, {"action", site::kEntryPath}, {"accept-charset", "utf-8"}});
        out.open("table", {{"class", "form"}, {"cellspacing", "0"}, {"cellpadding", "2"}});
        // Today's date is only a suggestion; if the user clears it, ReadEntryForm fills in
        // TodayText() again.
        WriteTextField(out, "Reçete Tarihi", site::kDateField, TodayText());
        WriteTextField(out, "Hasta Adı Soyadı", site::kPatientField);
        WriteTextField(out, "Karne No", site::kBookletField);
        WriteTextField(out, "Sicil/Tahsis No", site::kRegistryField);
        WriteField(out, "Yakınlık", [&] {
            // Value and text are equal here because the posted value is stored as the kinship
            // without any mapping.
            WriteSelect(out, site::kKinshipField,
                        {{"Kendisi", "Kendisi"},
                         {"Eşi", "Eşi"},
                         {"Çocuğu", "Çocuğu"},
                         {"Annesi", "Annesi"},
                         {"Babası", "Babası"}});
        });
        WriteTextField(out, "Sağlık Kurumu", site::kInstitutionField);
        WriteTextField(out, "Doktor (unvan ve ad)", site::kDoctorField);
        WriteTextField(out, "Diploma No", site::kDiplomaField);
        WriteTextField(out, "Teşhis", site::kDiagnosisField);
        WriteField(out, "Özel Durum", [&] {
            // Values and texts differ here: "Yok" posts an empty string, which leaves
            // specialStatus empty, and "Yatan hasta" posts the upper-case form.
            WriteSelect(
                out, site::kSpecialStatusField,
                {{"", "Yok"}, {"YATAN HASTA", "Yatan hasta"}, {"Kronik", "Kronik"}, {"Acil", "Acil"}});
        });
        out.close();
        // The drug table comes after the form's first table is closed but before the form itself
        // is, so its inputs are posted together with the patient's fields.
        WriteDrugLines(out);
        out.empty("input", {{"class", "button"}, {"type", "submit"}, {"value", "İlaç Bilgilerine Geç"}});
        out.close();
    });
}

}  // namespace kavlora::demo
