#pragma once

// Addresses and form field names shared by the pages that link and post to
// them and the routes that answer.

namespace kavlora::demo::site {

inline constexpr const char* kStartPath = "/eczane";
inline constexpr const char* kEntryPath = "/eczane/recete-giris";
inline constexpr const char* kDrugInfoPath = "/eczane/recete/ilac";  ///< ?no=NUMBER
inline constexpr const char* kSavePath = "/eczane/recete/kaydet";
inline constexpr const char* kListPath = "/eczane/liste";  ///< ?gorunum=ayrintili for the detailed rows
inline constexpr const char* kDeletePath = "/eczane/liste/sil";
inline constexpr const char* kNoticesPath = "/eczane/duyurular";
inline constexpr const char* kNoticePopupPath = "/eczane/duyuru";  ///< ?bekle=MILLISECONDS

inline constexpr const char* kNumberField = "no";
inline constexpr const char* kViewField = "gorunum";
inline constexpr const char* kDetailedView = "ayrintili";
inline constexpr const char* kDelayField = "bekle";
/// A list row's delete button is named this followed by the prescription number.
inline constexpr const char* kDeleteButtonPrefix = "sil_";
/// Quantity inputs of the drug information page: this followed by the line number (from 1).
inline constexpr const char* kQuantityField = "miktar";

// The entry form; drug line i has the fields kDrugField, kQuantityField and
// kDosageField followed by i.
inline constexpr int kEntryDrugLines = 5;
inline constexpr const char* kDrugField = "ilac";
inline constexpr const char* kDosageField = "kullanim";
inline constexpr const char* kPatientField = "hastaAdi";
inline constexpr const char* kBookletField = "karneNo";
inline constexpr const char* kRegistryField = "sicilNo";
inline constexpr const char* kKinshipField = "yakinlik";
inline constexpr const char* kInstitutionField = "kurum";
inline constexpr const char* kDoctorField = "doktor";
inline constexpr const char* kDiplomaField = "diplomaNo";
inline constexpr const char* kDiagnosisField = "teshis";
inline constexpr const char* kSpecialStatusField = "ozelDurum";
inline constexpr const char* kDateField = "receteTarihi";

}  // namespace kavlora::demo::site
