// Reading saved pages: the character set a page declares, and its bytes
// decoded to UTF-8 for the serializer.

#include "PageText.h"

#include "AsciiText.h"
#include "HtmlTree.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>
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

/// The iconv name for a charset label: the browsers' mapping for the labels
/// they share with us, otherwise the label itself when it is a plain name
/// (no "//" suffixes reach iconv), otherwise UTF-8.
std::string IconvName(std::string_view label) {
    const std::string lowered = AsciiLowered(label);
    const auto* alias = std::ranges::find(kCharsetAliases, lowered, &CharsetAlias::label);
    if (alias != std::end(kCharsetAliases)) return alias->iconvName;
    const bool plain = !lowered.empty() && std::ranges::all_of(lowered, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
    });
    return plain ? lowered : "UTF-8";
}

using Decoder = std::unique_ptr<void, int (*)(iconv_t)>;

/// A decoder from `charset` to UTF-8; from UTF-8 when iconv does not know `charset`.
Decoder OpenDecoder(const std::string& charset) {
    const auto failed = reinterpret_cast<iconv_t>(-1);
    iconv_t decoder = iconv_open("UTF-8", charset.c_str());
    if (decoder == failed) decoder = iconv_open("UTF-8", "UTF-8");
    if (decoder == failed) throw std::runtime_error("iconv cannot convert to UTF-8");
    return Decoder(decoder, &iconv_close);
}

/// `bytes` decoded from `charset` to UTF-8; bytes that do not decode become U+FFFD.
std::string ToUtf8(std::string_view bytes, const std::string& charset) {
    const Decoder decoder = OpenDecoder(charset);
    std::string out;
    out.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.data());  // iconv's signature; it only reads the input
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char chunk[4096];
        char* chunkEnd = chunk;
        std::size_t chunkLeft = sizeof chunk;
        const std::size_t result = iconv(decoder.get(), &in, &inLeft, &chunkEnd, &chunkLeft);
        out.append(chunk, chunkEnd);
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // EILSEQ or EINVAL: the byte at `in` starts no character; skip it.
            out += kReplacementCharacter;
            ++in;
            --inLeft;
        }
    }
    return out;
}

}  // namespace

std::string DecodeHtmlBytes(const std::string& bytes) {
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        return ToUtf8(std::string_view(bytes).substr(kUtf8ByteOrderMark.size()), "UTF-8");
    }
    return ToUtf8(bytes, IconvName(DeclaredCharset(bytes)));
}

}  // namespace kavlora
