/*
 * Compares what a saved page showed with what was read and kept from it, and words the differences
 * for the user. CheckSavedPage fills a CaptureFindings from the header, the drug rows and the
 * removed positions; Lines() later turns it into sentences. Amounts are compared and written as
 * whole cents, so both views of a total follow the same rounding.
 */
#include "SelfCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Conversions.h"
#include "DrugLines.h"
#include "PageCapture.h"
#include "TextRoutines.h"

namespace kavlora {
namespace {

// Rounding to whole cents lets sums of doubles be compared exactly: 0.1 + 0.2 and 0.3 differ as
// doubles, yet both give 30.
std::int64_t Cents(double amount) { return std::llround(amount * 100); }

}  // namespace

bool CaptureFindings::empty() const {
    return droppedDrugs.empty() && nothingStored == NothingStored::No && pageTotal.empty() &&
           linesTotal.empty() && missingHeader.empty() && cutValues.empty();
}

std::vector<std::string> CaptureFindings::Lines() const {
    std::vector<std::string> lines;
    for (const std::string& name : droppedDrugs)
        lines.push_back(Cp("İlaç aktarılmadı, ilaç bilgileri sayfasında barkodu yok: ") + name);
    if (nothingStored == NothingStored::NoDrugPage)
        lines.push_back(Cp("Reçete aktarılmadı: kaydedilmeden önce ilaç bilgileri sayfası açılmadı."));
    if (nothingStored == NothingStored::NoDrugOnDrugPage)
        lines.push_back(Cp("Reçete aktarılmadı: ilaçlarının hiçbiri ilaç bilgileri sayfasında yok."));
    // linesTotal marks the disagreement, because FormatAmount gives no empty text, while pageTotal
    // is empty when the page showed no total.
    if (!linesTotal.empty()) {
        lines.push_back(Cp("Genel toplam (") + (pageTotal.empty() ? Cp("okunamadı") : pageTotal) +
                        Cp(") ilaç tutarlarının toplamını (") + linesTotal + Cp(") tutmuyor."));
    }
    for (const std::string& value : missingHeader) lines.push_back(value + Cp(" okunamadı."));
    for (const CutValue& value : cutValues) {
        lines.push_back(value.field + Cp(" kısaltılarak kaydedildi (") + std::to_string(value.width) +
                        Cp(" karakterden uzun): ") + value.whole);
    }
    return lines;
}

std::string FormatAmount(double amount) {
    const std::int64_t cents = Cents(amount);
    // The sign is added at the end: -5 cents divided by 100 is 0, which would lose the minus of
    // "-0,05".
    std::string units = std::to_string(std::llabs(cents) / 100);
    // Points go in from the right, so earlier insertions do not shift later positions: "1234567"
    // becomes "1234.567", then "1.234.567".
    for (std::size_t at = units.size(); at > 3; at -= 3) units.insert(at - 3, ".");
    const int rest = static_cast<int>(std::llabs(cents) % 100);
    return (cents < 0 ? "-" : "") + units + "," + (rest < 10 ? "0" : "") + std::to_string(rest);
}

CaptureFindings CheckSavedPage(const SavedHeader& header, const DrugRowsRead& read,
                               const std::vector<std::size_t>& dropped, bool drugPageSeen) {
    using NothingStored = CaptureFindings::NothingStored;
    CaptureFindings findings;
    for (std::size_t position : dropped) {
        if (position < read.names.size()) findings.droppedDrugs.push_back(read.names[position]);
    }
    // Comparing sizes relies on `dropped` holding each line's position once.
    if (!read.names.empty() && dropped.size() == read.names.size())
        findings.nothingStored = drugPageSeen ? NothingStored::NoDrugOnDrugPage : NothingStored::NoDrugPage;

    if (Cents(TextToAmount(header.total)) != Cents(read.amountSum)) {
        findings.pageTotal = TrimBlanks(header.total);
        findings.linesTotal = FormatAmount(read.amountSum);
    }
    // A date of 0 stands for a missing or unreadable one.
    if (TextToDate(header.prescriptionDate) == 0) findings.missingHeader.push_back(Cp("Reçete tarihi"));
    if (TextToDate(header.transactionDate()) == 0) findings.missingHeader.push_back(Cp("İşlem tarihi"));
    if (TrimBlanks(header.transactionNo()).empty()) findings.missingHeader.push_back(Cp("İşlem no"));
    if (TrimBlanks(header.patientName).empty()) findings.missingHeader.push_back(Cp("Hasta adı"));

    findings.cutValues = header.cut;
    for (std::size_t position = 0; position < read.names.size(); ++position) {
        const std::string& name = read.names[position];
        // A removed line was not stored, so its long name is no cut value.
        const bool stored = std::ranges::find(dropped, position) == dropped.end();
        if (stored && CutToColumn(name, kDrugNameWidth) != name)
            findings.cutValues.push_back({Cp("İlaç adı"), kDrugNameWidth, name});
    }
    return findings;
}

}  // namespace kavlora
