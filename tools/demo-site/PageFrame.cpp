/*
 * Supplies the frame shared by the site's pages: head, style and menu, with a callback that fills
 * in the rest of the body. Document gathers the markup in an HtmlWriter and hands it over together
 * with the character set, which EncodedBytes and ContentType later use. The text itself stays
 * UTF-8 here.
 */
#include "PageFrame.h"

#include "SiteNames.h"

namespace kavlora::demo {

HtmlPage Document(const std::string& title, Charset charset, const std::function<void(HtmlWriter&)>& body) {
    HtmlWriter out;
    // The doctype goes straight into the page because it has no end tag and must come before
    // everything the writer produces.
    HtmlPage page{"<!DOCTYPE html>\n", charset};
    out.open("html", {{"lang", "tr"}});
    out.open("head");
    // The META is derived from the same charset the page carries, so the declaration and the
    // encoding chosen later agree.
    out.empty("meta", {{"charset", charset == Charset::Windows1254 ? "windows-1254" : "utf-8"}});
    out.element("title", {}, "SSK Eczane - " + title);
    out.open("style", {{"type", "text/css"}});
    out.text("body { font-family: Tahoma, Verdana, sans-serif; font-size: 12px; }");
    out.text("table.liste td, table.liste th { border: 1px solid #9ab; padding: 2px 4px; }");
    out.text(".baslik, .sayfaBasligi, .uyari { font-weight: bold; }");
    out.text(".uyari, .mesaj { color: #a00; font-weight: bold; }");
    out.text(".printHeading { font-weight: bold; }");
    out.text("div.menu { background: #dde6ee; padding: 4px; margin-bottom: 8px; }");
    out.close();
    out.close();
    out.open("body");
    out.open("div", {{"class", "menu"}});
    out.element("a", {{"href", site::kStartPath}}, "Ana Sayfa");
    out.element("a", {{"href", site::kEntryPath}}, "Reçete Girişi");
    out.element("a", {{"href", site::kListPath}}, "Kayıt Tarihli Reçete Listesi");
    out.element("a", {{"href", site::kNoticesPath}}, "Duyurular");
    out.close();
    // The callback starts with html and body open and must close everything it opens, or the two
    // closes below would end its elements instead.
    body(out);
    out.close();
    out.close();
    page.html += out.take();
    return page;
}

// The number is appended without URL encoding, which fits the plain digits that
// PrescriptionBook::enter assigns.
std::string DrugInfoAddress(const std::string& number) {
    return std::string(site::kDrugInfoPath) + "?" + site::kNumberField + "=" + number;
}

HtmlPage MessagePage(const std::string& title, const std::string& text) {
    return Document(title, Charset::Utf8, [&](HtmlWriter& out) {
        out.element("h2", {}, title);
        out.element("p", {}, text);
    });
}

}  // namespace kavlora::demo
