/*
 * Turns the posted fields of the entry form into a prescription, or into a message for the user.
 * Each value is looked up by name and trimmed, then the numbered drug rows are read one after
 * another, with fallbacks for quantities and dosages that do not parse. The required parts are
 * checked only after everything has been read. The result has no number yet;
 * PrescriptionBook::enter assigns one.
 */
#include "EntryForm.h"

#include <charconv>

#include "SiteNames.h"

namespace kavlora::demo {
namespace {

// Text made only of blanks gives an empty string; the early return also keeps npos out of the
// length calculation.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A field that was not posted reads the same as one left blank, so callers need only test for
// empty.
std::string Field(const FormFields& fields, const std::string& name) {
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : Trimmed(found->second);
}

/// A number with "," or "." as decimal sign; nothing when it is not one.
std::optional<double> ParseDecimal(std::string text) {
    text = Trimmed(text);
    // std::from_chars knows only "." as decimal sign, whatever the locale. "1,5" becomes "1.5",
    // while "1.234,5" becomes "1.234.5" and fails the check below because reading stops at the
    // second point.
    for (char& c : text) {
        if (c == ',') c = '.';
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text rejects trailing characters, as in "2 adet". Zero and
    // negative numbers are refused as well.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

/// "2 X 1" (or "2x1"); "1 X 1" when it cannot be read.
Dosage ParseDosage(const std::string& text) {
    // "2 X 1" is split into "2 " and " 1"; ParseDecimal trims both halves, so blanks around the
    // sign do not matter.
    const auto x = text.find_first_of("Xx");
    if (x == std::string::npos) return {};
    const auto count = ParseDecimal(text.substr(0, x));
    const auto dose = ParseDecimal(text.substr(x + 1));
    if (!count || !dose) return {};
    return {*count, *dose};
}

}  // namespace

std::optional<int> ParseQuantity(const std::string& text) {
    const std::string trimmed = Trimmed(text);
    int value = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // A number too large for int sets error, and "2.5" stops at the point, so neither passes as a
    // quantity.
    if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size() || value < 1 ||
        value > 9999)
        return std::nullopt;
    return value;
}

EntryResult ReadEntryForm(const FormFields& fields) {
    Prescription p;
    p.date = Field(fields, site::kDateField);
    if (p.date.empty()) p.date = TodayText();
    p.patientName = Field(fields, site::kPatientField);
    p.bookletNo = Field(fields, site::kBookletField);
    p.registryNo = Field(fields, site::kRegistryField);
    p.kinship = Field(fields, site::kKinshipField);
    p.institution = Field(fields, site::kInstitutionField);
    p.doctor = Field(fields, site::kDoctorField);
    p.diplomaNo = Field(fields, site::kDiplomaField);
    p.diagnosis = Field(fields, site::kDiagnosisField);
    p.specialStatus = Field(fields, site::kSpecialStatusField);
    for (int i = 1; i <= site::kEntryDrugLines; ++i) {
        const std::string n = std::to_string(i);
        const Drug* drug = FindDrug(Field(fields, site::kDrugField + n));
        if (drug == nullptr) continue;
        p.lines.push_back({*drug, ParseQuantity(Field(fields, site::kQuantityField + n)).value_or(1),
                           ParseDosage(Field(fields, site::kDosageField + n))});
    }
    // When both the patient and the drugs are missing, only the patient message is reported.
    if (p.patientName.empty()) return {std::nullopt, "Hasta adı soyadı girilmelidir."};
    if (p.lines.empty()) return {std::nullopt, "En az bir ilaç seçilmelidir."};
    return {std::move(p), ""};
}

}  // namespace kavlora::demo
