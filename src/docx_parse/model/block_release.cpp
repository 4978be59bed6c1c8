#include "docx_parse/model/block_release.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "docx_parse/model/body.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"

namespace docx_parse {
namespace {

constexpr std::size_t LINE = 64;

// GCC at -O2 removed every __builtin_prefetch of this file as dead code
// (seen in the code it made); a statement it cannot see into stays.
void fetch_line(const char* at) noexcept {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*at));
#else
    __builtin_prefetch(at);
#endif
}

void fetch(const void* at, std::size_t bytes) noexcept {
    const auto* p = static_cast<const char*>(at);
    for (std::size_t offset = 0; offset < bytes; offset += LINE) fetch_line(p + offset);
}

// How far ahead each level of a paragraph is asked for: the start of its
// shared record (its count and whether it goes unvisited) first, then the
// rest of a record that will be visited, then its content items once the
// record is there to say where they are, then its runs' items.
constexpr std::size_t START_AHEAD = 10;
constexpr std::size_t RECORD_AHEAD = 8;
constexpr std::size_t CONTENT_AHEAD = 4;
constexpr std::size_t RUNS_AHEAD = 2;
// Enough of a long paragraph to cover the wait; the rest streams.
constexpr std::size_t ITEMS_FETCHED = 8;

void fetch_start(const BlockContent& block) noexcept {
    std::visit(
        [](const auto& handle) {
            const void* start = handle.first_byte();
            if (start != nullptr) fetch_line(static_cast<const char*>(start));
        },
        block.value);
}

void fetch_record(const BlockContent& block) noexcept {
    std::visit(
        [](const auto& handle) {
            using Record = std::remove_cvref_t<decltype(*handle)>;
            const auto* start = static_cast<const char*>(handle.first_byte());
            if (start == nullptr || handle.drops_unvisited()) return;
            const char* end = reinterpret_cast<const char*>(handle.operator->()) + sizeof(Record);
            if (end - start > static_cast<std::ptrdiff_t>(LINE))
                fetch(start + LINE, static_cast<std::size_t>(end - start) - LINE);
        },
        block.value);
}

// The paragraph of a block that will be visited when dropped.
const Paragraph* visited_paragraph(const BlockContent& block) noexcept {
    auto* handle = std::get_if<Shared<Paragraph>>(&block.value);
    if (handle == nullptr || handle->drops_unvisited()) return nullptr;
    return handle->operator->();
}

void fetch_content(const BlockContent& block) noexcept {
    const Paragraph* paragraph = visited_paragraph(block);
    if (paragraph == nullptr) return;
    const std::size_t items = std::min(paragraph->content.size(), ITEMS_FETCHED);
    fetch(paragraph->content.data(), items * sizeof(ParagraphContent));
}

void fetch_runs(const BlockContent& block) noexcept {
    const Paragraph* paragraph = visited_paragraph(block);
    if (paragraph == nullptr) return;
    const std::size_t items = std::min(paragraph->content.size(), ITEMS_FETCHED);
    for (std::size_t i = 0; i < items; ++i) {
        const auto* run = std::get_if<Run>(&paragraph->content[i].value);
        if (run == nullptr || run->content.empty()) continue;
        fetch(run->content.data(), std::min(run->content.size(), ITEMS_FETCHED) * sizeof(RunContent));
    }
}

}  // namespace

void release_blocks(std::vector<BlockContent>& blocks) noexcept {
    const std::size_t count = blocks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + START_AHEAD < count) fetch_start(blocks[i + START_AHEAD]);
        if (i + RECORD_AHEAD < count) fetch_record(blocks[i + RECORD_AHEAD]);
        if (i + CONTENT_AHEAD < count) fetch_content(blocks[i + CONTENT_AHEAD]);
        if (i + RUNS_AHEAD < count) fetch_runs(blocks[i + RUNS_AHEAD]);
        BlockContent dropped = std::move(blocks[i]);
    }
    blocks.clear();
}

DocumentBody::~DocumentBody() { release_blocks(content); }

}  // namespace docx_parse
