/*
 * Tracks the paragraph IDs in use and hands out new ones. build_seen_identities gathers the IDs
 * from every story's paragraph marks, the paragraph-ID keys and the source paragraph IDs into one
 * set, and it queues marks flagged synthetic. IdAllocator picks a free ID by hashing a mark's
 * engine ID, falls back to a scan, and claims the ID in that set. assign_synthetic_para_ids uses
 * it for each queued mark of one story.
 */
#include "docx_edit/editing_doc/identity.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_parse/content/paragraph_reader.hpp"

namespace docx_edit {

using platform::crdt::MapRef;
using platform::crdt::TextRef;
using platform::crdt::Value;

namespace {

constexpr std::uint32_t HASHED_ATTEMPTS = 64;
constexpr std::uint32_t MAX_PARA_ID = 0x7FFFFFFE;

// A missing or non-string value gives none; any other value is parsed as a hex paragraph ID.
std::optional<std::uint32_t> string_para_id(const Value* value) {
    if (!value) return std::nullopt;
    const auto text = value->as_string();
    if (!text) return std::nullopt;
    return docx_parse::parse_hex_para_id(*text);
}

bool is_string(const Value* value, std::string_view expected) {
    return value && value->as_string() && *value->as_string() == expected;
}

}  // namespace

platform::crdt::Attrs revision_mark_attributes(std::optional<Value> ins, std::optional<Value> del) {
    // An absent revision becomes a null value, so both keys are always present.
    return {{"ins", ins ? std::move(*ins) : Value(nullptr)},
            {"del", del ? std::move(*del) : Value(nullptr)}};
}

bool is_paragraph_mark(const MapRef& map) {
    return is_string(map.get_value("_kind"), PILCROW_KIND);
}

void record_paragraph_mark(SeenIdentities& index, std::string_view story, const MapRef& mark) {
    if (auto id = string_para_id(mark.get_value("ooxmlParaId"))) index.seen_ids.insert(*id);
    if (auto id = string_para_id(mark.get_value("sourceParaId"))) index.seen_ids.insert(*id);
    if (!is_string(mark.get_value("paraOrigin"), "synthetic")) return;
    // `listed` holds the nodes of marks already queued, so a mark recorded twice is queued only
    // once.
    if (!index.listed.insert(mark.node()).second) return;
    index.pending_synthetic.push_back({std::string(story), mark});
}

void record_story_marks(SeenIdentities& index, std::string_view story, const TextRef& text) {
    for (const MapRef& embed : text.embeds())
        if (is_paragraph_mark(embed)) record_paragraph_mark(index, story, embed);
}

// A key like "0000001A/1:3" yields the hex part before the first slash; a key with no slash yields
// none.
std::optional<std::uint32_t> paragraph_ids_key_id(std::string_view key) {
    const auto slash = key.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    return docx_parse::parse_hex_para_id(key.substr(0, slash));
}

SeenIdentities build_seen_identities(const EditingDoc& doc) {
    SeenIdentities index;
    std::vector<std::pair<std::string, TextRef>> stories;
    for (auto& [name, out] : doc.stories().entries())
        if (const auto* text = std::get_if<TextRef>(&out)) stories.emplace_back(name, *text);
    // Sorting by name makes the order of the synthetic queue independent of the order in which the
    // map yields its entries.
    std::sort(stories.begin(), stories.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, text] : stories) record_story_marks(index, name, text);

    for (const auto& [key, out] : doc.paragraph_ids().entries()) {
        const auto* value = std::get_if<Value>(&out);
        // Only entries whose value is a map count, which is the shape that
        // assign_synthetic_para_ids writes.
        if (!value || !value->as_map()) continue;
        if (auto id = paragraph_ids_key_id(key)) index.seen_ids.insert(*id);
    }
    for (const auto& [key, out] : doc.source_paragraph_ids().entries()) {
        const auto* value = std::get_if<Value>(&out);
        if (auto id = string_para_id(value)) index.seen_ids.insert(*id);
    }
    return index;
}

std::uint32_t para_id_candidate(std::string_view para_id, std::uint32_t attempt) {
    // Each byte is mixed in by xor then multiply: first the ID's bytes, then one 0xFF byte, then
    // the attempt's four bytes, low byte first. The remainder plus one lands in 1..MAX_PARA_ID,
    // and the same ID and attempt always give the same candidate.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    auto feed = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    };
    for (const char c : para_id) feed(static_cast<std::uint8_t>(c));
    feed(0xFF);
    for (int i = 0; i < 4; ++i) feed(static_cast<std::uint8_t>(attempt >> (8 * i)));
    return static_cast<std::uint32_t>(hash % MAX_PARA_ID) + 1;
}

IdAllocator::IdAllocator(EditingDoc& doc) : identities_(doc.identity_index()) {
    (void)doc.seen_identities();  // builds the index when absent
}

std::optional<std::uint32_t> IdAllocator::next_para_id(std::string_view para_id) {
    std::lock_guard lock(identities_->mutex);
    // Returns none when the index was discarded after this allocator was made.
    if (!identities_->index) return std::nullopt;
    auto& seen = identities_->index->seen_ids;
    for (std::uint32_t attempt = 0; attempt < HASHED_ATTEMPTS; ++attempt) {
        const std::uint32_t candidate = para_id_candidate(para_id, attempt);
        // insert both tests and claims, so a candidate is already marked as seen by the time it is
        // returned.
        if (seen.insert(candidate).second) return candidate;
    }
    // The scan stops at the first free value, so it probes at most one
    // more value than there are IDs in use.
    for (std::uint32_t value = 1; value <= MAX_PARA_ID; ++value)
        if (seen.insert(value).second) return value;
    return std::nullopt;
}

void EditingDoc::assign_synthetic_para_ids(platform::crdt::Transaction& txn,
                                           std::string_view story) {
    std::vector<MapRef> marks;
    {
        LockedIdentities locked = seen_identities();
        for (const auto& pending : locked.index.pending_synthetic)
            if (pending.story == story) marks.push_back(pending.mark);
    }
    for (const MapRef& mark : marks) {
        // Nothing here removes entries from the pending queue; a mark that already has an ID has
        // lost paraOrigin and is skipped.
        if (!is_string(mark.get_value("paraOrigin"), "synthetic")) continue;
        mark.remove(txn, "paraOrigin");
        const Value* para_id_value = mark.get_value("paraId");
        const std::string para_id =
            para_id_value && para_id_value->as_string()
                ? std::string(*para_id_value->as_string())
                : "";
        IdAllocator allocator(*this);
        const auto id = allocator.next_para_id(para_id);
        // Only a document holding every value in 1..0x7FFFFFFE has none.
        if (!id) return;
        // The ID is written as eight upper-case hex digits, so ID 26 gives "0000001A". The key is
        // that text, a slash, then the engine ID. Because the value is a map,
        // build_seen_identities counts this key again on a rebuild.
        const std::string hex = fmt::format("{:08X}", *id);
        paragraph_ids().set(txn, hex + "/" + para_id,
                            Value(platform::crdt::ValueMap{{"origin", Value("authored")},
                                                           {"published", Value(false)}}));
        mark.set(txn, "ooxmlParaId", hex);
    }
}

}  // namespace docx_edit
