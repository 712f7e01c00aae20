/*
 * Binds the demo site's paths to handlers that turn query and form fields into calls on the shared
 * book and answer with a page built from what it returns. The handlers keep nothing between
 * requests; what lasts is in the book. Those that change it do so first and build the page from
 * the result, so the page shows the prescription or list as kept. A prescription that is not there
 * gets the same 404 page on every path that looks one up.
 */
#include "Routes.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>

#include "EntryForm.h"
#include "Pages.h"
#include "PrescriptionBook.h"
#include "SiteNames.h"

namespace kavlora::demo {
namespace {

void Send(httplib::Response& res, const HtmlPage& page, int status = 200) {
    res.status = status;
    // Bytes and content type both come from the page because pages differ in character set: the
    // start page is UTF-8, the saved page windows-1254.
    res.set_content(EncodedBytes(page), ContentType(page));
}

void SendNoSuchPrescription(httplib::Response& res) {
    Send(res, MessagePage("Reçete Bulunamadı", "Bu numarayla kayıtlı bir reçete yok."), 404);
}

// An absent field reads as an empty string, so anything but the detailed value gives SameLine.
ButtonForm ViewOf(const httplib::Request& req) {
    return req.get_param_value(site::kViewField) == site::kDetailedView ? ButtonForm::NextLine
                                                                        : ButtonForm::SameLine;
}

/// The fields whose names begin with `prefix`, by what follows it.
std::vector<std::pair<std::string, std::string>> FieldsWithPrefix(const httplib::Request& req,
                                                                  const std::string& prefix) {
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& [name, value] : req.params) {
        if (name.starts_with(prefix)) found.emplace_back(name.substr(prefix.size()), value);
    }
    return found;
}

/// Line number → quantity, from the quantity inputs of the drug information page.
std::map<int, int> PostedQuantities(const httplib::Request& req) {
    std::map<int, int> quantities;
    for (const auto& [line, value] : FieldsWithPrefix(req, site::kQuantityField)) {
        const auto lineNo = ParseQuantity(line);
        const auto quantity = ParseQuantity(value);
        // A field whose line number or quantity does not parse is dropped, and the book then
        // leaves that line's quantity as it was.
        if (lineNo && quantity) quantities[*lineNo] = *quantity;
    }
    return quantities;
}

/// How long the pop-up stays open: the "bekle" parameter in milliseconds,
/// two seconds by default, at most a minute.
int PopupDelay(const httplib::Request& req) {
    const std::string text = req.get_param_value(site::kDelayField);
    int delay = 2000;
    // from_chars leaves delay untouched when it finds no number or one too big for int, so "abc"
    // keeps 2000; "500x" gives 500, while "-5" is clamped to 0 and "90000" to 60000.
    if (!text.empty()) std::from_chars(text.data(), text.data() + text.size(), delay);
    return std::clamp(delay, 0, 60000);
}

}  // namespace

void AddRoutes(httplib::Server& server, PrescriptionBook& book) {
    server.Get("/",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect(site::kStartPath); });
    // The path is a regular expression, so a closing slash is optional.
    server.Get("/eczane/?", [&book](const httplib::Request&, httplib::Response& res) {
        Send(res, StartPage(book.all()));
    });
    server.Get(site::kEntryPath,
               [](const httplib::Request&, httplib::Response& res) { Send(res, EntryFormPage("")); });
    server.Post(site::kEntryPath, [&book](const httplib::Request& req, httplib::Response& res) {
        const EntryResult entry = ReadEntryForm(req.params);
        // A rejected form comes back with its problem, and nothing enters the book.
        if (!entry.prescription) return Send(res, EntryFormPage(entry.problem));
        Send(res, DrugInfoPage(book.enter(*entry.prescription)));
    });
    server.Get(site::kDrugInfoPath, [&book](const httplib::Request& req, httplib::Response& res) {
        const auto prescription = book.find(req.get_param_value(site::kNumberField));
        if (!prescription) return SendNoSuchPrescription(res);
        Send(res, DrugInfoPage(*prescription));
    });
    server.Post(site::kSavePath, [&book](const httplib::Request& req, httplib::Response& res) {
        const auto saved = book.save(req.get_param_value(site::kNumberField), PostedQuantities(req));
        if (!saved) return SendNoSuchPrescription(res);
        // The book has already counted this save, so 1 means the first one.
        Send(res, SavedPage(*saved, saved->saveCount == 1 ? SaveKind::First : SaveKind::Changes));
    });
    server.Get(site::kListPath, [&book](const httplib::Request& req, httplib::Response& res) {
        Send(res, ListPage(book.recorded(), ViewOf(req)));
    });
    server.Post(site::kDeletePath, [&book](const httplib::Request& req, httplib::Response& res) {
        // The pressed button is the only one a form posts.
        const auto pressed = FieldsWithPrefix(req, site::kDeleteButtonPrefix);
        // A button named sil_12 yields the number 12. The empty test has to come first, since
        // front() needs an element.
        if (pressed.empty() || !book.remove(pressed.front().first)) return SendNoSuchPrescription(res);
        Send(res, DeletionPage(book.recorded(), ViewOf(req)));
    });
    server.Get(site::kNoticesPath,
               [](const httplib::Request&, httplib::Response& res) { Send(res, PopupOpenerPage()); });
    server.Get(site::kNoticePopupPath, [](const httplib::Request& req, httplib::Response& res) {
        Send(res, PopupPage(PopupDelay(req)));
    });
}

}  // namespace kavlora::demo
