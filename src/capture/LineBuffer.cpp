/*
 * Holds a page as lines and rebuilds the joined text only when it is asked for. Positions found in
 * text() are turned back into line numbers through the offsets recorded while joining, so they
 * refer to the text with CR LF breaks, not to the input of setText.
 */
#include "LineBuffer.h"

#include <algorithm>

namespace kavlora {

void LineBuffer::changed() {
    cached_ = false;
    text_.clear();
    starts_.clear();
}

void LineBuffer::setText(const std::string& text) {
    lines_.clear();
    std::size_t start = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines_.emplace_back(text, start, i - start);
        // CR LF is one break; without this step its LF would add an empty line.
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) lines_.emplace_back(text, start, n - start);
    // Called last, so `text` may be this buffer's own text(), which is cleared only here.
    changed();
}

const std::string& LineBuffer::text() const {
    if (!cached_) {
        std::size_t size = 0;
        for (const auto& line : lines_) size += line.size() + 2;
        text_.reserve(size);
        starts_.reserve(lines_.size());
        for (const auto& line : lines_) {
            starts_.push_back(text_.size());
            text_ += line;
            text_ += "\r\n";
        }
        cached_ = true;
    }
    return text_;
}

const std::string& LineBuffer::line(std::size_t index) const {
    static const std::string empty;
    return index < lines_.size() ? lines_[index] : empty;
}

void LineBuffer::add(const std::string& line) {
    lines_.push_back(line);
    changed();
}

void LineBuffer::clear() {
    lines_.clear();
    changed();
}

void LineBuffer::dropFirst(std::size_t count) {
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines_.size())));
    changed();
}

std::size_t LineBuffer::lineOfPosition(std::size_t position) const {
    const std::string& all = text();
    if (position >= all.size()) return lines_.size();
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
    return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

std::size_t LineBuffer::scanStart(const std::string& needle) const {
    const std::size_t found = needle.empty() ? std::string::npos : text().find(needle);
    return found == std::string::npos ? 0 : lineOfPosition(found);
}

}  // namespace kavlora
