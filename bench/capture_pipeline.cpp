// capture-pipeline: the page text, every reader and the self-check of a saved
// page on large pages as a web server writes them (a saved prescription of
// 300 drug rows with its drug page, and a list of 5,000 prescriptions),
// against the HTML parser alone on the same pages.
// capture-linear: the same work on a list of 5,000 prescriptions against a
// list of 500; ten times the rows should cost about ten times the time.
#include <string>
#include <vector>

#include <gumbo.h>

#include "BenchSupport.h"
#include "DrugLines.h"
#include "PageCapture.h"
#include "PageText.h"
#include "Pages.h"
#include "PrescriptionList.h"
#include "SelfCheck.h"
#include "TextRoutines.h"

namespace kavlora::bench {
namespace {

struct LargePages {
    std::string drugPage;
    std::string savedPage;
    std::string listPage;

    LargePages() {
        const demo::Prescription prescription = demo::PrescriptionWithDrugs(300);
        drugPage = demo::DrugInfoPage(prescription).html;
        savedPage = demo::SavedPage(prescription, demo::SaveKind::First).html;
        listPage = demo::ListPage(demo::PrescriptionList(5000), demo::ButtonForm::SameLine).html;
    }
};

const LargePages& Pages() {
    static const LargePages pages;
    return pages;
}

/// What the capture does with a completed page, without the store: page
/// text, recognition, the reader of its kind and the saved page's self-check.
class CapturePipeline {
public:
    void pass() {
        drugPage_.setText(SerializePageText(Pages().drugPage).value());
        PageContains("RECETE ILAC BILGILERI", drugPage_.text());

        savedPage_.setText(SerializePageText(Pages().savedPage).value());
        PageContains("RECETE KAYDEDILDI.", savedPage_.text());
        lines_.clear();
        DrugRowsRead read;
        ReadDrugRows(lines_, savedPage_, work_, "<TD align=right>Katki Payi </TD></TR>",
                     "<TD align=middle>TOPLAMLAR</TD>", &read.names);
        for (lines_.first(); !lines_.eof(); lines_.next()) read.amountSum += lines_.number("TUTAR");
        const std::vector<std::size_t> dropped = AttachBarcodes(lines_, drugPage_);
        const SavedHeader header = ReadSavedHeader(savedPage_);
        if (!CheckSavedPage(header, read, dropped, true).empty()) throw std::runtime_error("self-check failed");
        PrescriptionTypeLetter(header.specialStatus, lines_);
        if (lines_.recordCount() != 300) throw std::runtime_error("drug rows not read");

        listPage_.setText(SerializePageText(Pages().listPage).value());
        FillPrescriptionList(list_, listPage_, work_);
        if (list_.recordCount() != 5000) throw std::runtime_error("list rows not read");
    }

private:
    LineBuffer drugPage_, savedPage_, listPage_, work_;
    MemTable lines_ = MakeDrugLineTable();
    MemTable list_ = MakePrescriptionListTable();
};

class ParseOnly {
public:
    void pass() {
        for (const std::string* html : {&Pages().drugPage, &Pages().savedPage, &Pages().listPage}) {
            GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html->data(), html->size());
            benchmark::DoNotOptimize(output->root);
            gumbo_destroy_output(&kGumboDefaultOptions, output);
        }
    }
};

/// A list page of Rows prescriptions through page text and the list reader.
template <int Rows>
class ListCapture {
public:
    ListCapture()
        : html_(demo::ListPage(demo::PrescriptionList(Rows), demo::ButtonForm::NextLine).html) {}
    void pass() {
        page_.setText(SerializePageText(html_).value());
        FillPrescriptionList(list_, page_, work_);
        if (list_.recordCount() != Rows) throw std::runtime_error("list rows not read");
    }

private:
    std::string html_;
    LineBuffer page_, work_;
    MemTable list_ = MakePrescriptionListTable();
};

const bool registered = [] {
    RegisterComparison<CapturePipeline, ParseOnly>("capture-pipeline", 1, 1.5);
    RegisterComparison<ListCapture<5000>, ListCapture<500>>("capture-linear", 1, 12);
    return true;
}();

}  // namespace
}  // namespace kavlora::bench
