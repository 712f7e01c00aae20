// Feeds arbitrary page text to every page reader: the list reader, the drug
// row reader with barcode lookup, the header values and the type letter. The
// first byte chooses whether the same text also serves as the drug page.
#include <cstddef>
#include <cstdint>
#include <string>

#include "DrugLines.h"
#include "LineBuffer.h"
#include "PrescriptionList.h"
#include "TextRoutines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool sameDrugPage = data[0] & 1;
    kavlora::LineBuffer page;
    page.setText(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    kavlora::LineBuffer work;

    kavlora::MemTable list = kavlora::MakePrescriptionListTable();
    kavlora::FillPrescriptionList(list, page, work);

    kavlora::MemTable lines = kavlora::MakeDrugLineTable();
    kavlora::ReadDrugRows(lines, page, work, "<TD align=right>Katki Payi </TD></TR>",
                          "<TD align=middle>TOPLAMLAR</TD>");
    kavlora::LineBuffer drugPage;
    if (sameDrugPage) drugPage = page;
    kavlora::AttachBarcodes(lines, drugPage);

    const std::string special = kavlora::HeadingValue(page, "<TD class=printHeading>Ozel Durumu</TD>",
                                                      "<TD class=printData>", "</TD></TR>", 1, 20);
    kavlora::PrescriptionTypeLetter(special, lines);
    kavlora::HeadingValue(page, "<TD align=left>GENEL TOPLAM</TD>", "<TD>", "</TD>", 4, 0);
    kavlora::TextAfterFirstBlank(special);
    return 0;
}
