#include "docx_parse/save/package_save.hpp"

#include <utility>
#include <vector>

#include "docx_parse/save/comments_parts.hpp"
#include "docx_parse/save/core_properties.hpp"
#include "docx_parse/save/header_footer_parts.hpp"
#include "docx_parse/save/hyperlink_relationships.hpp"
#include "docx_parse/save/numbering_part.hpp"
#include "docx_parse/save/story_media.hpp"
#include "docx_parse/save/story_plan.hpp"
#include "docx_parse/save/used_paragraph_ids.hpp"
#include "docx_parse/save/watermark_media.hpp"
#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/main_document.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/parse_limits.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/core/expected.hpp"

namespace docx_parse::save {

namespace {

using serializer::CheckResult;
using serializer::PartStore;
using serializer::SerializerContext;

constexpr std::string_view MAIN_PART = "word/document.xml";
constexpr std::string_view FOOTNOTES_PART = "word/footnotes.xml";
constexpr std::string_view ENDNOTES_PART = "word/endnotes.xml";

RelationshipMap relationship_index(const std::vector<Relationship>& relationships) {
    RelationshipMap index;
    for (const Relationship& relationship : relationships) index.insert(relationship);
    return index;
}

// Media, watermark media and hyperlink relationships, in that order: each
// pass loads the relationships parts afresh, so it sees what the earlier
// ones added.
CheckResult write_relationship_passes(SaveInput& input, PartStore& store,
                                      const RelationshipMap& relationships) {
    TDX_TRY_VOID(write_story_media(input, store, relationships));
    TDX_TRY_VOID(write_watermark_media(input.headers, relationships, store));
    return write_hyperlink_relationships(input, store, relationships);
}

CheckResult write_main_part(const SaveInput& input, PartStore& store, SerializerContext& context) {
    const DocumentBody& body = input.document;
    const SectionProperties* final_section =
        body.finalSectionProperties ? &*body.finalSectionProperties : nullptr;
    const std::size_t source_size = store.source_part_bytes(MAIN_PART).value_or("").size();
    std::string part = TDX_TRY(serializer::write_main_document_part(
        body.content, final_section, body.customRootBindings, context, source_size));
    store.put_part(MAIN_PART, std::move(part));
    return {};
}

// Separators first, as the notes parts list them.
std::vector<Note> notes_in_part_order(std::vector<Note>& separators, std::vector<Note>& notes) {
    std::vector<Note> all = std::move(separators);
    all.reserve(all.size() + notes.size());
    for (Note& note : notes) all.push_back(std::move(note));
    notes.clear();
    return all;
}

CheckResult write_notes_parts(SaveInput& input, PartStore& store, SerializerContext& context) {
    struct NotesPart {
        std::string_view name;
        std::string_view element;
        std::string_view root;
        std::vector<Note> notes;
    };
    NotesPart parts[] = {
        {FOOTNOTES_PART, "footnote", "footnotes",
         notes_in_part_order(input.footnote_separators, input.footnotes)},
        {ENDNOTES_PART, "endnote", "endnotes",
         notes_in_part_order(input.endnote_separators, input.endnotes)},
    };
    for (NotesPart& part : parts) {
        // No notes in the model: a notes part of the package stays as read.
        if (part.notes.empty()) continue;
        std::string text =
            TDX_TRY(serializer::write_notes_part(part.notes, part.element, part.root, context));
        store.put_part(part.name, std::move(text));
    }
    return {};
}

}  // namespace

std::expected<std::string, DocxReadError> save_package(SaveInput input,
                                                       std::span<const PackageEntry> entries) {
    TDX_TRY_VOID(serializer::check_serializer_clock(input.seed_text, input.now));

    // The limits the document was opened with play no part here: the save
    // reads "_rels/.rels" again under the defaults.
    const ParseLimits limits;
    ParseBudget budget(limits);
    std::string main_name = TDX_TRY(find_main_document_part(entries, budget));
    std::string main_relationships = relationships_part_path(main_name);
    PartStore store(entries, std::move(main_name), std::move(main_relationships));

    const RelationshipMap relationships = relationship_index(input.relationships);
    plan_story_comment_marks(input, relationships, store);
    TDX_TRY_VOID(write_relationship_passes(input, store, relationships));

    SerializerContext context =
        TDX_TRY(serializer::new_serializer_context(input.seed_text, input.now));
    TDX_TRY_VOID(write_main_part(input, store, context));
    TDX_TRY_VOID(
        write_header_footer_parts(input.headers, input.footers, relationships, store, context));
    TDX_TRY_VOID(register_header_footer_parts(input.relationships, store));
    TDX_TRY_VOID(write_numbering_part(input.numbering, store));
    if (comments_need_fresh_ids(input)) gather_used_paragraph_ids(input, entries, context);
    TDX_TRY_VOID(write_comments_parts(input.document.comments, store, context));
    TDX_TRY_VOID(write_notes_parts(input, store, context));
    stamp_core_properties(store,
                          CoreStamp{context.now, input.modified_by, input.update_modified_date});
    return serializer::write_package_zip(store, input.compression_threads);
}

}  // namespace docx_parse::save
