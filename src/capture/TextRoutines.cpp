/*
 * Cuts values out of page text held as lines and makes them readable. CellText works within one
 * line, while HeadingValue and CopyLineBlock first look for a line by its beginning; both value
 * readers finish in CutToColumn, which cuts and trims. They leave tags and entities alone: a
 * caller passes the cut value through ReadableText. Widths count bytes, which are characters in
 * code page 1254.
 */
#include "TextRoutines.h"

#include <string_view>

namespace kavlora {
namespace {

// Without the cast, letters above 127, such as "ç" (231), would be negative where char is signed
// and be trimmed as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

/// The entities the page text writes, and the characters they stand for.
struct PageEntity {
    std::string_view name;
    char character;
};
constexpr PageEntity kPageEntities[] = {
    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&nbsp;", ' '},
};

/// Where the tag or comment starting at `at` ends (past its last character),
/// or npos when the text ends first.
std::size_t TagEnd(std::string_view text, std::size_t at) {
    // A comment may hold ">" in its text, so it ends at "-->" instead; the search starts behind
    // "<!--" so that the opening dashes cannot close it.
    const bool comment = text.substr(at).starts_with("<!--");
    const std::size_t close = comment ? text.find("-->", at + 4) : text.find('>', at + 1);
    if (close == std::string_view::npos) return close;
    return close + (comment ? 3 : 1);
}

}  // namespace

std::string CutToColumn(const std::string& text, int width) {
    // Cutting comes before trimming, so leading blanks use up width: "  abcdef" at width 4 gives
    // "ab".
    if (width > 0 && text.size() > static_cast<std::size_t>(width))
        return TrimBlanks(text.substr(0, static_cast<std::size_t>(width)));
    return TrimBlanks(text);
}

std::string ReadableText(const std::string& pageValue) {
    const std::string_view text = pageValue;
    std::string readable;
    readable.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '<') {
            // Nothing takes the tag's place: "a<BR>b" reads "ab".
            i = TagEnd(text, i);
            if (i == std::string_view::npos) break;
            continue;
        }
        if (c == '&') {
            // The page text writes every "&" of the page's text as an entity.
            const std::string_view rest = text.substr(i);
            const PageEntity* entity = nullptr;
            for (const PageEntity& e : kPageEntities) {
                // No entity name begins another, so at most one matches and the loop needs no
                // break.
                if (rest.starts_with(e.name)) entity = &e;
            }
            if (entity) {
                // The decoded character is not scanned again: "&amp;lt;" gives the text "&lt;",
                // not "<".
                readable += entity->character;
                i += entity->name.size();
                continue;
            }
            bool cutOff = false;
            // `rest` runs to the end of the value, so it begins an entity name just when the value
            // stops inside one: "&am" is dropped, while the "&" of "&copy;" stays as written.
            for (const PageEntity& e : kPageEntities) cutOff = cutOff || e.name.starts_with(rest);
            if (cutOff) break;
        }
        readable += c == '\t' || c == '\f' ? ' ' : c;
        ++i;
    }
    return readable;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The size test comes first because the subtraction below would wrap for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string TrimBlanks(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool PageContains(const std::string& marker, const std::string& pageText) {
    // find() reports an empty marker at position 0, hence the separate test.
    return !marker.empty() && pageText.find(marker) != std::string::npos;
}

std::string CellText(const std::string& line, const std::string& startMarker,
                     const std::string& endMarker, int maxLength) {
    const std::size_t start = line.find(startMarker);
    if (start == std::string::npos) return {};
    // Dropping everything through the start marker first keeps an earlier end marker from
    // counting: "</TD><TD>12</TD>" gives "12".
    std::string value = line.substr(start + startMarker.size());
    if (!endMarker.empty()) {
        const std::size_t end = value.find(endMarker);
        if (end != std::string::npos) value.resize(end);
    }
    return CutToColumn(value, maxLength);
}

std::string HeadingValue(const LineBuffer& memo, const std::string& heading,
                         const std::string& prefix, const std::string& endMarker, int lineOffset,
                         int maxLength) {
    std::string result;
    const std::size_t count = memo.count();
    std::size_t i = memo.scanStart(heading);
    while (i < count && !StartsWith(memo.line(i), heading)) ++i;
    if (i >= count) return {};
    // A negative offset acts as 0.
    if (lineOffset > 0) i += static_cast<std::size_t>(lineOffset);
    // The line lineOffset below the heading may lie past the end: it reads
    // as one empty line, and the walk ends there.
    do {
        std::string line = memo.line(i);
        if (!prefix.empty() && StartsWith(line, prefix)) line.erase(0, prefix.size());
        bool complete = false;
        // With an empty end marker no line completes the value, so all lines to the end of the
        // memo are joined, without a separator.
        if (!endMarker.empty()) {
            const std::size_t end = line.find(endMarker);
            if (end != std::string::npos) {
                // Just the marker goes; text behind it stays in the value, unlike in CellText.
                // With the marker "');", "12'); x" gives "12 x".
                line.erase(end, endMarker.size());
                complete = true;
            }
        }
        result += line;
        if (complete) break;
        ++i;
    } while (i < count);
    return CutToColumn(result, maxLength);
}

void CopyLineBlock(const LineBuffer& source, LineBuffer& target, const std::string& startMarker,
                   const std::string& endMarker) {
    // Cleared before `source` is read, so the two must be different buffers; when no line matches,
    // `target` stays empty.
    target.clear();
    const std::size_t count = source.count();
    std::size_t i = source.scanStart(startMarker);
    while (i < count && !StartsWith(source.line(i), startMarker)) ++i;
    for (; i < count; ++i) {
        target.add(source.line(i));
        // Tested after the copy, so the end line belongs to the block, and a first line that also
        // begins with endMarker is the whole block.
        if (StartsWith(source.line(i), endMarker)) break;
    }
}

void DropFirstLines(LineBuffer& memo, int count) {
    // A negative count would become a huge one in the conversion.
    if (count > 0) memo.dropFirst(static_cast<std::size_t>(count));
}

std::string TextAfterFirstBlank(const std::string& value) {
    const std::string trimmed = TrimBlanks(value);
    // Just a space splits, though trimming also strips tabs and line breaks: " 12  AB CD " gives
    // "AB CD".
    const std::size_t blank = trimmed.find(' ');
    return blank == std::string::npos ? trimmed : TrimBlanks(trimmed.substr(blank + 1));
}

}  // namespace kavlora
