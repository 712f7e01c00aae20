/*
 * Recognises the pharmacy pages by their marker texts and stores what they report in the database.
 * A list page is remembered in RXLIST, a drug page in MemoStok, and neither writes anything by
 * itself. A later saved page is joined with the remembered drug page into a prescription, and a
 * later deletion page is compared with the remembered list to learn which prescription went. Both
 * kinds of write pass through StoreOrReport, which makes earlier waiting captures go first and
 * decides what a database failure means. The order in which pages arrive therefore matters.
 */
#include "PageCapture.h"

#include <cmath>
#include <cstdio>
#include <unordered_set>
#include <utility>

#include "DrugLines.h"
#include "Errors.h"
#include "PrescriptionList.h"
#include "StoreRoutines.h"
#include "TextRoutines.h"

namespace kavlora {
namespace {

/// The marker texts that tell the pages apart: exact and case-sensitive, in
/// the page text's code page.
struct PageMarkers {
    // The break inside a marker is CR LF because LineBuffer joins its lines that way; a lone LF
    // would not match the text HandlePageText searches.
    std::string list = Cp("KAYIT TARİHLİ REÇETE \r\nLİSTESİ");
    std::string deletion = Cp("REÇETE \r\nSİLİNDİ!!!");
    std::string drugPageAscii = "RECETE ILAC BILGILERI";
    std::string drugPage = Cp("REÇETE İLAÇ BİLGİLERİ");
    std::string savedAscii = "RECETE KAYDEDILDI.";
    std::string savedChanges = Cp("REÇETE DEĞİŞİKLİKLERİ \r\nKAYDEDİLDİ.");
};

const PageMarkers& Markers() {
    static const PageMarkers markers;
    return markers;
}

const char* const kInsertPrescription =
    "INSERT INTO RECETE (KAYNO, KURUM, RECTAR, ALISTAR, TCKIMLIKNO, SICILNO, KARNENO, YAKKOD, "
    "SAGKURKOD, TESHIS, OZELDURUM, DOKDIPNO, DOKTORSICIL, DOKTORADSOYAD, RECTIP, ISLEMNO, HASTAAD, "
    "HASTASOYAD, HASTAADSOYAD, RECTUTAR, HKPTUTAR, ISKTUTAR, NETTUTAR, AKTAR, SIL) VALUES (:KAYNO, "
    ":KURUM, :RECTAR, :ALISTAR, :TCKIMLIKNO, :SICILNO, :KARNENO, :YAKKOD, :SAGKURKOD, :TESHIS, "
    ":OZELDURUM, :DOKDIPNO, :DOKTORSICIL, :DOKTORADSOYAD, :RECTIP, :ISLEMNO, :HASTAAD, :HASTASOYAD, "
    ":HASTAADSOYAD, :RECTUTAR, :HKPTUTAR, :ISKTUTAR, :NETTUTAR, :AKTAR, :SIL)";
// RECID carries the KAYNO of the prescription's row, which is how the line count in
// kCountHeldPrescription finds these rows.
const char* const kInsertDrugLine =
    "INSERT INTO RECHAR (RECID, SIRA, BARKOD, STOKADI, MIKTAR, FIYAT, TUTAR, KADET, DOZU, HKPORAN) "
    "VALUES (:RECID, :SIRA, :BARKOD, :STOKADI, :MIKTAR, :FIYAT, :TUTAR, :KADET, :DOZU, :HKPORAN)";
const char* const kInsertDeletion =
    "INSERT INTO RECETE (KURUM, RECTAR, KARNENO, ISLEMNO, HASTAADSOYAD, AKTAR, SIL)  VALUES "
    "(:KURUM, :RECTAR, :KARNENO, :ISLEMNO, :HASTAADSOYAD, :AKTAR, :SIL) ";

/// A prescription stored from the same saved page: amounts are compared to
/// the cent, since the dialect keeps them as floating point.
const char* const kCountHeldPrescription =
    "SELECT COUNT(*) FROM RECETE R WHERE R.SIL = 'H' AND R.ISLEMNO = :ISLEMNO AND R.HASTAADSOYAD = "
    ":HASTAADSOYAD AND R.RECTAR = :RECTAR AND ABS(R.RECTUTAR - :RECTUTAR) < 0.005 AND ABS(R.NETTUTAR - "
    ":NETTUTAR) < 0.005 AND (SELECT COUNT(*) FROM RECHAR H WHERE H.RECID = R.KAYNO) = :SATIR";
// Deletion rows are written with SIL = 'E' and prescriptions with 'H', so the two lookups do not
// match each other's rows even for the same ISLEMNO.
const char* const kCountHeldDeletion = "SELECT COUNT(*) FROM RECETE WHERE SIL = 'E' AND ISLEMNO = :ISLEMNO";

/// The notice's line for a kept capture the database held already.
const std::string kHeldAlreadyText = Cp("Bekletilen kopyası ikinci kez kaydedilmedi.");
/// What the pharmacist does after a refusal that does not pass by itself.
const char* const kSavedRefusedAdvice =
    "Yapılacak: bayiniz sorunu giderdikten sonra reçetenin değişikliklerini yeniden kaydedin.";
const char* const kDeletionRefusedAdvice =
    "Yapılacak: reçetenin silindiğini bayinize bildirin; eczane programında elle işlenmelidir.";

const char* const kPrintData = "<TD class=printData>";
const char* const kPrintHeading = "<TD class=printHeading>";
const char* const kCellEnd = "</TD>";
const char* const kRowEnd = "</TD></TR>";
const char* const kTotals = "<TD align=left>GENEL TOPLAM</TD>";

/// The lines that name a prescription in a failure message.
std::string PrescriptionNamed(const std::string& patientName, const std::string& transactionNo) {
    return Cp("\rHasta Adı : ") + patientName + "\r" + Cp("İşlem No  : ") + transactionNo;
}

}  // namespace

SavedHeader ReadSavedHeader(const LineBuffer& page) {
    SavedHeader header;
    // Reads one value and notes a loss: when the column width shortens the text, the full text
    // goes to header.cut together with the field's name. An empty field name means that a cut is
    // not reported.
    auto value = [&](const std::string& heading, const std::string& prefix, const char* end, int offset,
                     const char* field, int width) {
        const std::string whole = TrimBlanks(ReadableText(HeadingValue(page, heading, prefix, end, offset, 0)));
        std::string kept = CutToColumn(whole, width);
        if (kept != whole && *field) header.cut.push_back({Cp(field), width, whole});
        return kept;
    };
    auto data = [&](const char* heading, const char* end, const char* field, int width) {
        return value(std::string(kPrintHeading) + heading, kPrintData, end, 1, field, width);
    };
    auto totalAt = [&](int offset) { return value(kTotals, "<TD>", kCellEnd, offset, "", 0); };
    // The date cell may add the time, which the ten characters leave out.
    header.prescriptionDate = data("Recete Tarihi </TD>", kCellEnd, "", 10);
    // This value stands in a printHeading cell, unlike those read through `data`, so the prefix is
    // given here.
    header.transaction = value(std::string(kPrintHeading) + "Islem Tarihi - No </TD>", kPrintHeading, kRowEnd, 1, "", 0);
    header.registryNo = data("Sicil/Tahsis No </TD>", kCellEnd, "Sicil/Tahsis no", 20);
    header.bookletNo = data("Karne No </TD>", kRowEnd, "Karne no", 20);
    header.kinship = data("Yakinlik </TD>", kRowEnd, "Yakınlık", 20);
    header.institution = data("Kurum</TD>", kCellEnd, "Kurum", 20);
    // Diagnoses are often longer than their column: a finding for each would
    // keep nearly every notice open, and there is nothing to complete.
    header.diagnosis = data("Recete Teshisi</TD>", kCellEnd, "", 20);
    header.specialStatus = data("Ozel Durumu</TD>", kRowEnd, "Özel durumu", 20);
    header.doctor = data("Doktor</TD>", kCellEnd, "Doktor", 50);
    header.diplomaNo = data("Diploma No</TD>", kRowEnd, "Diploma no", 20);
    header.patientName = data("Hasta Adi </TD>", kCellEnd, "Hasta adı", 50);
    // The four totals share one heading and differ only in their offset from it, so the order of
    // these offsets decides which amount is which.
    header.total = totalAt(1);
    header.discount = totalAt(2);
    header.hkp = totalAt(3);
    header.net = totalAt(4);
    return header;
}

// The cell holds ten characters of date, one separator and then the number, so the number starts
// at index 11.
std::string SavedHeader::transactionDate() const { return transaction.substr(0, 10); }

std::string SavedHeader::transactionNo() const {
    // substr would throw for a text shorter than 11 characters; such a text has no number and
    // gives an empty one.
    return transaction.size() > 11 ? transaction.substr(11) : "";
}

std::string FormatShortDate(DateValue date) {
    // A DateValue counts days, with the time of day as its fraction. floor rounds down below zero
    // as well, so -0.25 belongs to day -1 and not to day 0.
    const CivilDate civil = CivilFromDays(static_cast<long>(std::floor(date)));
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", civil.day, civil.month, civil.year);
    return text;
}

// QINS works inside IBTR, so what it executes is kept or undone with that transaction. The
// generator query comes from the caller, and an empty `notice` means that nothing is announced.
PageCapture::PageCapture(Database& database, Query& generatorQuery, RecordNotice notice)
    : RXHAR(MakeDrugLineTable()),
      RXLIST(MakePrescriptionListTable()),
      RXLIST2(MakePrescriptionListTable()),
      IBTR(database, TransactionEnd::Commit),
      QINS(database, IBTR),
      generatorQuery_(generatorQuery),
      notice_(std::move(notice)) {}

void PageCapture::CapturePageSource(LineBuffer& memo, const std::optional<std::string>& pageText) {
    // Without a text the memo keeps the previous page, which ProcessCompletedPage then handles
    // again.
    if (pageText) memo.setText(*pageText);
}

PageKind PageCapture::ProcessCompletedPage(const std::optional<std::string>& pageText) {
    // For any other kind the page is left unread, and the findings of the page before stay as they
    // were.
    if (prescriptionKind != 0) return PageKind::Other;
    findings_ = {};
    counterBroughtTo_.reset();
    CapturePageSource(MemoMain, pageText);
    const PageKind handled = HandlePageText();
    // The text handled again was the page before's: this page was none of its kind.
    return pageText ? handled : PageKind::Other;
}

void PageCapture::SetPageOrigin(const std::string& origin) {
    // The same origin must change nothing, since the list or drug page seen earlier is needed by
    // the next page. A different origin forgets both, so that its pages are not compared with or
    // completed from another's.
    if (origin == pageOrigin_) return;
    pageOrigin_ = origin;
    RXHAR.clear();
    MemoStok.clear();
    RXLIST.clear();
}

bool CarriesCaptureMarker(const std::string& pageText) {
    const PageMarkers& markers = Markers();
    // These are the same markers that HandlePageText tests; a kind added there needs its marker
    // here too. Nothing is stored or remembered by asking.
    for (const auto* kind : {&markers.list, &markers.deletion, &markers.drugPageAscii, &markers.drugPage,
                             &markers.savedAscii, &markers.savedChanges}) {
        if (PageContains(*kind, pageText)) return true;
    }
    return false;
}

PageKind PageCapture::HandlePageText() {
    const std::string& page = MemoMain.text();
    const PageMarkers& markers = Markers();
    const bool list = PageContains(markers.list, page);
    const bool deletion = PageContains(markers.deletion, page);
    // A deletion page may show the list as well. Taken for a plain list, it would replace RXLIST,
    // and the row that has gone could no longer be found.
    if (list && !deletion) {
        FillPrescriptionList(RXLIST, MemoMain, MemoDetay);
        return PageKind::List;
    }
    // Once the branch above is passed, `list` can be true only together with `deletion`.
    if (list || deletion) {
        FillPrescriptionList(RXLIST2, MemoMain, MemoDetay);
        // RXLIST is the list from before and RXLIST2 the one this page shows.
        FindDeletedPrescription(RXLIST, RXLIST2);
        MemoDetay.clear();
        return PageKind::Deletion;
    }
    if (PageContains(markers.drugPageAscii, page) || PageContains(markers.drugPage, page)) {
        RXHAR.clear();
        // Only the latest drug page is kept. It waits here for the saved page, whose lines take
        // their barcodes from it.
        MemoStok.setText(page);
        return PageKind::DrugInfo;
    }
    const bool saved = PageContains(markers.savedAscii, page);
    if (saved || PageContains(markers.savedChanges, page)) {
        HandleSavedPage();
        // A page with both saved markers counts as Saved; the handling is the same for either.
        return saved ? PageKind::Saved : PageKind::ChangesSaved;
    }
    return PageKind::Other;
}

void PageCapture::HandleSavedPage() {
    // The lines of a failed prescription must never be stored with a later one.
    struct CleanUp {
        // A destructor does the clearing, so it also happens when storing throws CaptureWaits or
        // SilentAbort.
        PageCapture& capture;
        ~CleanUp() {
            capture.RXHAR.clear();
            capture.MemoDetay.clear();
            capture.MemoStok.clear();
        }
    } cleanUp{*this};
    DrugRowsRead read;
    ReadDrugRows(RXHAR, MemoMain, MemoDetay, "<TD align=right>Katki Payi </TD></TR>",
                 "<TD align=middle>TOPLAMLAR</TD>", &read.names);
    // Summed before AttachBarcodes removes lines, so the sum covers every row read from the page,
    // also those that will not be stored.
    for (RXHAR.first(); !RXHAR.eof(); RXHAR.next()) read.amountSum += RXHAR.number("TUTAR");
    const bool drugPageSeen = !MemoStok.text().empty();
    // The positions count the lines before removal. As each new line also added one entry to
    // read.names, position 1 stands for the second name there, provided the table was empty at the
    // start.
    const std::vector<std::size_t> dropped = AttachBarcodes(RXHAR, MemoStok);

    const SavedHeader header = ReadSavedHeader(MemoMain);
    // The same saved page completing again finds the drug page used up: it
    // is the prescription stored last, not one that stored nothing.
    const bool handledAgain = RXHAR.recordCount() == 0 && !lastStoredTransaction_.empty() &&
                              header.transactionNo() == lastStoredTransaction_;
    if (!handledAgain) findings_ = CheckSavedPage(header, read, dropped, drugPageSeen);
    if (findings_.nothingStored != CaptureFindings::NothingStored::No) {
        AnnounceNothingStored(header);
        return;
    }
    StoreSavedPrescription();
}

void PageCapture::AnnounceNothingStored(const SavedHeader& header) {
    // The reason and what to do come under the text, where long lines wrap.
    if (!notice_) return;
    notice_(prescriptionKind, Cp("Reçete Aktarılmadı") + PrescriptionNamed(header.patientName, header.transactionNo()),
            FindingsText() + "\r" + kNothingStoredAdvice);
}

std::string PageCapture::FindingsText() const {
    std::string text;
    for (const std::string& line : findings_.Lines()) text += (text.empty() ? "" : "\r") + line;
    return text;
}

void PageCapture::StoreSavedPrescription() {
    // A return here leaves lastStoredTransaction_ alone and announces nothing.
    if (RXHAR.recordCount() == 0) return;
    const SavedHeader header = ReadSavedHeader(MemoMain);
    const std::string transactionNo = header.transactionNo();
    // A failed write has been told: the page completing again is not told anew.
    lastStoredTransaction_ = transactionNo;
    // Stays false when the database held the prescription already. When the write fails,
    // StoreOrReport throws and the notice below is not reached.
    bool stored = false;
    StoreOrReport(PageKind::Saved, header.patientName, transactionNo,
                  [&] { stored = InsertSavedPrescription(header); });
    if (notice_) {
        notice_(prescriptionKind,
                Cp(stored ? "Reçete Kaydedildi" : "Reçete Zaten Kaydedilmişti") + Cp("\r\rHasta Adı : ") +
                    header.patientName + "\r" + Cp("Reç.Tarihi: ") +
                    FormatShortDate(TextToDate(header.prescriptionDate)) + "\r" + Cp("İşlem No  : ") + transactionNo,
                stored ? FindingsText() : kHeldAlreadyText);
    }
}

// Runs `write` and sorts its outcome. A normal return means that the write went through or the
// record was held already. CaptureWaits means that the capture is to be stored later, and
// SilentAbort that the failure has been shown. Callers must announce success only after this
// returns.
void PageCapture::StoreOrReport(PageKind page, const std::string& patientName, const std::string& transactionNo,
                                const std::function<void()>& write) {
    const bool deletion = page == PageKind::Deletion;
    const std::string failure = Cp(deletion ? "Silinen Reçete Bilgisi Kaydedilemedi" : "Reçete Kaydedilemedi") +
                                PrescriptionNamed(patientName, transactionNo) + "\r" +
                                Cp("Hiçbir bilgisi kaydedilmedi.");
    // The exception carries both texts: the waiting notice, and `failure`, the refusal message
    // that is otherwise shown at once.
    const auto waits = [&](const std::string& cause, const std::string& databaseMessage) {
        // In the notice's lines, so that each fits its width.
        return CaptureWaits(page,
                            Cp(deletion ? "Silinen reçete bekletiliyor\r\rHasta Adı : " : "Reçete bekletiliyor\r\rHasta Adı : ") +
                                patientName + "\r" + Cp("İşlem No  : ") + transactionNo + "\r" +
                                Cp("Veritabanı açılınca kaydedilecek."),
                            cause, failure, databaseMessage);
    };
    // Captures are stored in the order they came: while earlier ones wait,
    // this one waits behind them.
    if (storeWaitingFirst && !storeWaitingFirst())
        throw waits(Cp("Daha önce bekletilen reçeteler de henüz kaydedilemedi."), "");
    // The header and the lines are written in one transaction: whatever
    // failed, nothing of the prescription is kept, nor committed later with
    // the next one, and no transaction stays open after it.
    try {
        write();
    } catch (const DatabaseError& error) {
        // Done before the error is sorted, so both ways out leave with the transaction ended.
        RollBackAndEnd(IBTR);
        // A failure that passes by itself leads to waiting; one that does not is reported with
        // advice, since trying again later would meet it again.
        if (storeWaitingFirst && IsPassingFailure(error)) throw waits(PassingFailureCause(error), error.what());
        ShowStoreFailure(failure + "\r" + Cp(deletion ? kDeletionRefusedAdvice : kSavedRefusedAdvice), error.what());
        // The message has been shown, so this only stops the callers from going on to their
        // success notice.
        throw SilentAbort();
    }
}

// Runs a COUNT query and tells whether it found a row. The caller must have prepared IBTR. QINS is
// used for it and closed again, so its SQL and parameters have to be set anew before the insert.
bool PageCapture::AnyHeld(const std::string& select, const std::function<void(Query&)>& bind) {
    QINS.close();
    QINS.setSql(select);
    ClearQueryParams(QINS);
    bind(QINS);
    QINS.open();
    const bool any = QINS.asInteger(std::size_t{0}) > 0;
    QINS.close();
    return any;
}

bool PageCapture::InsertSavedPrescription(const SavedHeader& header) {
    PrepareTransaction(IBTR);
    const std::string doctorName = TextAfterFirstBlank(header.doctor).substr(0, 50);
    const std::string transactionNo = header.transactionNo();
    if (skipHeldPrescription && AnyHeld(kCountHeldPrescription, [&](Query& query) {
            // The insert stores these texts in upper case, so the lookup has to convert them the
            // same way or it would miss the row.
            query.paramByName("ISLEMNO").setText(TurkishUpperCase(transactionNo));
            query.paramByName("HASTAADSOYAD").setText(TurkishUpperCase(header.patientName));
            query.paramByName("RECTAR").setDate(TextToDate(header.prescriptionDate));
            query.paramByName("RECTUTAR").setDouble(TextToAmount(header.total));
            query.paramByName("NETTUTAR").setDouble(TextToAmount(header.net));
            // The number of lines left after AttachBarcodes, which equals the number of RECHAR
            // rows the first storing wrote.
            query.paramByName("SATIR").setInteger(RXHAR.recordCount());
        })) {
        // Only a query has run; the commit just ends the transaction, and false makes the caller
        // say that the record was held already.
        CommitAndEnd(IBTR);
        return false;
    }
    // Has to come before the next value is taken, as the new KAYNO comes from that counter.
    counterBroughtTo_ = KeepCounterAhead(generatorQuery_);
    const std::int64_t kayno = GeneratorValue(generatorQuery_, "RECETE", 1);

    QINS.close();
    QINS.setSql(kInsertPrescription);
    // TCKIMLIKNO, HASTAAD and HASTASOYAD are named in the statement but not set below, so they
    // must not carry anything over.
    ClearQueryParams(QINS);
    QINS.paramByName("KAYNO").setInteger(kayno);
    QINS.paramByName("KURUM").setInteger(PrescriptionKindCode(prescriptionKind));
    QINS.paramByName("RECTAR").setDate(TextToDate(header.prescriptionDate));
    QINS.paramByName("ALISTAR").setDate(TextToDate(header.transactionDate()));
    QINS.paramByName("SICILNO").setText(TurkishUpperCase(header.registryNo));
    QINS.paramByName("KARNENO").setText(TurkishUpperCase(header.bookletNo));
    QINS.paramByName("YAKKOD").setText(TurkishUpperCase(header.kinship));
    QINS.paramByName("SAGKURKOD").setText(TurkishUpperCase(header.institution));
    QINS.paramByName("TESHIS").setText(TurkishUpperCase(header.diagnosis));
    QINS.paramByName("OZELDURUM").setText(TurkishUpperCase(header.specialStatus));
    QINS.paramByName("DOKDIPNO").setText(TurkishUpperCase(header.diplomaNo));
    QINS.paramByName("DOKTORSICIL").setText("");
    QINS.paramByName("DOKTORADSOYAD").setText(TurkishUpperCase(doctorName));
    // This moves the cursor of RXHAR; the line loop below starts again with first().
    QINS.paramByName("RECTIP").setText(PrescriptionTypeLetter(header.specialStatus, RXHAR));
    QINS.paramByName("ISLEMNO").setText(TurkishUpperCase(transactionNo));
    QINS.paramByName("HASTAADSOYAD").setText(TurkishUpperCase(header.patientName));
    QINS.paramByName("RECTUTAR").setDouble(TextToAmount(header.total));
    QINS.paramByName("HKPTUTAR").setDouble(TextToAmount(header.hkp));
    QINS.paramByName("ISKTUTAR").setDouble(TextToAmount(header.discount));
    QINS.paramByName("NETTUTAR").setDouble(TextToAmount(header.net));
    QINS.paramByName("AKTAR").setText("H");
    // The held-prescription lookup asks for this 'H'.
    QINS.paramByName("SIL").setText("H");
    QINS.execSql();

    QINS.close();
    QINS.setSql(kInsertDrugLine);
    // Numbers the lines that are left, so a removed one makes no gap: three rows with the second
    // dropped are stored as 1 and 2.
    int sira = 1;
    // Each pass sets all ten parameters, so no value of the line before remains.
    for (RXHAR.first(); !RXHAR.eof(); RXHAR.next(), ++sira) {
        QINS.paramByName("RECID").setInteger(kayno);
        QINS.paramByName("SIRA").setInteger(sira);
        QINS.paramByName("BARKOD").setText(RXHAR.text("BARKOD"));
        // The column STOKADI receives the readable name from ILACADI; the table's own STOKADI
        // holds the page's spelling, which served the barcode search.
        QINS.paramByName("STOKADI").setText(CutToColumn(RXHAR.text("ILACADI"), kDrugNameWidth));
        for (const char* field : {"MIKTAR", "FIYAT", "TUTAR", "KADET", "DOZU", "HKPORAN"})
            QINS.paramByName(field).setDouble(RXHAR.number(field));
        QINS.execSql();
    }
    // Reached only when every line was inserted; an error before this goes to StoreOrReport, which
    // rolls back the header row too.
    CommitAndEnd(IBTR);
    return true;
}

void PageCapture::TakeListAsItStands(MemTable& before, MemTable& after) {
    // The list as it now stands is what the next deletion, made from this
    // page, is compared with; a refresh of this page then finds nothing missing.
    std::swap(before, after);
    after.clear();
}

// Stores the first prescription that `before` has and `after` lacks. With 7, 8, 9 before and 7, 9
// after, it is 8. If `before` is empty nothing is stored, and the new list is only kept for the
// next comparison.
void PageCapture::FindDeletedPrescription(MemTable& before, MemTable& after) {
    std::unordered_set<std::string> remaining;
    for (after.first(); !after.eof(); after.next()) remaining.insert(after.text("RECETENO"));
    for (before.first(); !before.eof(); before.next()) {
        const std::string number = before.text("RECETENO");
        // A row without a number cannot be told from others, so it does not count as missing.
        if (!number.empty() && !remaining.count(number)) {
            try {
                StoreDeletedPrescription(number, before.text("HASTAADI"), before.text("KARNENO"),
                                         before.number("RECTAR"));
            } catch (const CaptureWaits&) {
                // Kept to be stored later: to this window it is done.
                TakeListAsItStands(before, after);
                throw;
            }
            // One page reports one deletion, so the search ends at the first missing number.
            break;
        }
    }
    TakeListAsItStands(before, after);
}

void PageCapture::StoreDeletedPrescription(const std::string& prescriptionNo,
                                           const std::string& patientName, const std::string& cardNo,
                                           DateValue prescriptionDate) {
    // Works as in StoreSavedPrescription: false after a normal return means that the deletion was
    // in the database before.
    bool stored = false;
    StoreOrReport(PageKind::Deletion, patientName, prescriptionNo,
                  [&] { stored = InsertDeletion(prescriptionNo, patientName, cardNo, prescriptionDate); });
    if (notice_) {
        notice_(prescriptionKind,
                Cp(stored ? "Reçete Silindi" : "Silinen Reçete Zaten Kaydedilmişti") + Cp("\r\rHasta Adı : ") +
                    patientName + "\r" + Cp("Reç.Tarihi: ") + FormatShortDate(prescriptionDate) + "\r" +
                    Cp("İşlem No  : ") + prescriptionNo,
                stored ? "" : kHeldAlreadyText);
    }
}

bool PageCapture::InsertDeletion(const std::string& prescriptionNo, const std::string& patientName,
                                 const std::string& cardNo, DateValue prescriptionDate) {
    PrepareTransaction(IBTR);
    // The number alone identifies a deletion here, without the patient, date and amounts that the
    // lookup for a prescription compares.
    if (skipHeldPrescription && AnyHeld(kCountHeldDeletion, [&](Query& query) {
            query.paramByName("ISLEMNO").setText(TurkishUpperCase(prescriptionNo));
        })) {
        CommitAndEnd(IBTR);
        return false;
    }
    counterBroughtTo_ = KeepCounterAhead(generatorQuery_);  // the table's trigger takes the next value
    QINS.close();
    QINS.setSql(kInsertDeletion);
    // KURUM, RECTAR and the other five parameters are all set below.
    ClearQueryParams(QINS);
    QINS.paramByName("KURUM").setInteger(PrescriptionKindCode(0));
    QINS.paramByName("RECTAR").setDate(prescriptionDate);
    QINS.paramByName("KARNENO").setText(TurkishUpperCase(cardNo));
    QINS.paramByName("ISLEMNO").setText(TurkishUpperCase(prescriptionNo));
    QINS.paramByName("HASTAADSOYAD").setText(TurkishUpperCase(patientName));
    QINS.paramByName("AKTAR").setText("H");
    // Marks the row as a deletion; kCountHeldDeletion searches for this value.
    QINS.paramByName("SIL").setText("E");
    QINS.execSql();
    CommitAndEnd(IBTR);
    return true;
}

}  // namespace kavlora
