#pragma once

#include <httplib.h>

#include <ostream>
#include <string>

#include "LineBuffer.h"
#include "PageText.h"
#include "Pages.h"
#include "SiteNames.h"

namespace kavlora::demo {

/// For test names and messages.
inline std::string FormName(ButtonForm form) {
    return form == ButtonForm::SameLine ? "SameLine" : "NextLine";
}
inline void PrintTo(ButtonForm form, std::ostream* os) { *os << FormName(form); }

namespace testing {

/// One answer of the site, with its page text made as the browser window
/// makes it: the bytes decoded by the character set the page declares, then
/// serialised into code page 1254.
struct Answer {
    int status = 0;  ///< 0 when the request got no answer
    std::string contentType;
    std::string bytes;
    std::string pageText;

    LineBuffer lines() const {
        LineBuffer buffer;
        buffer.setText(pageText);
        return buffer;
    }
};

/// Asks a demo site on a loopback port for pages, as its links and forms do.
class SiteClient {
public:
    explicit SiteClient(int port) : client_("127.0.0.1", port) {}

    Answer get(const std::string& path) { return answer(client_.Get(path)); }
    Answer post(const std::string& path, const httplib::Params& fields) {
        return answer(client_.Post(path, fields));
    }

    static std::string listPath(ButtonForm form) {
        return form == ButtonForm::NextLine
                   ? std::string(site::kListPath) + "?" + site::kViewField + "=" + site::kDetailedView
                   : site::kListPath;
    }
    Answer drugPage(const std::string& number) { return get(DrugInfoAddress(number)); }
    /// The save button of the drug information page, with any further fields.
    Answer save(const std::string& number, httplib::Params fields = {}) {
        fields.emplace(site::kNumberField, number);
        return post(site::kSavePath, fields);
    }
    Answer list(ButtonForm form) { return get(listPath(form)); }
    /// The delete button of a row of the list shown in `form`.
    Answer deleteRow(const std::string& number, ButtonForm form) {
        return post(site::kDeletePath,
                    {{site::kDeleteButtonPrefix + number, "Sil"},
                     {site::kViewField, form == ButtonForm::NextLine ? site::kDetailedView : ""}});
    }

private:
    static Answer answer(const httplib::Result& result) {
        if (!result) return {};
        return {result->status, result->get_header_value("Content-Type"), result->body,
                SerializePageText(DecodeHtmlBytes(result->body).utf8).value()};
    }

    httplib::Client client_;
};

}  // namespace testing
}  // namespace kavlora::demo
