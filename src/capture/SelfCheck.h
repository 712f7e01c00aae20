#pragma once

#include <string>
#include <vector>

#include "MemTable.h"

namespace kavlora {

struct SavedHeader;

/// A value longer than the column it is stored in, stored cut (code page 1254).
struct CutValue {
    std::string field;  ///< its name for the pharmacist
    int width = 0;      ///< the characters the column keeps
    std::string whole;  ///< the value as the page shows it
};

/// What the self-check of one saved page found: what the page showed and the
/// store did not get, totals that do not add up, header values missing. Texts
/// in code page 1254. Empty when all is well.
struct CaptureFindings {
    /// Why a saved page stored nothing.
    enum class NothingStored { No, NoDrugPage, NoDrugOnDrugPage };

    std::vector<std::string> droppedDrugs;  ///< names as the page writes them, in page order
    NothingStored nothingStored = NothingStored::No;
    std::string pageTotal;   ///< the page's prescription total, when it disagrees
    std::string linesTotal;  ///< the sum of the lines read, when it disagrees
    std::vector<std::string> missingHeader;  ///< names of header values missing or unreadable
    std::vector<CutValue> cutValues;          ///< header values, then drug names, stored cut

    bool empty() const;
    /// One Turkish sentence a finding, in the order above.
    std::vector<std::string> Lines() const;
};

/// What a saved page's drug table gave before barcodes were attached.
struct DrugRowsRead {
    std::vector<std::string> names;  ///< each line's name as the page writes it
    double amountSum = 0;            ///< the sum of the lines' amounts
};

/// Checks a saved page: `read` is its drug table as read (names as a person
/// reads them), `dropped` the
/// positions (from 0) of the lines removed for want of a barcode,
/// drugPageSeen whether a drug information page came since the last saved
/// page. A page whose table had no line at all did not store nothing by the
/// barcode rule; only its totals and header are checked.
CaptureFindings CheckSavedPage(const SavedHeader& header, const DrugRowsRead& read,
                               const std::vector<std::size_t>& dropped, bool drugPageSeen);

/// An amount as the page writes it: "1.234,56".
std::string FormatAmount(double amount);

}  // namespace kavlora
