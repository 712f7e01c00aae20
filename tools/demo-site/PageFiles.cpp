/*
 * Converts pages to the bytes and the content type they are sent with, and writes a sample set of
 * pages to a folder. The samples are built from the seed prescriptions by the page functions and
 * encoded by EncodedBytes, so they match the character set each page declares.
 */
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Pages.h"
#include "TextCodec.h"

namespace kavlora::demo {

std::string ContentType(const HtmlPage& page) {
    return page.charset == Charset::Windows1254 ? "text/html; charset=windows-1254" : "text/html; charset=utf-8";
}

// The page holds UTF-8 in memory, so only windows-1254 pages need converting.
std::string EncodedBytes(const HtmlPage& page) {
    return page.charset == Charset::Windows1254 ? Utf8ToCp1254(page.html) : page.html;
}

int WritePageFiles(const std::string& folder) {
    const std::vector<Prescription> seeds = SeedPrescriptions();
    // The first deletion page leaves out the first seed by starting at begin() + 1, so there must
    // be at least one seed.
    std::vector<std::pair<std::string, HtmlPage>> pages = {
        {"start.html", StartPage(seeds)},
        {"entry.html", EntryFormPage("")},
        {"list.html", ListPage(seeds, ButtonForm::SameLine)},
        {"list-next-line.html", ListPage(seeds, ButtonForm::NextLine)},
        {"deletion.html", DeletionPage({seeds.begin() + 1, seeds.end()}, ButtonForm::SameLine)},
        {"deletion-empty.html", DeletionPage({}, ButtonForm::NextLine)},
        {"popup-opener.html", PopupOpenerPage()},
        {"popup.html", PopupPage(2000)},
    };
    // Each seed adds three files to the eight above; two seeds would make 14 in all.
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        pages.emplace_back("drug-info-" + n + ".html", DrugInfoPage(seeds[i]));
        pages.emplace_back("saved-" + n + ".html", SavedPage(seeds[i], SaveKind::First));
        pages.emplace_back("saved-changes-" + n + ".html", SavedPage(seeds[i], SaveKind::Changes));
    }
    for (const auto& [name, page] : pages) {
        // Binary mode keeps line ends and encoded bytes unchanged on Windows, where text mode
        // would write "\n" as "\r\n".
        std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary);
        out << EncodedBytes(page);
        // A file that could not be opened fails this test too. Files written before it stay in the
        // folder.
        if (!out) throw std::runtime_error(folder + " klasörüne " + name + " yazılamadı");
    }
    return static_cast<int>(pages.size());
}

}  // namespace kavlora::demo
