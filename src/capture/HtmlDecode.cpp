// Reading saved pages: the character set a page declares, and its bytes
// decoded to UTF-8 for the serializer.

#include "PageText.h"

#include "AsciiText.h"
#include "HtmlTree.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kavlora {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

/// Labels mapped the way browsers map them, to iconv's names.
struct CharsetAlias {
    std::string_view label;
    const char* iconvName;
};
constexpr CharsetAlias kCharsetAliases[] = {
    {"utf-8", "UTF-8"},
    {"utf8", "UTF-8"},
    {"unicode-1-1-utf-8", "UTF-8"},
    // A page whose META could be read as ASCII is not UTF-16, whatever it says.
    {"utf-16", "UTF-8"},
    {"utf-16le", "UTF-8"},
    {"utf-16be", "UTF-8"},
    {"windows-1254", "CP1254"},
    {"cp1254", "CP1254"},
    {"x-cp1254", "CP1254"},
    {"iso-8859-9", "CP1254"},
    {"iso8859-9", "CP1254"},
    {"iso88599", "CP1254"},
    {"iso_8859-9", "CP1254"},
    {"iso_8859-9:1989", "CP1254"},
    {"iso-ir-148", "CP1254"},
    {"l5", "CP1254"},
    {"latin5", "CP1254"},
    {"csisolatin5", "CP1254"},
    {"windows-1252", "CP1252"},
    {"cp1252", "CP1252"},
    {"iso-8859-1", "CP1252"},
    {"iso8859-1", "CP1252"},
    {"iso_8859-1", "CP1252"},
    {"latin1", "CP1252"},
    {"l1", "CP1252"},
    {"us-ascii", "CP1252"},
    {"ascii", "CP1252"},
};

/// The charset a Content-Type value names ("text/html; charset=windows-1254"),
/// quoted or not; empty when it names none.
std::string_view CharsetOfContentType(std::string_view content) {
    constexpr std::string_view kCharset = "charset";
    const std::string lowered = AsciiLowered(content);
    for (std::size_t at = lowered.find(kCharset); at != std::string::npos; at = lowered.find(kCharset, at + 1)) {
        std::size_t i = content.find_first_not_of(kHtmlWhitespace, at + kCharset.size());
        if (i == std::string_view::npos || content[i] != '=') continue;
        i = content.find_first_not_of(kHtmlWhitespace, i + 1);
        if (i == std::string_view::npos) return {};
        const char quote = content[i];
        if (quote != '"' && quote != '\'') return content.substr(i, content.find_first_of(" \t\n\f\r;", i) - i);
        const std::size_t close = content.find(quote, i + 1);
        return close == std::string_view::npos ? std::string_view{} : content.substr(i + 1, close - i - 1);
    }
    return {};
}

/// The charset label a META element declares; empty when it declares none.
std::string_view CharsetOfMeta(const GumboElement& meta) {
    if (const GumboAttribute* charset = gumbo_get_attribute(&meta.attributes, "charset")) return charset->value;
    const GumboAttribute* httpEquiv = gumbo_get_attribute(&meta.attributes, "http-equiv");
    const GumboAttribute* content = gumbo_get_attribute(&meta.attributes, "content");
    if (httpEquiv == nullptr || content == nullptr) return {};
    if (!EqualsIgnoringAsciiCase(TrimHtmlWhitespace(httpEquiv->value), "content-type")) return {};
    return CharsetOfContentType(content->value);
}

/// The label of the first META element that declares a charset; empty when none does.
std::string DeclaredCharset(const std::string& bytes) {
    const HtmlTree tree(bytes);
    std::string label;
    WalkDescendants(
        tree.Document(),
        [&](const GumboNode& node) {
            if (label.empty() && node.type == GUMBO_NODE_ELEMENT && node.v.element.tag == GUMBO_TAG_META) {
                label = TrimHtmlWhitespace(CharsetOfMeta(node.v.element));
            }
        },
        [](const GumboNode&) {});
    return label;
}

using Decoder = std::unique_ptr<void, int (*)(iconv_t)>;

/// A decoder from `charset` to UTF-8, or nothing when iconv does not know `charset`.
std::optional<Decoder> OpenDecoder(const std::string& charset) {
    const iconv_t decoder = iconv_open("UTF-8", charset.c_str());
    if (decoder == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    return Decoder(decoder, &iconv_close);
}

/// Bytes decoded to UTF-8, and whether every one of them decoded.
struct Decoding {
    std::string utf8;
    bool whole = true;
};

/// `bytes` decoded from `charset` (a name iconv knows) to UTF-8; bytes that do
/// not decode become U+FFFD.
Decoding ToUtf8(std::string_view bytes, const std::string& charset) {
    const auto decoder = OpenDecoder(charset);
    if (!decoder) throw std::runtime_error("iconv cannot convert " + charset + " to UTF-8");
    Decoding out;
    out.utf8.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.data());  // iconv's signature; it only reads the input
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char chunk[4096];
        char* chunkEnd = chunk;
        std::size_t chunkLeft = sizeof chunk;
        const std::size_t result = iconv(decoder->get(), &in, &inLeft, &chunkEnd, &chunkLeft);
        out.utf8.append(chunk, chunkEnd);
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // EILSEQ or EINVAL: the byte at `in` starts no character; skip it.
            out.utf8 += kReplacementCharacter;
            out.whole = false;
            ++in;
            --inLeft;
        }
    }
    return out;
}

/// Undeclared bytes: UTF-8 when they are, otherwise code page 1254.
DecodedHtml DecodeUndeclared(const std::string& bytes) {
    Decoding utf8 = ToUtf8(bytes, "UTF-8");
    if (utf8.whole) return {std::move(utf8.utf8)};
    return {ToUtf8(bytes, "CP1254").utf8, true};
}

}  // namespace

std::optional<std::string> IconvCharsetName(std::string_view label) {
    const std::string lowered = AsciiLowered(label);
    const auto* alias = std::ranges::find(kCharsetAliases, lowered, &CharsetAlias::label);
    if (alias != std::end(kCharsetAliases)) return alias->iconvName;
    const bool plain = !lowered.empty() && std::ranges::all_of(lowered, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
    });
    if (!plain || !OpenDecoder(lowered)) return std::nullopt;
    return lowered;
}

DecodedHtml DecodeHtmlBytes(const std::string& bytes, const std::optional<std::string>& headerCharset) {
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        return {ToUtf8(std::string_view(bytes).substr(kUtf8ByteOrderMark.size()), "UTF-8").utf8};
    }
    if (headerCharset) return {ToUtf8(bytes, *headerCharset).utf8};
    const std::string label = DeclaredCharset(bytes);
    if (label.empty()) return DecodeUndeclared(bytes);
    return {ToUtf8(bytes, IconvCharsetName(label).value_or("UTF-8")).utf8};
}

}  // namespace kavlora
