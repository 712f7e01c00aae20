// A page that opens a pop-up window, and the pop-up, which closes itself.
#include "PageFrame.h"
#include "SiteNames.h"

namespace kavlora::demo {

// The function duyuruAc is used twice, by the onload handler and by the link, so renaming it means
// changing all three places.
HtmlPage PopupOpenerPage() {
    return Document("Duyurular", Charset::Utf8, [](HtmlWriter& out) {
        out.element("h2", {}, "Duyurular");
        // script() writes these lines unescaped, and the pop-up's path stands between single
        // quotes, so it must not contain one.
        out.script({"function duyuruAc() {",
                    "  window.open('" + std::string(site::kNoticePopupPath) +
                        "', 'duyuru', 'width=420,height=240');",
                    "}", "window.onload = duyuruAc;"});
        out.element("p", {}, "Yeni duyurular ayrı bir pencerede gösterilir.");
        out.element("a", {{"href", "javascript:duyuruAc()"}}, "Duyuruyu yeniden aç");
    });
}

// The delay is in milliseconds: 2000 closes the window after two seconds.
HtmlPage PopupPage(int closeAfterMs) {
    return Document("Duyuru", Charset::Utf8, [&](HtmlWriter& out) {
        out.element("h3", {}, "Duyuru");
        out.element("p", {}, "Reçete girişlerinde ilaç bilgileri sayfasını kaydetmeden önce kontrol ediniz.");
        out.empty(
            "input",
            {{"class", "button"}, {"type", "button"}, {"value", "Kapat"}, {"onclick", "window.close()"}});
        // The timer starts when the browser reaches this script. Browsers generally let a script
        // close only windows that a script opened, so the page may stay open when visited
        // directly.
        out.script({"setTimeout(function () { window.close(); }, " + std::to_string(closeAfterMs) + ");"});
    });
}

}  // namespace kavlora::demo
