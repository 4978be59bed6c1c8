#include "docx_edit/editing_doc/paragraph_index.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/editing_doc/identity.hpp"
#include "platform/core/saturating.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace docx_edit {

using platform::crdt::Attrs;
using platform::crdt::MapRef;
using platform::crdt::TextRef;

namespace {

bool sorted_by_name(const Attrs& attributes) {
    return std::adjacent_find(attributes.begin(), attributes.end(),
                              [](const auto& a, const auto& b) { return !(a.first < b.first); }) ==
           attributes.end();
}

}  // namespace

const platform::crdt::Attrs& SpanAttributes::none() {
    static const platform::crdt::Attrs empty;
    return empty;
}

ParagraphIndex build_paragraph_index(const TextRef& text, SectionFacts facts) {
    // The chunks are read in place: gathering them into a list first and
    // laying that out cost a second copy of the whole story, and copying
    // each chunk's text a first.
    ParagraphIndex index;
    // Room for as many spans as the story can hold chunks: growing the list
    // moved a long story's spans again and again, and left it up to twice
    // their size, while counting the chunks exactly was a pass over every
    // item. A long story never writes the room past its last chunk, so
    // that room is never backed by memory.
    index.spans.reserve(text.chunk_count_bound());
    std::uint64_t offset = 0;
    text.visit_chunks([&](const TextRef::ChunkView& chunk) {
        // Laid out in its place: a finished span moved in was a second
        // write of each.
        StorySpan& span = index.spans.emplace_back();
        if (chunk.record == nullptr) {
            const std::string_view text =
                chunk.joined ? std::string_view(index.joined.emplace_front(chunk.text))
                             : chunk.text;
            span.content.value.emplace<SpanContent::Text>(text);
        } else {
            index.record_spans.push_back(static_cast<std::uint32_t>(index.spans.size() - 1));
            const platform::crdt::MapRef& record = *chunk.record;
            // The item keeps its record's kind beside it: telling a mark so
            // spares a search in each record of a long story.
            const bool mark =
                chunk.kind ? *chunk.kind == PILCROW_KIND : is_paragraph_mark(record);
            std::optional<std::string_view> para_id;
            if (facts == SectionFacts::Noted) {
                // One pass over the record for all it is asked, instead of a
                // search for each name.
                bool section_facts = false;
                record.visit_entries([&](const MapRef::EntryView& entry) {
                    if (entry.value == nullptr) return;  // shared types count as absent
                    if (entry.key == "paraId")
                        para_id = entry.value->as_string();
                    else if (entry.key == "sectPr" || entry.key == "sectionBreakType")
                        section_facts = true;
                });
                if (section_facts) index.section_spans.push_back(index.spans.size() - 1);
            } else if (mark) {
                const platform::crdt::Value* id = record.get_value("paraId");
                para_id = id ? id->as_string() : std::nullopt;
            }
            if (mark)
                span.content.value.emplace<SpanContent::Pilcrow>(
                    record, para_id.value_or(std::string_view()));
            else
                span.content.value.emplace<SpanContent::Embed>(record);
        }
        const std::uint64_t length = chunk.record ? 1 : chunk.length;
        // The story keeps attributes sorted; the index promises it either way.
        if (const auto& attributes = *chunk.attrs; attributes && !attributes->empty())
            span.attributes = SpanAttributes(
                sorted_by_name(*attributes)
                    ? attributes.get()
                    : &index.sorted_attributes.emplace_front(
                          platform::crdt::normalized_attrs(*attributes)));
        span.start = platform::saturate_cast<std::uint32_t>(offset);
        span.length = platform::saturate_cast<std::uint32_t>(length);
        offset += length;
        return true;
    });
    return index;
}

std::shared_ptr<const ParagraphIndex> EditingDoc::paragraph_index(std::string_view story,
                                                                  const TextRef& text) {
    // Read once: an index built while the document moves on carries the
    // older count and is rebuilt at the next request.
    const std::uint64_t count = change_count();
    std::string name(story);
    {
        std::lock_guard lock(paragraph_index_cache_.mutex);
        auto found = paragraph_index_cache_.entries.find(name);
        if (found != paragraph_index_cache_.entries.end() && found->second.first == count)
            return found->second.second;
    }
    // Built without the lock, so other stories' lookups never wait on it.
    auto index = std::make_shared<const ParagraphIndex>(build_paragraph_index(
        text, name == SECTION_STORY ? SectionFacts::Noted : SectionFacts::Skipped));
    std::lock_guard lock(paragraph_index_cache_.mutex);
    // Pruning walks every cached story; doing it once per change count keeps
    // a walk over thousands of cell stories linear.
    if (paragraph_index_cache_.pruned_at != count) {
        std::erase_if(paragraph_index_cache_.entries, [&](const auto& entry) {
            return entry.first != name && !stories_.contains(entry.first);
        });
        paragraph_index_cache_.pruned_at = count;
    }
    paragraph_index_cache_.entries.insert_or_assign(std::move(name), std::pair{count, index});
    return index;
}

}  // namespace docx_edit
