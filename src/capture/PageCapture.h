#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Conversions.h"
#include "Database.h"
#include "LineBuffer.h"
#include "MemTable.h"
#include "SelfCheck.h"

namespace kavlora {

struct SavedHeader;

/// What the pharmacist does when a saved page stored nothing (code page 1254).
inline const std::string kNothingStoredAdvice =
    Cp("Yapılacak: ilaç bilgileri sayfasını açın ve reçetenin değişikliklerini yeniden kaydedin.");

/// What a completed page was to the capture, by its markers.
enum class PageKind { Other, List, Deletion, DrugInfo, Saved, ChangesSaved };

/// Announces a stored prescription, or a saved one that stored nothing: the
/// window's kind, the notice text and what the self-check found (code page
/// 1254, "\r" line breaks; findings empty when all is well).
using RecordNotice =
    std::function<void(PrescriptionKind kind, const std::string& text, const std::string& findings)>;

/// A capture whose write failed for a reason that passes (IsPassingFailure),
/// or that waits behind earlier ones: nothing of it was stored, and its
/// pages are to be kept and stored later. Texts in code page 1254.
class CaptureWaits : public std::exception {
public:
    CaptureWaits(PageKind page, std::string notice, std::string cause, std::string failure,
                 std::string databaseMessage)
        : page_(page), notice_(std::move(notice)), cause_(std::move(cause)), failure_(std::move(failure)),
          databaseMessage_(std::move(databaseMessage)) {}
    const char* what() const noexcept override { return "capture waits"; }
    /// Saved or ChangesSaved for a saved page, Deletion for a deletion.
    PageKind page() const { return page_; }
    /// The notice: "Reçete bekletiliyor", the patient, the transaction
    /// number and "Veritabanı açılınca kaydedilecek.", a line each.
    const std::string& notice() const { return notice_; }
    /// Why it waits, for the pharmacist.
    const std::string& cause() const { return cause_; }
    /// The failure box's text, for when the capture cannot be kept either.
    const std::string& failure() const { return failure_; }
    const std::string& databaseMessage() const { return databaseMessage_; }

private:
    PageKind page_;
    std::string notice_, cause_, failure_, databaseMessage_;
};

/// What a browser window knows of the pages it has shown: the page text
/// buffers, the drug lines and prescription lists read so far, and its own
/// transaction for storing what the pages confirm. One per browser window,
/// discarded with it.
class PageCapture {
public:
    /// `generatorQuery` is the program's query for generator values (on its
    /// own transaction); `notice` is told of every stored prescription.
    PageCapture(Database& database, Query& generatorQuery, RecordNotice notice);

    PrescriptionKind prescriptionKind = 0;
    /// Set where captures may wait for the database: called before each
    /// write, it stores the captures that wait and says whether none is left.
    /// When some are left, or the write fails for a passing reason, the
    /// capture throws CaptureWaits instead of telling the user. Unset, every
    /// failure is told.
    std::function<bool()> storeWaitingFirst;
    /// For a kept capture stored later: a prescription the database already
    /// holds from the same page (the same transaction, patient, date, totals
    /// and number of lines; a deletion of the same number) is not stored
    /// again, and the notice says so.
    bool skipHeldPrescription = false;

    /// Handles one completed download. pageText is the page's serialised
    /// text in code page 1254, or nothing when the page could not be read
    /// (the previous page's text is handled again). A failed database write
    /// ends with SilentAbort after the user has been told. Says what the page
    /// was, whether or not it stored anything (Other in a window of another
    /// kind, which captures nothing, and for a page without text, whatever
    /// the text handled again was).
    PageKind ProcessCompletedPage(const std::optional<std::string>& pageText);

    /// The origin (scheme, host and port) of the pages handed in from now
    /// on. A drug page or a list serves only a saved or deletion page of its
    /// own origin: a change of origin forgets both.
    void SetPageOrigin(const std::string& origin);

    /// Replaces the memo's text with the page text; leaves it as it was when
    /// there is none.
    static void CapturePageSource(LineBuffer& memo, const std::optional<std::string>& pageText);

    /// What the self-check found on the last page handled: empty after any
    /// page but a saved one that did not match what was stored.
    const CaptureFindings& findings() const { return findings_; }
    /// The value the record counter was brought to on the last page handled,
    /// because it had fallen behind the records; nothing when it had not.
    std::optional<std::int64_t> counterBroughtTo() const { return counterBroughtTo_; }

    void StoreSavedPrescription();
    /// Records the first prescription of `before` with a number that `after`
    /// lacks; then `before` takes the rows of `after` and `after` is emptied.
    /// A refused write leaves both as they were, so that the same deletion
    /// page completing again tries once more; one that waits (CaptureWaits)
    /// is done as far as the window goes.
    void FindDeletedPrescription(MemTable& before, MemTable& after);
    void StoreDeletedPrescription(const std::string& prescriptionNo, const std::string& patientName,
                                  const std::string& cardNo, DateValue prescriptionDate);

    LineBuffer MemoMain;
    LineBuffer MemoDetay;
    LineBuffer MemoStok;
    MemTable RXHAR;
    MemTable RXLIST;
    MemTable RXLIST2;
    Transaction IBTR;
    Query QINS;

private:
    /// Handles MemoMain's text by its markers; what the text was.
    PageKind HandlePageText();
    void HandleSavedPage();
    /// Runs one capture's writes. A database failure outside the checked
    /// inserts (the attachment lost, a refused commit) undoes what they
    /// wrote, tells the user failureText with the database's message and
    /// ends the capture with SilentAbort, as a failed insert does.
    void StoreOrReport(PageKind page, const std::string& patientName, const std::string& transactionNo,
                       const std::function<void()>& write);
    /// False, storing nothing, for a prescription held already (skipHeldPrescription).
    bool InsertSavedPrescription(const SavedHeader& header);
    bool InsertDeletion(const std::string& prescriptionNo, const std::string& patientName,
                        const std::string& cardNo, DateValue prescriptionDate);
    static void TakeListAsItStands(MemTable& before, MemTable& after);
    /// Whether the rows `select` counts on the capture's transaction are any.
    bool AnyHeld(const std::string& select, const std::function<void(Query&)>& bind);

    /// Tells of a saved page that stored nothing.
    void AnnounceNothingStored(const SavedHeader& header);
    /// The findings' lines, separated by "\r".
    std::string FindingsText() const;

    Query& generatorQuery_;
    RecordNotice notice_;
    CaptureFindings findings_;
    std::optional<std::int64_t> counterBroughtTo_;
    std::string lastStoredTransaction_;  ///< of the prescription this window stored (or tried) last
    std::string pageOrigin_;
};

/// Whether a page's text (code page 1254) carries a marker of a page that
/// captures: a list, a deletion, a drug page or a saved page.
bool CarriesCaptureMarker(const std::string& pageText);

/// The header of a saved prescription as the page shows it, each value read
/// below its heading cell and cut to what the store keeps.
/// A saved page's header values as a person reads them on the page, each cut
/// to the width of the column it is stored in.
struct SavedHeader {
    std::string prescriptionDate, transaction, registryNo, bookletNo, kinship, institution,
        diagnosis, specialStatus, doctor, diplomaNo, patientName;
    std::string total, discount, hkp, net;  ///< the four grand totals
    std::vector<CutValue> cut;  ///< the values that did not fit, in page order

    /// The first ten characters of the transaction cell.
    std::string transactionDate() const;
    /// The transaction cell from its twelfth character on.
    std::string transactionNo() const;
};
SavedHeader ReadSavedHeader(const LineBuffer& page);

/// "dd.MM.yyyy", the Turkish short date.
std::string FormatShortDate(DateValue date);

}  // namespace kavlora
