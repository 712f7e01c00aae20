/*
 * Builds an HTML document line by line in a string, with a stack of open tags that supplies both
 * the indentation and the names of the end tags. Apart from script lines, all output passes
 * through line(), which indents by the depth of that stack. Callers must pair every open() with a
 * close(), and fetch the result with take().
 */
#include "HtmlWriter.h"

namespace kavlora::demo {
namespace {

// Values are written between double quotes, so only the ampersand and the quote need replacing;
// "<" may stand as it is.
std::string EscapeAttribute(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

// Quotes are left alone, which suits text between tags but not attribute values; those go through
// EscapeAttribute.
std::string HtmlWriter::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string HtmlWriter::StartTag(std::string_view tag, const Attributes& attributes) {
    std::string out = "<";
    out += tag;
    for (const auto& [name, value] : attributes) out += " " + name + "=\"" + EscapeAttribute(value) + "\"";
    out += ">";
    return out;
}

void HtmlWriter::line(std::string_view markup) {
    // Two blanks for each open element: inside html and body a line starts with four.
    out_.append(2 * open_.size(), ' ');
    out_ += markup;
    out_ += '\n';
}

void HtmlWriter::open(std::string_view tag, const Attributes& attributes) {
    // The tag is pushed only after its line is written, so it stands at its parent's depth and its
    // content one level deeper.
    line(StartTag(tag, attributes));
    open_.emplace_back(tag);
}

void HtmlWriter::close() {
    // Something must be open, as back() on an empty vector is undefined. Popping before writing
    // puts the end tag at the same depth as its start tag.
    const std::string tag = open_.back();
    open_.pop_back();
    line("</" + tag + ">");
}

void HtmlWriter::element(std::string_view tag, const Attributes& attributes, std::string_view text) {
    elementWithMarkup(tag, attributes, Escape(text));
}

void HtmlWriter::elementWithMarkup(std::string_view tag, const Attributes& attributes,
                                   std::string_view markup) {
    line(StartTag(tag, attributes) + std::string(markup) + "</" + std::string(tag) + ">");
}

void HtmlWriter::empty(std::string_view tag, const Attributes& attributes) {
    line(StartTag(tag, attributes));
}

void HtmlWriter::script(const std::vector<std::string>& lines) {
    line(StartTag("script", {{"type", "text/javascript"}}));
    // Script lines bypass line() and are not escaped, so callers must pass finished JavaScript.
    for (const auto& scriptLine : lines) out_ += scriptLine + "\n";
    line("</script>");
}

void HtmlWriter::text(std::string_view text) { line(Escape(text)); }

std::string HtmlWriter::take() {
    // Elements still open are forgotten, not closed; their end tags would be missing from the
    // result.
    open_.clear();
    return std::exchange(out_, {});
}

}  // namespace kavlora::demo
