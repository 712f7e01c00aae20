/*
 * Supplies a demo site with invented prescriptions and with the text forms of its money, numbers
 * and dates. Amounts stay whole kuruş from a drug's unit price through each line's amount and
 * contribution to the totals, and FormatMoney turns such an amount into text. The starting
 * prescriptions and the long list copy their drugs out of one shared catalogue, while
 * PrescriptionWithDrugs makes up drugs that FindDrug does not find. None of the generators reads
 * the clock or a random source, so the same argument gives the same data; only TodayText depends
 * on the day.
 */
#include "DemoData.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace kavlora::demo {

std::string FormatMoney(Kurus amount) {
    const bool negative = amount < 0;
    // The sign comes off before the division, so neither the cents nor the grouping below has to
    // deal with a minus: -104530 gives 1045 and 30, and in the end "-1.045,30".
    const Kurus whole = (negative ? -amount : amount) / 100;
    const Kurus cents = (negative ? -amount : amount) % 100;
    std::string digits = std::to_string(whole);
    // Works from the right, so a dot already inserted does not shift the places still to come:
    // "1234567" gets one at 4, then one at 1. Three digits or fewer get none.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ".");
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, "%02lld", cents);
    return (negative ? "-" : "") + digits + "," + fraction;
}

std::string FormatDecimal(double value) {
    // to_chars: a decimal point whatever the locale of the process serving
    // the page (the tests serve it under the Turkish one).
    char text[64];
    // Two fixed decimals mean there is a point in the text, and the loop that strips zeros stops
    // at it: "10.00" becomes "10." and then "10", never "1". "0.50" ends as "0,5".
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    std::string out(text, written.ptr);
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    for (char& c : out) {
        if (c == '.') c = ',';
    }
    return out;
}

std::string TodayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The day is that of the process's time zone.
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", &local);
    return text;
}

// Contributions are rounded line by line and then added, while the discount is rounded once, on
// the whole total. Lines of 1870 and 690 kuruş at rate 20 give a total of 2560, contributions of
// 374 + 138 = 512, a discount of 64 and a net of 1984.
Totals Prescription::totals() const {
    Totals totals;
    for (const auto& line : lines) {
        totals.total += line.amount();
        totals.contribution += line.contribution();
    }
    // 25/1000 is 2.5 %; the added 500 is half the divisor, so the integer division rounds to the
    // nearest kuruş instead of down.
    totals.discount = (totals.total * 25 + 500) / 1000;
    totals.net = totals.total - totals.discount - totals.contribution;
    return totals;
}

const std::vector<Drug>& DrugCatalogue() {
    // Built on the first call and kept until the program ends, so pointers from FindDrug stay
    // valid. SeedPrescriptions looks drugs up by barcode and PrescriptionList picks them by
    // position: removing a barcode breaks the first, reordering changes the second.
    static const std::vector<Drug> catalogue = {
        {"8699514010018", "ATEŞDÜŞ 500 MG 20 TABLET", "TABLET", 345, 20},
        {"8699536090012", "GRİPKAL ŞURUP 150 ML", "ŞURUP", 1275, 20},
        {"8699546150027", "ANTİBİYO 1000 MG 14 TABLET", "TABLET", 1870, 20},
        {"8699809600035", "ÇOCUK VİTAMİN DAMLA 30 ML", "DAMLA", 960, 20},
        {"8699525090043", "KALPNORM 5 MG 28 TABLET", "TABLET", 2415, 10},
        {"8699717570051", "MİDEKOR 40 MG 28 KAPSÜL", "KAPSÜL", 104530, 10},
        {"8699793090069", "İNSÜLİNA KARTUŞ 3 ML 5 ADET", "KARTUŞ", 123456, 0},
        {"8699828000077", "ENJEKTOR 5 CC", "ADET", 45, 0},
        {"8699504280084", "GÖZ DAMLASI %0,5 5 ML", "DAMLA", 1190, 20},
        {"8699591560092", "ÖKSÜRÜKSAN PASTİL 24 ADET", "PASTİL", 655, 20},
    };
    return catalogue;
}

const Drug* FindDrug(const std::string& barcode) {
    for (const auto& drug : DrugCatalogue()) {
        if (drug.barcode == barcode) return &drug;
    }
    return nullptr;
}

namespace {

// The barcode must be in the catalogue, as the found pointer is dereferenced directly. The line
// holds its own copy of the drug.
DrugLine Line(const char* barcode, int quantity, Dosage dosage) {
    return {*FindDrug(barcode), quantity, dosage};
}

}  // namespace

std::vector<Prescription> SeedPrescriptions() {
    // Each entry below is filled by position, in the order of Prescription's fields. Most are
    // strings, so a field moved or inserted in the struct would shift the values without a compile
    // error.
    std::vector<Prescription> seed(4);
    // Rate 20 only.
    seed[0] = {"1000121",
               "17.03.2008",
               "",
               "17.03.2008-123456",
               "12345678901",
               "A-1234567",
               "Kendisi",
               "SSK Ankara Hst.",
               "Akut farenjit",
               "",
               "Dr. AYŞE YILMAZ",
               "D-4521",
               "Şükrü Öztürk",
               "17.03.2008",
               {Line("8699546150027", 1, {2, 1}), Line("8699514010018", 2, {3, 1})},
               1};
    // Special status "YATAN": the type follows from it alone.
    seed[1] = {"1000122",
               "17.03.2008",
               "10:45",
               "17.03.2008 123457",
               "23456789012",
               "B-2345678",
               "Eşi",
               "SSK Bursa Hst.",
               "AKUT ÜST SOLUNUM YOLU ENFEKSİYONU",
               "YATAN HASTA",
               "Uzm.Dr. Mehmet Çelik",
               "D-7730",
               "Hülya Işık",
               "17.03.2008",
               {Line("8699536090012", 1, {3, 1}), Line("8699828000077", 5, {1, 1})},
               1};
    // Rates 10 and 20 with an injector at rate 0, which does not count.
    seed[2] = {"1000123",
               "18.03.2008",
               "",
               "18.03.2008-123458",
               "34567890123",
               "C-3456789",
               "Çocuğu",
               "SSK İzmir Hst.",
               "Hipertansiyon",
               "Kronik",
               "Op.Dr. Gül Şahin",
               "D-1188",
               "İsmail Çağrı Güneş",
               "18.03.2008",
               {Line("8699525090043", 3, {1, 1}), Line("8699828000077", 10, {1, 1}),
                Line("8699809600035", 1, {1, 0.5})},
               1};
    // A drug at rate 0 and amounts with thousands.
    seed[3] = {"1000124",
               "19.03.2008",
               "",
               "19.03.2008 123459",
               "45678901234",
               "D-4567890",
               "Kendisi",
               "SSK Ankara Hst.",
               "Diyabet",
               "",
               "Prof.Dr. Ahmet Kaya",
               "D-3021",
               "ayşegül ılgaz",
               "19.03.2008",
               {Line("8699793090069", 2, {1, 1}), Line("8699717570051", 1, {1, 1})},
               1};
    return seed;
}

Prescription PrescriptionWithDrugs(int drugRows) {
    // Filled by position too; the empty braces are the lines, which stay empty when drugRows is 0.
    Prescription prescription = {"2000001",
                                 "20.03.2008",
                                 "",
                                 "20.03.2008-200001",
                                 "56789012345",
                                 "E-5678901",
                                 "Kendisi",
                                 "SSK Ankara Hst.",
                                 "Kontrol",
                                 "",
                                 "Dr. Deniz Ak",
                                 "D-5000",
                                 "Deneme Hastası",
                                 "20.03.2008",
                                 {},
                                 1};
    static const int kRates[] = {20, 10, 0, 20};
    for (int i = 1; i <= drugRows; ++i) {
        char barcode[16];
        char name[64];
        // The prefix and ten padded digits make 13, the length of the catalogue's barcodes.
        std::snprintf(barcode, sizeof barcode, "869%010d", i);
        // The number stands early in the name, which keeps names distinct within their first 30
        // characters.
        std::snprintf(name, sizeof name, "DENEME İLACI %05d 20 TABLET", i);
        // Row 1 costs 237 kuruş at rate 10, row 2 costs 374 at rate 0; prices stay between 100 and
        // 250099.
        const Drug drug{barcode, name, "TABLET", 100 + (i * 137) % 250000, kRates[i % 4]};
        // The cast is needed because int to double is a narrowing conversion inside braces. Row 2
        // gets quantity 3 and dosage "3 X 0,5".
        prescription.lines.push_back({drug, 1 + i % 3, {static_cast<double>(1 + i % 3), i % 2 ? 1 : 0.5}});
    }
    return prescription;
}

std::vector<Prescription> PrescriptionList(int count) {
    static const char* const kNames[] = {"Şükrü Öztürk", "Hülya Işık", "İsmail Çağrı Güneş", "ayşegül ılgaz",
                                         "Gülşen Ağaoğlu"};
    std::vector<Prescription> list;
    // count must not be negative: the cast would turn it into a huge size.
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        char number[16];
        char date[16];
        char booklet[16];
        std::snprintf(number, sizeof number, "%d", 3000000 + i);
        // Days run from 1 to 28 and start over, so dates do not rise with the numbers: entry 27 is
        // on the 28th, entry 28 on the 1st.
        std::snprintf(date, sizeof date, "%02d.03.2008", 1 + i % 28);
        std::snprintf(booklet, sizeof booklet, "K-%07d", i);
        Prescription prescription;
        prescription.number = number;
        prescription.date = date;
        prescription.transaction = std::string(date) + "-" + std::to_string(300000 + i);
        prescription.bookletNo = booklet;
        // The five names repeat, and the appended number keeps patients apart.
        prescription.patientName = std::string(kNames[i % 5]) + " " + std::to_string(i);
        prescription.recordedOn = date;
        // The empty braces leave the default dosage, "1 X 1". Fields not set here, such as the
        // doctor and the diagnosis, stay empty.
        prescription.lines = {{DrugCatalogue()[static_cast<std::size_t>(i) % DrugCatalogue().size()], 1, {}}};
        prescription.saveCount = 1;
        list.push_back(std::move(prescription));
    }
    return list;
}

}  // namespace kavlora::demo
