// The page-text serializer. The readers cut values out of the page text by
// lines and marker texts, so its form is fixed. Applied to the children of BODY:
//
// 1. Elements: "<" TAG attributes ">", the children, "</" TAG ">", tag names in
//    upper case. Void elements (kVoidTags) have no end tag.
// 2. Attributes in DOM order, names in lower case except kMixedCaseNames (written
//    as listed there). A value of ASCII letters, digits and "-._#" is written
//    bare, an empty value gives the name alone, any other value is quoted with
//    '"' written as "&quot;".
// 3. CR LF before the start tag of every block or table element (kBlockTags),
//    except at the very start of the text; CR LF after <BR>. End tags follow the
//    last child directly, so a row's last cell ends with "</TD></TR>".
// 4. Text: a whitespace-only text node next to a block element, or first or last
//    child of one, is dropped; between inline content it becomes one blank. In
//    other text nodes, leading whitespace holding a line break is dropped where
//    a line starts (start of the parent's content, after a block element) and
//    trailing whitespace holding a line break where a line ends (end of the
//    parent's content, before a block element). The rest is written as it
//    stands with "&" "<" ">" U+00A0 as "&amp;" "&lt;" "&gt;" "&nbsp;". Content
//    of SCRIPT, STYLE, PRE and TEXTAREA is raw. Comments are "<!--...-->".
// 5. The result is converted to code page 1254, "?" for what it lacks.
//
// Control characters of the page (all but NUL, tab, LF, FF and CR; DEL; the
// C1 controls) are dropped: they are nothing a person reads, and the parser
// would make each a U+FFFD, which becomes "?". They are parsed as a private
// use character that stands where they stood, so that the page parses as
// with them, and that character is dropped from the page text. (NUL the
// parser handles as browsers do.)
//
// Cases the rules leave open, settled so that the line shapes hold:
// - Every line break, in text, raw text, attribute values and comments alike,
//   is written CR LF; the text holds no other line break.
// - A block start tag never opens an empty line: when the text already ends
//   with a line break (after <BR>), no second one is written.
// - <BR> ends a line, so after it line-break whitespace is dropped as after a
//   block element.
// - A whitespace-only text node holding a line break that starts or ends its
//   parent's content is dropped whatever the parent, as the edges of other
//   text nodes are.
// - Comments and whitespace-only text are passed over when deciding what a
//   text node stands next to.
// - Raw means: every descendant text node of those elements keeps all its
//   whitespace and is not escaped; elements inside PRE are still serialised.
// - Attribute values escape only '"'; "&" stays as it is.
// - Void, block and raw roles belong to HTML elements only; SVG and MathML
//   elements are written like any other, with end tags.

#include "PageText.h"

#include "AsciiText.h"
#include "HtmlTree.h"
#include "TextCodec.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace kavlora {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";  // U+00A0 in UTF-8

using TagSet = std::array<bool, GUMBO_TAG_LAST + 1>;

constexpr TagSet MakeTagSet(std::initializer_list<GumboTag> tags) {
    TagSet set{};
    for (GumboTag tag : tags) set[tag] = true;
    return set;
}

constexpr TagSet kVoidTags = MakeTagSet({GUMBO_TAG_BR, GUMBO_TAG_INPUT, GUMBO_TAG_IMG, GUMBO_TAG_HR,
                                         GUMBO_TAG_META, GUMBO_TAG_LINK, GUMBO_TAG_COL, GUMBO_TAG_AREA,
                                         GUMBO_TAG_BASE, GUMBO_TAG_PARAM, GUMBO_TAG_WBR});

constexpr TagSet kBlockTags = MakeTagSet({
    GUMBO_TAG_ADDRESS, GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_CENTER, GUMBO_TAG_DIR, GUMBO_TAG_DIV, GUMBO_TAG_DL,
    GUMBO_TAG_DT, GUMBO_TAG_DD, GUMBO_TAG_FIELDSET, GUMBO_TAG_FORM, GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3,
    GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6, GUMBO_TAG_HR, GUMBO_TAG_LI, GUMBO_TAG_MENU, GUMBO_TAG_OL,
    GUMBO_TAG_UL, GUMBO_TAG_P, GUMBO_TAG_PRE,
    GUMBO_TAG_TABLE, GUMBO_TAG_CAPTION, GUMBO_TAG_COLGROUP, GUMBO_TAG_THEAD, GUMBO_TAG_TBODY, GUMBO_TAG_TFOOT,
    GUMBO_TAG_TR, GUMBO_TAG_TD, GUMBO_TAG_TH,
    GUMBO_TAG_SELECT, GUMBO_TAG_OPTION, GUMBO_TAG_SCRIPT, GUMBO_TAG_NOSCRIPT});

constexpr TagSet kRawTextTags =
    MakeTagSet({GUMBO_TAG_SCRIPT, GUMBO_TAG_STYLE, GUMBO_TAG_PRE, GUMBO_TAG_TEXTAREA});

constexpr TagSet kBreakTags = MakeTagSet({GUMBO_TAG_BR});

/// Attribute names the page text writes in mixed case.
constexpr std::string_view kMixedCaseNames[] = {
    "colSpan",   "rowSpan",  "cellSpacing", "cellPadding", "vAlign",      "bgColor",
    "maxLength", "readOnly", "tabIndex",    "noWrap",      "accessKey",   "useMap",
    "frameBorder", "marginWidth", "marginHeight", "dateTime", "isMap", "noShade"};

/// True for an HTML element (or template) whose tag is in `tags`; false for
/// any other node and for nullptr.
bool IsHtmlElementIn(const GumboNode* node, const TagSet& tags) {
    if (node == nullptr || (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)) return false;
    return node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML && tags[node->v.element.tag];
}

bool IsBlock(const GumboNode* node) { return IsHtmlElementIn(node, kBlockTags); }
bool IsBreak(const GumboNode* node) { return IsHtmlElementIn(node, kBreakTags); }

/// The element's tag name as the page spells it (case not normalised).
std::string_view TagName(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
    // The parser keeps an unknown tag's name only in the source of its start tag, "<name ...>".
    std::string_view source(element.original_tag.data, element.original_tag.length);
    const std::size_t start = source.find_first_not_of("</");
    if (start == std::string_view::npos) return {};
    source.remove_prefix(start);
    return source.substr(0, source.find_first_of(" \t\n\f\r/>"));
}

bool IsBareValue(std::string_view value) {
    constexpr std::string_view kBareSigns = "-._#";
    return !value.empty() && std::ranges::all_of(value, [&](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      kBareSigns.find(c) != std::string_view::npos;
           });
}

bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool IsWhitespaceOnly(std::string_view text) {
    return text.find_first_not_of(kHtmlWhitespace) == std::string_view::npos;
}

/// Comments and whitespace-only text do not count when deciding what a text
/// node stands next to.
bool CountsAsNeighbour(const GumboNode& node) {
    switch (node.type) {
        case GUMBO_NODE_COMMENT:
            return false;
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            return !IsWhitespaceOnly(node.v.text.text);
        default:
            return true;
    }
}

/// What a node stands between: its parent and the nearest siblings that count
/// as neighbours (nullptr at the start or end of the parent's content).
struct Neighbours {
    const GumboNode* parent;
    const GumboNode* previous;
    const GumboNode* next;
};

/// Follows one parent's children in order and gives the neighbours of the
/// child at hand. Both ends only move forward, so a whole scan is linear
/// however many comments or blanks stand between the neighbours.
class SiblingScan {
public:
    explicit SiblingScan(const GumboNode& parent) : parent_(&parent), children_(ChildrenOf(parent)) {}

    /// The neighbours of the current child.
    Neighbours Current() {
        lookahead_ = std::max(lookahead_, current_ + 1);
        while (lookahead_ < children_->length && !CountsAsNeighbour(*Child(lookahead_))) ++lookahead_;
        return {parent_, previous_, lookahead_ < children_->length ? Child(lookahead_) : nullptr};
    }

    /// Moves on to the next child.
    void Advance() {
        if (CountsAsNeighbour(*Child(current_))) previous_ = Child(current_);
        ++current_;
    }

private:
    const GumboNode* Child(std::size_t index) const { return static_cast<const GumboNode*>(children_->data[index]); }

    const GumboNode* parent_;
    const GumboVector* children_;
    const GumboNode* previous_ = nullptr;
    std::size_t current_ = 0;
    std::size_t lookahead_ = 0;
};

/// A line starts before the node: at the start of the parent's content, after
/// a block element or after <BR>.
bool StartsLine(const Neighbours& around) {
    return around.previous == nullptr || IsBlock(around.previous) || IsBreak(around.previous);
}

/// A line ends after the node: at the end of the parent's content or before a
/// block element.
bool EndsLine(const Neighbours& around) { return around.next == nullptr || IsBlock(around.next); }

bool DropsWhitespaceNode(std::string_view text, const Neighbours& around) {
    const bool atBlockEdge = IsBlock(around.previous) || IsBlock(around.next) ||
                             (IsBlock(around.parent) && (around.previous == nullptr || around.next == nullptr));
    return atBlockEdge || (HoldsLineBreak(text) && (StartsLine(around) || EndsLine(around)));
}

/// `text` (not whitespace only) without the leading and trailing whitespace
/// that holds a line break where a line starts or ends.
std::string_view TrimLineEdges(std::string_view text, const Neighbours& around) {
    const std::size_t first = text.find_first_not_of(kHtmlWhitespace);
    if (StartsLine(around) && HoldsLineBreak(text.substr(0, first))) text.remove_prefix(first);
    const std::size_t end = text.find_last_not_of(kHtmlWhitespace) + 1;
    if (EndsLine(around) && HoldsLineBreak(text.substr(end))) text.remove_suffix(text.size() - end);
    return text;
}

enum class Escape { None, Text, AttributeValue };

/// Serialises a tree walk into UTF-8 page text; the caller converts it.
class PageTextWriter {
public:
    explicit PageTextWriter(const GumboNode& body) : scans_{SiblingScan(body)} {}
    void Enter(const GumboNode& node);
    void Leave(const GumboNode& node);
    const std::string& Text() const { return out_; }

private:
    void StartTag(const GumboNode& element);
    void EndTag(const GumboNode& element);
    void WriteTagName(const GumboElement& element);
    void WriteAttribute(const GumboAttribute& attribute);
    void WriteText(const GumboNode& node, const Neighbours& around);
    void WriteComment(const GumboNode& node);
    void BreakLine();
    void Append(std::string_view text, Escape escape);
    bool AppendEntity(std::string_view text, std::size_t& i, Escape escape);

    std::string out_;
    std::vector<SiblingScan> scans_;  // one per open element, the innermost last
    int rawTextDepth_ = 0;  // open SCRIPT, STYLE, PRE and TEXTAREA elements
};

void PageTextWriter::Enter(const GumboNode& node) {
    const Neighbours around = scans_.back().Current();
    scans_.back().Advance();
    switch (node.type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            StartTag(node);
            scans_.emplace_back(node);
            break;
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            WriteText(node, around);
            break;
        case GUMBO_NODE_COMMENT:
            WriteComment(node);
            break;
        case GUMBO_NODE_DOCUMENT:  // only ever the root, which is not entered
            break;
    }
}

void PageTextWriter::Leave(const GumboNode& node) {
    if (node.type != GUMBO_NODE_ELEMENT && node.type != GUMBO_NODE_TEMPLATE) return;
    scans_.pop_back();
    EndTag(node);
}

void PageTextWriter::StartTag(const GumboNode& element) {
    if (IsBlock(&element)) BreakLine();
    out_ += '<';
    WriteTagName(element.v.element);
    const GumboVector& attributes = element.v.element.attributes;
    for (unsigned i = 0; i < attributes.length; ++i) {
        WriteAttribute(*static_cast<const GumboAttribute*>(attributes.data[i]));
    }
    out_ += '>';
    if (IsBreak(&element)) out_ += kLineBreak;
    if (IsHtmlElementIn(&element, kRawTextTags)) ++rawTextDepth_;
}

void PageTextWriter::EndTag(const GumboNode& element) {
    if (IsHtmlElementIn(&element, kRawTextTags)) --rawTextDepth_;
    if (IsHtmlElementIn(&element, kVoidTags)) return;
    out_ += "</";
    WriteTagName(element.v.element);
    out_ += '>';
}

void PageTextWriter::WriteTagName(const GumboElement& element) {
    for (char c : TagName(element)) out_ += AsciiUpper(c);
}

void PageTextWriter::WriteAttribute(const GumboAttribute& attribute) {
    const std::string_view name = attribute.name;
    const std::string_view value = attribute.value;
    out_ += ' ';
    const auto* mixed = std::ranges::find_if(
        kMixedCaseNames, [&](std::string_view candidate) { return EqualsIgnoringAsciiCase(candidate, name); });
    out_ += mixed != std::end(kMixedCaseNames) ? std::string(*mixed) : AsciiLowered(name);
    if (value.empty()) return;
    out_ += '=';
    if (IsBareValue(value)) {
        out_ += value;
        return;
    }
    out_ += '"';
    Append(value, Escape::AttributeValue);
    out_ += '"';
}

void PageTextWriter::WriteText(const GumboNode& node, const Neighbours& around) {
    const std::string_view text = node.v.text.text;
    if (rawTextDepth_ > 0) {
        Append(text, Escape::None);
        return;
    }
    if (IsWhitespaceOnly(text)) {
        if (!DropsWhitespaceNode(text, around)) out_ += ' ';
        return;
    }
    Append(TrimLineEdges(text, around), Escape::Text);
}

void PageTextWriter::WriteComment(const GumboNode& node) {
    out_ += "<!--";
    Append(node.v.text.text, Escape::None);
    out_ += "-->";
}

void PageTextWriter::BreakLine() {
    if (!out_.empty() && !out_.ends_with(kLineBreak)) out_ += kLineBreak;
}

void PageTextWriter::Append(std::string_view text, Escape escape) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out_ += kLineBreak;
        } else if (!AppendEntity(text, i, escape)) {
            out_ += c;
        }
    }
}

/// Writes the entity for the character at text[i] when `escape` calls for one,
/// moving i to the character's last byte; false when none is written.
bool PageTextWriter::AppendEntity(std::string_view text, std::size_t& i, Escape escape) {
    if (escape == Escape::AttributeValue && text[i] == '"') {
        out_ += "&quot;";
        return true;
    }
    if (escape != Escape::Text) return false;
    switch (text[i]) {
        case '&':
            out_ += "&amp;";
            return true;
        case '<':
            out_ += "&lt;";
            return true;
        case '>':
            out_ += "&gt;";
            return true;
        default:
            break;
    }
    if (!text.substr(i).starts_with(kNoBreakSpace)) return false;
    out_ += "&nbsp;";
    i += kNoBreakSpace.size() - 1;
    return true;
}

/// What a control character is parsed as: U+E000, in UTF-8.
constexpr std::string_view kControlMark = "\xEE\x80\x80";

/// `utf8` with each control character but NUL, tab, LF, FF and CR as kControlMark.
std::string MarkControlCharacters(const std::string& utf8) {
    std::string marked;
    marked.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const bool c0 = (byte > 0 && byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\f' && byte != '\r') ||
                        byte == 0x7F;
        // U+0080..U+009F are C2 80..C2 9F.
        const bool c1 = byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
        if (c1) ++i;
        if (c0 || c1) {
            marked += kControlMark;
        } else {
            marked += utf8[i];
        }
    }
    return marked;
}

/// `text` without kControlMark.
std::string WithoutControlMarks(std::string text) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (std::string_view(text).substr(i).starts_with(kControlMark)) {
            i += kControlMark.size();
        } else {
            text[kept++] = text[i++];
        }
    }
    text.resize(kept);
    return text;
}

}  // namespace

std::optional<std::string> SerializePageText(const std::string& utf8Html) {
    const std::string html = MarkControlCharacters(utf8Html);
    const HtmlTree tree(html);
    const GumboNode* body = tree.Body();
    if (body == nullptr) return std::nullopt;
    PageTextWriter writer(*body);
    WalkDescendants(
        *body, [&](const GumboNode& node) { writer.Enter(node); },
        [&](const GumboNode& node) { writer.Leave(node); });
    return Utf8ToCp1254(WithoutControlMarks(writer.Text()));
}

}  // namespace kavlora
