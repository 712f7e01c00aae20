#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavlora::demo {

/// Attributes of one element, written in this order.
using Attributes = std::vector<std::pair<std::string, std::string>>;

/// Writes HTML the way a web server's templates do: lower-case tags, quoted
/// attributes, one element per line, two blanks of indentation per level.
/// Text is UTF-8; line breaks inside a text are written as they stand, so a
/// text's second line starts at the beginning of a source line.
class HtmlWriter {
public:
    /// `<tag attributes>` on a line of its own; what follows is indented.
    void open(std::string_view tag, const Attributes& attributes = {});
    /// The end tag of the element opened last, on a line of its own.
    void close();
    /// `<tag attributes>text</tag>` on one line, the text escaped.
    void element(std::string_view tag, const Attributes& attributes, std::string_view text);
    /// `<tag attributes>markup</tag>` on one line, the markup as it stands.
    void elementWithMarkup(std::string_view tag, const Attributes& attributes, std::string_view markup);
    /// A void element such as `<input ...>` on a line of its own.
    void empty(std::string_view tag, const Attributes& attributes);
    /// A script element whose lines start at the beginning of source lines,
    /// as generated script is written.
    void script(const std::vector<std::string>& lines);
    /// A line of escaped text.
    void text(std::string_view text);

    /// The document so far; the writer starts again empty.
    std::string take();

    static std::string StartTag(std::string_view tag, const Attributes& attributes);
    static std::string Escape(std::string_view text);

private:
    void line(std::string_view markup);

    std::string out_;
    std::vector<std::string> open_;
};

}  // namespace kavlora::demo
