#pragma once

#include <string>
#include <vector>

namespace kavlora {

/// A text held as lines, with the rules the page readers depend on: any line
/// break (CR LF, CR, LF) splits; a last empty line is not counted; reading
/// past the end gives the empty text; the whole text is every line followed
/// by CR LF.
class LineBuffer {
public:
    void setText(const std::string& text);
    /// Every line followed by CR LF (cached until the next change).
    const std::string& text() const;
    std::size_t count() const { return lines_.size(); }
    /// The line, or the empty text past the end.
    const std::string& line(std::size_t index) const;
    /// Appends one line (the readers only add lines taken from another buffer).
    void add(const std::string& line);
    void clear();
    /// Removes the first `count` lines (all of them when there are fewer).
    void dropFirst(std::size_t count);
    /// The number of the line that holds position `position` of text(), or
    /// count() when the position is past the text.
    std::size_t lineOfPosition(std::size_t position) const;
    /// The line holding the first occurrence of `needle` in text(), or 0 when
    /// it does not occur (where the readers start their scan).
    std::size_t scanStart(const std::string& needle) const;

private:
    void changed();

    std::vector<std::string> lines_;
    mutable std::string text_;
    mutable std::vector<std::size_t> starts_;  ///< offset of each line in text_
    mutable bool cached_ = true;
};

}  // namespace kavlora
