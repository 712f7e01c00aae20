#pragma once

#include <string>
#include <vector>

namespace kavlora::demo {

/// Money in kuruş (1/100 lira), so sums are exact.
using Kurus = long long;

/// "1.234,56": thousands with ".", two decimals after ",".
std::string FormatMoney(Kurus amount);
/// A number with "," as decimal sign and no needless zeros: "2", "0,5".
std::string FormatDecimal(double value);
/// Today in the site's date form, "17.03.2008".
std::string TodayText();

/// A drug the site knows.
struct Drug {
    std::string barcode;  ///< 13 digits
    std::string name;     ///< unique in its first 30 characters
    std::string form;     ///< "TABLET", "ŞURUP", ...
    Kurus unitPrice = 0;
    int rate = 0;  ///< the patient's contribution in percent: 0, 10 or 20
};

/// "2 X 1": how many times, and how much each time.
struct Dosage {
    double count = 1;
    double dose = 1;
    std::string text() const { return FormatDecimal(count) + " X " + FormatDecimal(dose); }
};

struct DrugLine {
    Drug drug;
    int quantity = 1;
    Dosage dosage;

    Kurus amount() const { return drug.unitPrice * quantity; }
    /// What the patient pays of the amount, rounded to the kuruş.
    Kurus contribution() const { return (amount() * drug.rate + 50) / 100; }
};

struct Totals {
    Kurus total = 0;
    Kurus discount = 0;  ///< the pharmacy's discount, 2.5 % of the total
    Kurus contribution = 0;
    Kurus net = 0;
};

/// A prescription as the web application holds it. Texts are UTF-8.
struct Prescription {
    std::string number;       ///< "Reçete No" of the list
    std::string date;         ///< "17.03.2008"
    std::string time;         ///< may be empty; the saved page shows it after the date
    std::string transaction;  ///< date, one separator character and number: "17.03.2008-123456"
    std::string registryNo;
    std::string bookletNo;
    std::string kinship;
    std::string institution;
    std::string diagnosis;
    std::string specialStatus;
    std::string doctor;  ///< title and name: "Dr. AYŞE YILMAZ"
    std::string diplomaNo;
    std::string patientName;
    std::string recordedOn;  ///< when it was first saved; empty while never saved
    std::vector<DrugLine> lines;
    int saveCount = 0;

    Totals totals() const;
};

/// The drugs the entry form offers: every rate, an injector, and prices
/// with thousands.
const std::vector<Drug>& DrugCatalogue();
/// The catalogue's drug with this barcode, or nullptr.
const Drug* FindDrug(const std::string& barcode);

/// The prescriptions the site starts with, all saved once: one of each
/// prescription type (a special status with "YATAN", a drug at rate 0, rates
/// 10 and 20 with an injector, rate 20 only), Turkish letters, a hyphen or a
/// blank between the transaction date and number, a date with a time and a
/// diagnosis longer than the reader keeps.
std::vector<Prescription> SeedPrescriptions();

/// A saved prescription with `drugRows` distinct drugs, for large pages.
Prescription PrescriptionWithDrugs(int drugRows);
/// `count` saved prescriptions with distinct numbers, for large lists.
std::vector<Prescription> PrescriptionList(int count);

}  // namespace kavlora::demo
