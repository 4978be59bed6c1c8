/*
 * Stamps source paragraph IDs, keyed by ordinal, into a JSON model tree. apply_source_para_ids
 * visits every array and object. apply_to_object gives a paragraph object its ID directly and
 * hands the markup strings of other ordinal holders to stamp_markup. stamp_markup scans that
 * markup's paragraphs, takes the slice of IDs falling on them through rebase_para_id_range, and
 * stamps it into the text.
 */
#include "docx_parse/save/source_para_ids.hpp"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "docx_parse/paragraph_identity/paragraph_identity.hpp"

namespace docx_parse::save {

namespace {

namespace json = platform::json;

// One past the largest 32-bit value; larger ordinals are treated as absent.
constexpr std::uint64_t ORDINAL_END = std::uint64_t{1} << 32;

std::optional<std::uint32_t> source_ordinal(const json::Object& object) {
    const json::Value* ordinal = object.find("sourceOrdinal");
    if (!ordinal || ordinal->kind() != json::Kind::Unsigned) return std::nullopt;
    if (ordinal->as_unsigned() >= ORDINAL_END) return std::nullopt;
    return static_cast<std::uint32_t>(ordinal->as_unsigned());
}

void stamp_markup(json::Object& holder, std::string_view key, std::uint32_t first,
                  const IdsByOrdinal& ids) {
    json::Value* text = holder.find(key);
    if (!text || !text->is_string()) return;
    const auto spans = scan_paragraph_ids(text->as_string());
    if (!spans) return;
    // The range spans as many ordinals as the markup holds paragraphs, starting at the holder's
    // own. A holder at 7 with 3 paragraphs takes IDs 7, 8 and 9 as 0, 1 and 2. The end is capped
    // at the 32-bit maximum so that it fits the cast.
    const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{first} + spans->size(),
                                                      std::numeric_limits<std::uint32_t>::max());
    const IdsByOrdinal local = rebase_para_id_range(ids, first, static_cast<std::uint32_t>(end));
    // With no ID in that range, the text is left untouched.
    if (local.empty()) return;
    if (auto stamped = stamp_paragraph_ids(text->as_string(), local, false))
        *text = json::Value(std::move(*stamped));
}

void apply_to_object(json::Object& object, const IdsByOrdinal& ids) {
    if (const auto ordinal = source_ordinal(object)) {
        const json::Value* type = object.find("type");
        if (type && type->is_string() && type->as_string() == "paragraph") {
            if (auto id = ids.find(*ordinal); id != ids.end()) {
                object.insert_or_assign("paraId", json::Value(id->second));
                // The repeated ID is dropped only when an ID is actually assigned.
                object.erase("repeatedParaId");
            }
        } else {
            stamp_markup(object, "xml", *ordinal, ids);
            stamp_markup(object, "verbatimXml", *ordinal, ids);
        }
    }
}

}  // namespace

// An explicit stack: stories nest as deep as the model allows.
void apply_source_para_ids(json::Value& value, const IdsByOrdinal& ids) {
    std::vector<json::Value*> pending{&value};
    while (!pending.empty()) {
        json::Value* next = pending.back();
        pending.pop_back();
        if (next->is_array()) {
            for (json::Value& element : next->as_array()) pending.push_back(&element);
        } else if (next->is_object()) {
            json::Object& object = next->as_object();
            apply_to_object(object, ids);
            // Children are pushed after the object is changed, so values inserted just now are
            // visited too.
            for (auto& member : object) pending.push_back(&member.value);
        }
    }
}

IdsByOrdinal rebase_para_id_range(const IdsByOrdinal& ids, std::uint32_t first, std::uint32_t end) {
    IdsByOrdinal rebased;
    // lower_bound jumps to the first ordinal in range, and keys arrive in sorted order, so each
    // goes in at the end through the hint.
    for (auto it = ids.lower_bound(first); it != ids.end() && it->first < end; ++it)
        rebased.emplace_hint(rebased.end(), it->first - first, it->second);
    return rebased;
}

}  // namespace docx_parse::save
