#pragma once

#include <string>
#include <vector>

#include "LineBuffer.h"
#include "MemTable.h"

namespace kavlora {

/// The width of the drug name's column, STOKADI.
inline constexpr int kDrugNameWidth = 50;

/// The drug-line table: BARKOD (13), STOKADI (50), MIKTAR, FIYAT, KADET,
/// DOZU, TUTAR, HKPORAN; and ILACADI, the name as a person reads it, uncut,
/// which is what is stored. STOKADI keeps the name as the page text writes
/// it, as the drug page is searched for it.
MemTable MakeDrugLineTable();

/// Adds the drug rows of the saved page in `source` to `lines`: the block
/// from the line beginning with startMarker to the one beginning with
/// endMarker goes to `work`, its first two lines are dropped, and every ten
/// lines make one drug row until a row's ninth line closes the table. A row
/// whose first line names no drug corrects the line read last, and is passed
/// over when `lines` has none. `names`, when given, gets each new line's
/// name as a person reads it (not cut to the field).
void ReadDrugRows(MemTable& lines, const LineBuffer& source, LineBuffer& work,
                  const std::string& startMarker, const std::string& endMarker,
                  std::vector<std::string>* names = nullptr);

/// Sets the count and dose fields of the open row from a dosage such as
/// "2 X 1" (the numbers around the first capital X); 0 and 0 without an X.
void SplitDose(MemTable& table, const std::string& countField, const std::string& doseField,
               const std::string& dosage);

/// Gives each line the barcode of the drug page line that holds "left>" and
/// the first 30 characters of its name; removes lines left without barcode
/// and says which: their positions before removal, from 0, in order.
std::vector<std::size_t> AttachBarcodes(MemTable& lines, const LineBuffer& drugPage);

/// "Y" when the special status holds "YATAN"; else "R" when a line other
/// than a short injector has rate 0; else "E" when a line has rate 10; else
/// "Ç". Code page 1254. Moves the table's cursor.
std::string PrescriptionTypeLetter(const std::string& specialStatus, MemTable& lines);

}  // namespace kavlora
