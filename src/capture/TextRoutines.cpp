#include "TextRoutines.h"

namespace kavlora {
namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string CutTo(const std::string& text, int maxLength) {
    if (maxLength > 0 && text.size() > static_cast<std::size_t>(maxLength))
        return text.substr(0, static_cast<std::size_t>(maxLength));
    return text;
}

}  // namespace

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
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
    return !marker.empty() && pageText.find(marker) != std::string::npos;
}

std::string CellText(const std::string& line, const std::string& startMarker,
                     const std::string& endMarker, int maxLength) {
    const std::size_t start = line.find(startMarker);
    if (start == std::string::npos) return {};
    std::string value = line.substr(start + startMarker.size());
    if (!endMarker.empty()) {
        const std::size_t end = value.find(endMarker);
        if (end != std::string::npos) value.resize(end);
    }
    return TrimBlanks(CutTo(value, maxLength));
}

std::string HeadingValue(const LineBuffer& memo, const std::string& heading,
                         const std::string& prefix, const std::string& endMarker, int lineOffset,
                         int maxLength) {
    std::string result;
    const std::size_t count = memo.count();
    std::size_t i = memo.scanStart(heading);
    while (i < count && !StartsWith(memo.line(i), heading)) ++i;
    if (i >= count) return {};
    if (lineOffset > 0) i += static_cast<std::size_t>(lineOffset);
    // The line lineOffset below the heading may lie past the end: it reads
    // as one empty line, and the walk ends there.
    do {
        std::string line = memo.line(i);
        if (!prefix.empty() && StartsWith(line, prefix)) line.erase(0, prefix.size());
        bool complete = false;
        if (!endMarker.empty()) {
            const std::size_t end = line.find(endMarker);
            if (end != std::string::npos) {
                line.erase(end, endMarker.size());
                complete = true;
            }
        }
        result += line;
        if (complete) break;
        ++i;
    } while (i < count);
    return TrimBlanks(CutTo(result, maxLength));
}

void CopyLineBlock(const LineBuffer& source, LineBuffer& target, const std::string& startMarker,
                   const std::string& endMarker) {
    target.clear();
    const std::size_t count = source.count();
    std::size_t i = source.scanStart(startMarker);
    while (i < count && !StartsWith(source.line(i), startMarker)) ++i;
    for (; i < count; ++i) {
        target.add(source.line(i));
        if (StartsWith(source.line(i), endMarker)) break;
    }
}

void DropFirstLines(LineBuffer& memo, int count) {
    if (count > 0) memo.dropFirst(static_cast<std::size_t>(count));
}

std::string TextAfterFirstBlank(const std::string& value) {
    const std::string trimmed = TrimBlanks(value);
    const std::size_t blank = trimmed.find(' ');
    return blank == std::string::npos ? trimmed : TrimBlanks(trimmed.substr(blank + 1));
}

}  // namespace kavlora
