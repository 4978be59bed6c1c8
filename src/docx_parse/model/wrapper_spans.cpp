/*
 * Keeps wrapper spans in step with two kinds of list edit. When items are removed, each span's
 * bounds are looked up in a table of kept counts. When the whole list is rewritten, only spans
 * that covered all of it survive, and they are renumbered.
 */
#include "docx_parse/model/wrapper_spans.hpp"

#include <algorithm>

namespace docx_parse {

void remap_wrapper_spans(std::vector<WrapperSpan>& spans,
                         std::span<const std::uint32_t> kept_before) {
    // With no table there is nothing to index. The header's template always builds one entry per
    // item plus one.
    if (kept_before.empty()) return;
    const std::uint64_t last = kept_before.size() - 1;
    for (WrapperSpan& span : spans) {
        // Both bounds clamp to the last entry, which is the list's end. With kept_before {0,1,1,2}
        // (items 0 and 2 kept), a span first 1 count 5 gives end 3 and becomes first 1 count 1,
        // while a span first 1 count 1 becomes count 0 at position 1.
        const std::uint64_t first = std::min<std::uint64_t>(span.first, last);
        const std::uint64_t end =
            std::min<std::uint64_t>(std::uint64_t{span.first} + span.count, last);
        span.first = kept_before[first];
        span.count = kept_before[end] - kept_before[first];
    }
}

void fit_wrapper_spans_to_rewrite(std::vector<WrapperSpan>& spans, std::size_t old_size,
                                  std::size_t new_size) {
    if (spans.empty()) return;
    std::vector<WrapperSpan> kept;
    for (WrapperSpan& span : spans) {
        // A span that did not cover exactly the old list is dropped.
        if (span.first != 0 || span.count != old_size) continue;
        span.count = static_cast<std::uint32_t>(new_size);
        // Survivors get levels 0, 1, ... in their kept order.
        span.level = static_cast<std::uint32_t>(kept.size());
        kept.push_back(std::move(span));
    }
    spans = std::move(kept);
}

}  // namespace docx_parse
