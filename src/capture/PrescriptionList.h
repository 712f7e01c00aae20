#pragma once

#include "LineBuffer.h"
#include "MemTable.h"

namespace kavlora {

/// A list of prescriptions: RECETENO (20), RECTAR (date), HASTAADI (50), KARNENO (20).
MemTable MakePrescriptionListTable();

/// Replaces the rows of `table` with the prescriptions of the list page in
/// `page` (using `work` as working space). Reads nothing when the page's
/// "receteSayisi" count is not above 0.
void FillPrescriptionList(MemTable& table, const LineBuffer& page, LineBuffer& work);

}  // namespace kavlora
