#pragma once

#include <optional>
#include <string>

namespace kavlora {

/// The page text the readers work on: the children of the page's BODY,
/// serialised with upper-case tags, bare simple attribute values, a line break
/// before every block or table start tag (so each table cell starts a line and
/// a row's last cell ends with "</TD></TR>"), CR LF line breaks, converted to
/// code page 1254 with "?" for characters it lacks. The rules are listed in
/// PageText.cpp. Never fails: any input with a BODY gives some text (an empty
/// BODY the empty text); a page without BODY (a frameset) has no page text and
/// gives nothing, so that the capture keeps the page text it had. Linear in
/// the size of the page.
std::optional<std::string> SerializePageText(const std::string& utf8Html);

/// The bytes of a saved HTML file as UTF-8, decoded by the character set its
/// first META element declares (`<meta charset=...>` or an http-equiv
/// Content-Type with "charset="), UTF-8 when none is declared, the label is
/// unknown, or the file starts with a UTF-8 byte order mark (which is removed).
/// Labels of ISO-8859-9 and ISO-8859-1 decode as windows-1254 and windows-1252,
/// as browsers do. Bytes that do not decode become U+FFFD. Never fails.
std::string DecodeHtmlBytes(const std::string& bytes);

}  // namespace kavlora
