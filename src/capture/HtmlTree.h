#pragma once

#include <gumbo.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace kavlora {

/// An HTML5 parse tree of one text. Safe for any input and any nesting depth:
/// the parser records no errors, and the tree's memory is released without
/// walking it (the parser's own release recurses and overflows the stack on
/// deeply nested pages).
class HtmlTree {
public:
    /// Parses `html`, read as UTF-8 (malformed sequences become U+FFFD).
    /// `html` must outlive the tree: nodes point into it.
    explicit HtmlTree(std::string_view html);
    ~HtmlTree();
    HtmlTree(const HtmlTree&) = delete;
    HtmlTree& operator=(const HtmlTree&) = delete;

    /// The document node; its children are the HTML element and top-level comments.
    const GumboNode& Document() const;
    /// The BODY element, or nullptr when the page has none (a frameset page).
    const GumboNode* Body() const;

private:
    /// Every block the parser holds, linked through a header in front of it,
    /// so that freeing one is O(1) and freeing all needs no tree walk.
    struct BlockHeader {
        BlockHeader* previous;
        BlockHeader* next;
    };
    /// Header size rounded up so each block stays aligned as malloc's are.
    static constexpr std::size_t kHeaderSize =
        (sizeof(BlockHeader) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
        alignof(std::max_align_t);
    static void* Allocate(void* self, std::size_t size);
    static void Deallocate(void* self, void* block);

    BlockHeader blocks_{&blocks_, &blocks_};
    GumboOutput* output_;
};

/// The child nodes of an element, template or document node; nullptr for
/// text and comment nodes.
const GumboVector* ChildrenOf(const GumboNode& node);

/// Visits the descendants of `root` in document order without recursion, so
/// any depth is safe: `enter(node)` before a node's children, `leave(node)`
/// after them. `root` itself is not visited.
template <typename Enter, typename Leave>
void WalkDescendants(const GumboNode& root, Enter&& enter, Leave&& leave) {
    struct Frame {
        const GumboNode* node;
        unsigned nextChild;
    };
    std::vector<Frame> stack{{&root, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        const GumboVector* children = ChildrenOf(*top.node);
        if (children != nullptr && top.nextChild < children->length) {
            const auto* child = static_cast<const GumboNode*>(children->data[top.nextChild++]);
            enter(*child);
            stack.push_back({child, 0});
            continue;
        }
        const GumboNode* finished = top.node;
        stack.pop_back();
        if (!stack.empty()) leave(*finished);
    }
}

}  // namespace kavlora
