/*
 * Converts text between code page 1254 and UTF-8 through two lookup tables, which iconv fills on
 * the first conversion. Both directions read the same constant table object. Going to UTF-8, a
 * byte picks its character, which is then appended as one to four bytes. Going back, the text is
 * split into code points that are looked up in a map, and what has no entry becomes a question
 * mark.
 */
#include "TextCodec.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <unordered_map>

namespace kavlora {
namespace {

/// Both directions as tables, made once through iconv: a single-byte code
/// page needs no more, and a page of text converts in one pass.
struct Cp1254Tables {
    std::array<char32_t, 256> toUnicode{};
    std::unordered_map<char32_t, unsigned char> fromUnicode;

    Cp1254Tables() {
        // Naming the byte order keeps iconv from writing a byte order mark, so the four output
        // bytes hold just the character, in little-endian order.
        iconv_t cd = iconv_open("UTF-32LE", "CP1254");
        if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no CP1254");
        for (unsigned byte = 0; byte < 256; ++byte) {
            char in = static_cast<char>(byte);
            char32_t out = 0;
            char* inPtr = &in;
            char* outPtr = reinterpret_cast<char*>(&out);
            std::size_t inLeft = 1;
            std::size_t outLeft = sizeof out;
            // Returns the descriptor to its initial state, so a byte that failed cannot affect the
            // next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
                // Left out of fromUnicode, so that "?" is mapped back to its own byte 0x3F alone.
                toUnicode[byte] = U'?';
            } else {
                toUnicode[byte] = out;
                fromUnicode.emplace(out, static_cast<unsigned char>(byte));
            }
        }
        iconv_close(cd);
    }
};

const Cp1254Tables& Tables() {
    // Built by the first caller while concurrent callers wait; if the constructor throws, the next
    // call tries again.
    static const Cp1254Tables tables;
    return tables;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// Decodes one UTF-8 sequence at text[i]; advances i. Returns U+FFFD when malformed.
char32_t NextCodePoint(const std::string& text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    // Leads from 0xF8 up got extra = 2 above, so they need their own test.
    if (extra < 0 || lead >= 0xF8) return 0xFFFD;
    // Keeps the payload bits of the lead: 0xC5 0x9F gives 5, then (5 << 6) | 0x1F = 0x15F.
    char32_t c = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed: 0xC5 followed by "A" gives U+FFFD, and the next call
        // still returns "A".
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return c;
}

}  // namespace

std::string Cp1254ToUtf8(const std::string& text) {
    const auto& tables = Tables();
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    // Plain char may be signed; without the cast, bytes from 0x80 up could become a wrong index.
    for (char c : text) AppendUtf8(out, tables.toUnicode[static_cast<unsigned char>(c)]);
    return out;
}

std::string Utf8ToCp1254(const std::string& text) {
    const auto& tables = Tables();
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        const auto found = tables.fromUnicode.find(c);
        out += found == tables.fromUnicode.end() ? '?' : static_cast<char>(found->second);
    }
    return out;
}

}  // namespace kavlora
