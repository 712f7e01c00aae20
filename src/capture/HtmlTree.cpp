#include "HtmlTree.h"

#include <cstdlib>

namespace kavlora {

HtmlTree::HtmlTree(std::string_view html) {
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &HtmlTree::Allocate;
    options.deallocator = &HtmlTree::Deallocate;
    options.userdata = this;
    // Each recorded error copies the stack of open elements: quadratic memory
    // on deep pages, and nobody reads them.
    options.max_errors = 0;
    output_ = gumbo_parse_with_options(&options, html.data(), html.size());
}

HtmlTree::~HtmlTree() {
    // Releasing every block at once replaces gumbo_destroy_output, which recurses.
    for (BlockHeader* block = blocks_.next; block != &blocks_;) {
        BlockHeader* next = block->next;
        std::free(block);
        block = next;
    }
}

void* HtmlTree::Allocate(void* self, std::size_t size) {
    auto* tree = static_cast<HtmlTree*>(self);
    void* memory = std::malloc(kHeaderSize + size);
    // The parser cannot take a failed allocation, and no exception may cross its C code.
    if (memory == nullptr) std::abort();
    auto* block = static_cast<BlockHeader*>(memory);
    block->previous = &tree->blocks_;
    block->next = tree->blocks_.next;
    tree->blocks_.next->previous = block;
    tree->blocks_.next = block;
    return static_cast<char*>(memory) + kHeaderSize;
}

void HtmlTree::Deallocate(void* /*self*/, void* memory) {
    if (memory == nullptr) return;
    auto* block = reinterpret_cast<BlockHeader*>(static_cast<char*>(memory) - kHeaderSize);
    block->previous->next = block->next;
    block->next->previous = block->previous;
    std::free(block);
}

const GumboNode& HtmlTree::Document() const { return *output_->document; }

const GumboNode* HtmlTree::Body() const {
    const GumboVector& children = output_->root->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY) return child;
    }
    return nullptr;
}

const GumboVector* ChildrenOf(const GumboNode& node) {
    switch (node.type) {
        case GUMBO_NODE_DOCUMENT:
            return &node.v.document.children;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            return &node.v.element.children;
        default:
            return nullptr;
    }
}

}  // namespace kavlora
