/*
 * Renames paragraph IDs in the source comments part by paragraph ordinal, and carries each rename
 * into commentsExtended.xml and commentsIds.xml, so the package's existing comment parts can be
 * kept. patch_comments_part_ids first scans the comments part to map ordinals to parsed IDs and to
 * count how often each ID occurs. It then gathers the IDs that the companion parts mention and
 * builds an old-to-new map only for referenced IDs that change. rename_references rewrites paraId
 * and paraIdParent values in each companion part through text edits. An unreadable part or an
 * ambiguous ID makes the whole patch return nothing.
 */
#include "docx_parse/save/comments_identity_patch.hpp"

#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "docx_parse/paragraph_identity/paragraph_id_derivation.hpp"
#include "docx_parse/paragraph_identity/paragraph_identity.hpp"
#include "docx_parse/save/identity_stamping.hpp"
#include "docx_parse/xml/para_id.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace docx_parse::save {

namespace {

constexpr std::string_view COMPANION_PARTS[] = {"word/commentsExtended.xml",
                                                "word/commentsIds.xml"};

// Keeps what follows the first colon, so "w15:paraId" and "w16cid:paraId" both compare as
// "paraId"; a name without a colon is returned whole.
std::string_view local_name(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The companion part with every reference to a renamed ID renamed; the
// text unchanged when it refers to none, nothing when it cannot be read.
std::optional<std::string> rename_references(std::string_view text,
                                             const std::map<std::uint32_t, std::string>& renames) {
    if (!platform::unicode::is_valid_utf8(text)) return std::nullopt;
    const auto tags = scan_xml_tags(text);
    if (!tags) return std::nullopt;
    std::vector<TextEdit> edits;
    for (const XmlTagSpan& tag : *tags) {
        if (tag.is_end) continue;
        for (const XmlAttributeSpan& attribute : tag.attributes) {
            const std::string_view local = local_name(attribute.name);
            if (local != "paraId" && local != "paraIdParent") continue;
            // The value is decoded before parsing so escaped text still matches the ID, but the
            // edit replaces the raw span between value_start and value_end.
            const auto value = decode_attribute_value(
                text.substr(attribute.value_start, attribute.value_end - attribute.value_start));
            const auto id = value ? parse_hex_para_id(*value) : std::nullopt;
            if (!id) continue;
            if (auto renamed = renames.find(*id); renamed != renames.end())
                edits.push_back({attribute.value_start, attribute.value_end, renamed->second});
        }
    }
    return apply_text_edits(text, std::move(edits));
}

}  // namespace

std::optional<std::vector<std::pair<std::string, std::string>>> patch_comments_part_ids(
    const serializer::PartStore& store,
    const std::vector<std::pair<std::uint32_t, std::string>>& assignments) {
    const auto comments = store.source_part_bytes(COMMENTS_PART);
    if (!comments || !platform::unicode::is_valid_utf8(*comments)) return std::nullopt;
    const auto scanned = scan_paragraph_ids(*comments);
    if (!scanned) return std::nullopt;

    // An index into `ids` is the paragraph ordinal that assignments use; an entry stays empty when
    // its paragraph has no parseable ID.
    std::unordered_map<std::uint32_t, std::size_t> occurrences;
    std::vector<std::optional<std::uint32_t>> ids;
    ids.reserve(scanned->size());
    for (const ParagraphIdSpan& span : *scanned) {
        const auto id = span.para_id ? parse_hex_para_id(*span.para_id) : std::nullopt;
        if (id) ++occurrences[*id];
        ids.push_back(id);
    }
    // A missing companion part adds nothing, and `merge` keeps one copy of an ID that is named in
    // both parts.
    std::set<std::uint32_t> referenced;
    for (std::string_view part : COMPANION_PARTS)
        if (auto bytes = store.source_part_bytes(part))
            referenced.merge(collect_part_paragraph_ids(*bytes));

    // Only IDs the companion parts refer to need renaming there; each must
    // name one paragraph, or the references could not follow it.
    std::map<std::uint32_t, std::string> renames;
    for (const auto& [ordinal, new_id] : assignments) {
        if (ordinal >= ids.size() || !ids[ordinal]) continue;
        const std::uint32_t old_id = *ids[ordinal];
        if (parse_hex_para_id(new_id) == old_id || !referenced.contains(old_id)) continue;
        // If two paragraphs share the old ID, the companions could not tell which one they meant,
        // so the caller must regenerate the parts.
        if (occurrences[old_id] != 1) return std::nullopt;
        renames.insert_or_assign(old_id, new_id);
    }

    // Stamping applies every assignment, including the ones skipped above because no companion
    // mentions their old ID.
    auto stamped = apply_paragraph_ids_to_part(*comments, assignments);
    if (!stamped) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> parts;
    parts.emplace_back(std::string(COMMENTS_PART), std::move(*stamped));
    for (std::string_view part : COMPANION_PARTS) {
        const auto bytes = store.source_part_bytes(part);
        if (!bytes) continue;
        auto renamed = rename_references(*bytes, renames);
        if (!renamed) return std::nullopt;
        // An unchanged companion is left out of the result, so its source bytes stay as they are.
        if (*renamed != *bytes) parts.emplace_back(std::string(part), std::move(*renamed));
    }
    return parts;
}

}  // namespace docx_parse::save
