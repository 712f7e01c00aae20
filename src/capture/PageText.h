#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavlora {

/// The page text the readers work on: the children of the page's BODY,
/// serialised with upper-case tags, bare simple attribute values, a line break
/// before every block or table start tag (so each table cell starts a line and
/// a row's last cell ends with "</TD></TR>"), CR LF line breaks, converted to
/// code page 1254 with "?" for characters it lacks, control characters
/// other than whitespace dropped. The rules are listed in
/// PageText.cpp. Never fails: any input with a BODY gives some text (an empty
/// BODY the empty text); a page without BODY (a frameset) has no page text and
/// gives nothing, so that the capture keeps the page text it had. Linear in
/// the size of the page.
std::optional<std::string> SerializePageText(const std::string& utf8Html);

/// A saved HTML file's bytes decoded to UTF-8.
struct DecodedHtml {
    std::string utf8;
    /// The file declared no character set and is not UTF-8, so it was read as
    /// windows-1254, the code page the web application serves its pages in.
    bool readAsWindows1254 = false;
};

/// The bytes of a saved HTML file as UTF-8, decoded as a browser would:
/// a UTF-8 byte order mark (which is removed) wins; then `headerCharset`, the
/// iconv name (from IconvCharsetName) of the character set the server's
/// header named, when given; then the character set the file's first META
/// element declares (`<meta charset=...>` or an http-equiv Content-Type with
/// "charset="), UTF-8 for a label neither browsers nor iconv know. A file that
/// declares none is UTF-8 when its bytes are, otherwise windows-1254. Bytes
/// that do not decode become U+FFFD. Never fails.
DecodedHtml DecodeHtmlBytes(const std::string& bytes, const std::optional<std::string>& headerCharset = {});

/// The iconv name of a character set label: labels of ISO-8859-9 and
/// ISO-8859-1 name windows-1254 and windows-1252, as browsers read them, and
/// a plain name iconv knows names itself. Nothing for any other label (iconv
/// suffixes such as "//IGNORE" included).
std::optional<std::string> IconvCharsetName(std::string_view label);

}  // namespace kavlora
