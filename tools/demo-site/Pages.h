#pragma once

#include <string>
#include <vector>

#include "DemoData.h"

namespace kavlora::demo {

enum class Charset { Utf8, Windows1254 };

/// A page as a browser holds it once decoded: UTF-8 HTML, and the character
/// set it declares in its META and is served in.
struct HtmlPage {
    std::string html;
    Charset charset = Charset::Utf8;
};

/// The first save of a prescription, or a later one.
enum class SaveKind { First, Changes };

/// How a list row's button cell is written: closed on the button's line, or
/// with a "Göster" link under the button, so that it closes on the next line.
enum class ButtonForm { SameLine, NextLine };

/// The page's bytes as the site sends them, in the character set it declares.
std::string EncodedBytes(const HtmlPage& page);
/// The Content-Type the site sends the page with, naming its character set.
std::string ContentType(const HtmlPage& page);

/// Writes one file of every kind of page, as the site sends it, into
/// `folder` (which must exist): the seeds of the page fuzzers, and saved pages
/// for trying kavlora-replay. Returns the number of files written.
int WritePageFiles(const std::string& folder);

/// The address of a prescription's drug information page.
std::string DrugInfoAddress(const std::string& number);

/// Links to every page and to the drug information page of each prescription.
HtmlPage StartPage(const std::vector<Prescription>& prescriptions);
/// The prescription entry form, with a message above it when not empty.
HtmlPage EntryFormPage(const std::string& message);
/// "REÇETE İLAÇ BİLGİLERİ": each drug with its barcode as the title of its
/// name cell, quantity inputs and the save button.
HtmlPage DrugInfoPage(const Prescription& prescription);
/// The confirmation of a save with the prescription's header, drug table and
/// grand totals. Served in windows-1254.
HtmlPage SavedPage(const Prescription& prescription, SaveKind kind);
/// "KAYIT TARİHLİ REÇETE LİSTESİ" with a delete button on every row.
HtmlPage ListPage(const std::vector<Prescription>& recorded, ButtonForm form);
/// "REÇETE SİLİNDİ!!!" over the list as it stands after the deletion.
HtmlPage DeletionPage(const std::vector<Prescription>& remaining, ButtonForm form);
/// Opens the notice pop-up when loaded (window.open), and again on a link.
HtmlPage PopupOpenerPage();
/// The pop-up: closes itself (window.close()) after `closeAfterMs`, or on its button.
HtmlPage PopupPage(int closeAfterMs);
/// A plain page with a title and one paragraph, for requests that cannot be served.
HtmlPage MessagePage(const std::string& title, const std::string& text);

}  // namespace kavlora::demo
