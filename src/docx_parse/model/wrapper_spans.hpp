#pragma once
// Keeping a list's wrapper spans true to the list when items go: each span
// keeps the items it held that stay, and a span left with none stays where
// its items were.

#include <cstdint>
#include <span>
#include <vector>

#include "docx_parse/model/raw_xml.hpp"

namespace docx_parse {

// `kept_before[i]` is how many of the first i items stay (one entry per
// item and one past the end). Spans reaching past the list end there.
void remap_wrapper_spans(std::vector<WrapperSpan>& spans,
                         std::span<const std::uint32_t> kept_before);

// Erases the items `remove` picks and remaps the spans over them.
template <class Item, class Allocator, class Remove>
void erase_items_keeping_spans(std::vector<Item, Allocator>& items, std::vector<WrapperSpan>& spans,
                               Remove&& remove) {
    if (spans.empty()) {
        std::erase_if(items, remove);
        return;
    }
    std::vector<std::uint32_t> kept_before;
    kept_before.reserve(items.size() + 1);
    std::size_t write = 0;
    for (std::size_t read = 0; read < items.size(); ++read) {
        kept_before.push_back(static_cast<std::uint32_t>(write));
        if (remove(items[read])) continue;
        if (write != read) items[write] = std::move(items[read]);
        ++write;
    }
    kept_before.push_back(static_cast<std::uint32_t>(write));
    items.resize(write);
    remap_wrapper_spans(spans, kept_before);
}

// A list rewritten from `old_size` items to `new_size` new ones: only the
// spans that held the whole list can say what they hold now (all of it);
// the others are dropped.
void fit_wrapper_spans_to_rewrite(std::vector<WrapperSpan>& spans, std::size_t old_size,
                                  std::size_t new_size);

}  // namespace docx_parse
