/*
 * Builds the UTF-8 landing page: fixed links into the site, then one link for each prescription
 * passed in, in the order given.
 */
#include "PageFrame.h"
#include "SiteNames.h"

namespace kavlora::demo {

HtmlPage StartPage(const std::vector<Prescription>& prescriptions) {
    return Document("Ana Sayfa", Charset::Utf8, [&](HtmlWriter& out) {
        out.element("h2", {}, "SSK Eczane Reçete Uygulaması");
        out.element("p", {}, "Deneme sitesi: reçeteler yalnız bellekte tutulur.");
        out.open("ul");
        // Comes to /eczane/liste?gorunum=ayrintili; starting from a std::string is what lets +
        // join the const char* names.
        const std::string detailedList =
            std::string(site::kListPath) + "?" + site::kViewField + "=" + site::kDetailedView;
        // Only the first entry spells out the pair type: the loop deduces the list's element type
        // from it, and the braced entries after it convert to that.
        for (const auto& [address, text] :
             {std::pair<std::string, const char*>{site::kEntryPath, "Reçete Girişi"},
              {site::kListPath, "Kayıt Tarihli Reçete Listesi"},
              {detailedList, "Kayıt Tarihli Reçete Listesi (ayrıntılı)"},
              {site::kNoticesPath, "Duyurular (açılır pencere)"}}) {
            out.open("li");
            out.element("a", {{"href", address}}, text);
            out.close();
        }
        out.close();
        out.element("h3", {}, "Reçeteler");
        out.open("ul");
        for (const auto& p : prescriptions) {
            out.open("li");
            out.element("a", {{"href", DrugInfoAddress(p.number)}}, p.number + " - " + p.patientName);
            out.close();
        }
        out.close();
    });
}

}  // namespace kavlora::demo
