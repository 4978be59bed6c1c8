/*
 * Applies caller-given paragraph IDs at save time. stamp_paragraph_identity checks every ID first,
 * so the first bad one stops it before any story is rebuilt. It then rebuilds the stored stories
 * that have assignments and stamps part assignments straight into the source bytes.
 * stamp_identity_parts keys assignments by the store's alias of each part name. It holds the
 * comments part's raw assignments back for a later step and passes over parts that are missing or
 * cannot be stamped. utf8_save_error turns the first UTF-8 fault in some bytes into a save error.
 */
#include "docx_parse/save/identity_stamping.hpp"

#include <fmt/format.h>

#include "docx_parse/paragraph_identity/paragraph_identity.hpp"
#include "docx_parse/save/stored_story_rebuild.hpp"
#include "docx_parse/xml/para_id.hpp"
#include "platform/json/canonical.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace docx_parse::save {

namespace {

using serializer::save_error;

serializer::CheckResult check_id(std::string_view id) {
    // An ID is accepted when parse_hex_para_id reads it; the message quotes the value as given.
    if (parse_hex_para_id(id)) return {};
    return std::unexpected(
        save_error(fmt::format("{} is not a paragraph ID", platform::json::quote_for_message(id))));
}

}  // namespace

serializer::CheckResult check_assigned_paragraph_ids(const ParagraphIdAssignments& assignments) {
    for (const StoryParagraphIdAssignment& story : assignments.stories)
        TDX_TRY_VOID(check_id(story.paragraph_id));
    for (const PartParagraphIdAssignments& part : assignments.parts)
        for (const auto& [ordinal, id] : part.ids) TDX_TRY_VOID(check_id(id));
    return {};
}

IdentityStamps stamp_identity_parts(const std::vector<PartParagraphIdAssignments>& parts,
                                    const serializer::PartStore& store) {
    std::map<std::string, const PartParagraphIdAssignments*, std::less<>> by_part;
    for (const PartParagraphIdAssignments& part : parts)
        by_part.insert_or_assign(std::string(store.alias(part.part_name)), &part);
    IdentityStamps stamps;
    for (const auto& [name, part] : by_part) {
        // The comments part is not stamped here; its raw IDs are returned for the comments step.
        if (name == COMMENTS_PART) {
            stamps.comments = part->ids;
            continue;
        }
        const auto source = store.source_part_bytes(name);
        if (!source) continue;
        auto stamped = apply_paragraph_ids_to_part(*source, part->ids);
        // A part whose stamping gives nothing gets no entry and keeps its source bytes.
        if (stamped) stamps.parts.emplace(name, std::move(*stamped));
    }
    return stamps;
}

std::expected<IdentityStamps, DocxReadError> stamp_paragraph_identity(
    SaveInput& input, const serializer::PartStore& store, const RelationshipMap& relationships) {
    // With no assignments, the result is empty stamps, with no checks and no rebuild.
    if (!input.paragraph_id_assignments) return IdentityStamps{};
    const ParagraphIdAssignments& assignments = *input.paragraph_id_assignments;
    TDX_TRY_VOID(check_assigned_paragraph_ids(assignments));
    TDX_TRY_VOID(rebuild_stored_stories(input, assignments.stories, store, relationships));
    return stamp_identity_parts(assignments.parts, store);
}

std::optional<DocxReadError> utf8_save_error(std::string_view bytes) {
    const auto error = platform::unicode::first_utf8_error(bytes);
    if (!error) return std::nullopt;
    // A missing error length means the bytes ended inside a sequence, rather than holding an
    // invalid sequence of known length.
    if (!error->error_length)
        return save_error(
            fmt::format("incomplete utf-8 byte sequence from index {}", error->valid_up_to));
    return save_error(fmt::format("invalid utf-8 sequence of {} bytes from index {}",
                                  *error->error_length, error->valid_up_to));
}

}  // namespace docx_parse::save
