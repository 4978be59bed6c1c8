/*
 * The main-part step of the two patching saves and the check that keeps them from needing new
 * parts. The changed-paragraph save reads the source part as repaired UTF-8 text and first patches
 * it from the model; when that declines, it writes the whole main part anew and copies the changed
 * paragraphs from that rewrite; when both decline, the save fails. The source-paragraph save hands
 * the raw bytes and the model's body to `patch_source_paragraphs`. Errors from resolving, writing
 * or patching come back unchanged through `TDX_TRY`.
 */
#include "docx_parse/save/patch_saves.hpp"

#include <fmt/format.h>

#include "docx_parse/save/rels_document.hpp"
#include "docx_parse/save/selective_patch.hpp"
#include "docx_parse/save/source_paragraph_patch.hpp"
#include "docx_parse/serializer/main_document.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace docx_parse::save {

namespace {

using serializer::save_error;

// The one failure both patch functions give when the store holds no main part.
std::unexpected<DocxReadError> no_main_part() {
    return std::unexpected(save_error("selective save has no word/document.xml"));
}

}  // namespace

std::optional<std::string> source_main_part_text(const serializer::PartStore& store) {
    const auto bytes = store.current_part_bytes(DEFAULT_MAIN_DOCUMENT_PART);
    if (!bytes) return std::nullopt;
    // Malformed sequences are replaced here, unlike the source-paragraph save, which keeps the
    // bytes as stored.
    return platform::unicode::sanitize_utf8(*bytes);
}

serializer::CheckResult check_selective_story_parts(const serializer::PartStore& store,
                                                    const RelationshipMap& relationships) {
    for (const Relationship& relationship : relationships) {
        if (relationship.type != HEADER_RELATIONSHIP_TYPE &&
            relationship.type != FOOTER_RELATIONSHIP_TYPE)
            continue;
        // An external target names no part of the package, so there is nothing it could require.
        if (relationship.target_mode == TargetMode::External) continue;
        // Targets resolve against the main part's name; a target that cannot be resolved ends the
        // check with that error.
        const std::string part =
            TDX_TRY(resolve_part_target(store.main_part_name(), relationship.target));
        // A missing part would have to be created and registered, which a patching save does not
        // do, so the check fails and names the resolved part.
        if (!store.contains(part))
            return std::unexpected(save_error(
                fmt::format("selective save cannot register new header/footer part {}", part)));
    }
    return {};
}

serializer::WriteResult patch_changed_paragraphs(const SaveInput& input,
                                                 const serializer::PartStore& store,
                                                 serializer::SerializerContext& context) {
    const auto source = source_main_part_text(store);
    if (!source) return no_main_part();
    const std::vector<std::string>& ids = input.changed_paragraphs->changed_paragraph_ids;
    const std::vector<BlockContent>& body = input.document.content;
    // An error ends the save; an empty result means the model and source do not agree, and the
    // full rewrite below is tried instead.
    if (auto patched = TDX_TRY(patch_document_from_model(body, *source, ids, context)))
        return std::move(*patched);
    const SectionProperties* final_section =
        input.document.finalSectionProperties ? &*input.document.finalSectionProperties : nullptr;
    // This rewrite of the main part is never stored: it only serves as the text the changed
    // paragraphs are copied from.
    const std::string regenerated = TDX_TRY(
        serializer::write_main_document_part(body, final_section, input.document.customRootBindings,
                                             context, source->size(), input.document.wrappers,
                                             input.document.rootElements));
    // An empty result means the rewrite does not agree with the source either.
    if (auto patched = patch_document_from_regenerated(*source, regenerated, ids))
        return std::move(*patched);
    return std::unexpected(save_error("selective document patch is unsafe"));
}

serializer::WriteResult patch_addressed_paragraphs(const SaveInput& input,
                                                   const serializer::PartStore& store,
                                                   serializer::SerializerContext& context) {
    // The bytes as they are: the record's digest was taken over them, and a
    // part that is not UTF-8 is refused by name.
    const auto source = store.current_part_bytes(DEFAULT_MAIN_DOCUMENT_PART);
    if (!source) return no_main_part();
    return patch_source_paragraphs(*source, input.document.content,
                                   *input.changed_paragraphs->source_paragraphs, context);
}

}  // namespace docx_parse::save
