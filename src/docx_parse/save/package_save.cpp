#include "docx_parse/save/package_save.hpp"

#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "docx_parse/save/comments_identity_patch.hpp"
#include "docx_parse/save/comments_parts.hpp"
#include "docx_parse/save/core_properties.hpp"
#include "docx_parse/save/header_footer_parts.hpp"
#include "docx_parse/save/hyperlink_relationships.hpp"
#include "docx_parse/save/identity_stamping.hpp"
#include "docx_parse/save/numbering_part.hpp"
#include "docx_parse/save/patch_saves.hpp"
#include "docx_parse/save/rels_document.hpp"
#include "docx_parse/save/story_media.hpp"
#include "docx_parse/save/story_plan.hpp"
#include "docx_parse/save/story_survey.hpp"
#include "docx_parse/save/used_paragraph_ids.hpp"
#include "docx_parse/save/watermark_media.hpp"
#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/main_document.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/parse_limits.hpp"
#include "docx_parse/xml/part_names.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/core/expected.hpp"
#include "platform/zip/archive_writer.hpp"

namespace docx_parse::save {

namespace {

using serializer::CheckResult;
using serializer::PartStore;
using serializer::SerializerContext;

// The save's ways through: the main part written anew, or patched where
// paragraphs are named by ID or by their place in the source.
enum class SaveWay { Full, ChangedParagraphs, SourceParagraphs };

RelationshipMap relationship_index(const std::vector<Relationship>& relationships) {
    RelationshipMap index;
    for (const Relationship& relationship : relationships) index.insert(relationship);
    return index;
}

// Media, watermark media and hyperlink relationships, in that order: each
// pass loads the relationships parts afresh, so it sees what the earlier
// ones added.
CheckResult write_relationship_passes(SaveInput& input, PartStore& store,
                                      const RelationshipMap& relationships,
                                      const StorySurvey& survey) {
    TDX_TRY_VOID(write_story_media(input, store, relationships, survey));
    TDX_TRY_VOID(write_watermark_media(input.headers, relationships, store));
    return write_hyperlink_relationships(input, store, relationships, survey);
}

// A stamped main part is written as stamped; otherwise the model's body is
// written anew, or, in a changed-paragraph save, patched into the source.
// The size of the main part as the package holds it: the size hint of the
// part written anew, known without inflating a part kept deflated, which
// nothing else in a save of the whole document reads.
std::size_t source_main_part_size(std::span<const PackageEntry> entries, const PartStore& store) {
    for (const PackageEntry& entry : entries)
        if (entry.name == store.main_part_name()) return entry.data.size();
    return 0;
}

// Shows the archive's stream the main part as it grows, so its chunks
// deflate on the pool while the rest of the body is written.
class StreamProgress final : public serializer::TextProgress {
  public:
    explicit StreamProgress(platform::zip::ArchiveWriter::Stream& stream) : stream_(stream) {}
    void grew(std::string_view text) override { stream_.grew(text); }

  private:
    platform::zip::ArchiveWriter::Stream& stream_;
};

CheckResult write_main_part(const SaveInput& input, std::span<const PackageEntry> entries,
                            const StampedParts& stamped, SaveWay way, PartStore& store,
                            SerializerContext& context, platform::zip::ArchiveWriter& archive) {
    if (auto kept = stamped.find(store.main_part_name()); kept != stamped.end()) {
        if (auto error = utf8_save_error(kept->second)) return std::unexpected(std::move(*error));
        store.put_part(DEFAULT_MAIN_DOCUMENT_PART, kept->second);
        return {};
    }
    if (way == SaveWay::ChangedParagraphs) {
        store.put_part(DEFAULT_MAIN_DOCUMENT_PART,
                       TDX_TRY(patch_changed_paragraphs(input, store, context)));
        return {};
    }
    const DocumentBody& body = input.document;
    platform::zip::ArchiveWriter::Stream stream = archive.stream();
    StreamProgress progress(stream);
    std::string part;
    TDX_TRY_VOID(serializer::write_main_document_part(
        {.content = body.content,
         .final_section = body.finalSectionProperties ? &*body.finalSectionProperties : nullptr,
         .root_bindings = body.customRootBindings,
         .wrappers = body.wrappers,
         .root_elements = body.rootElements,
         .size_hint = source_main_part_size(entries, store)},
        context, part, &progress));
    // The store takes the text's buffer as it is, so the bytes the stream
    // holds by address stay where they are.
    stream.finish(part);
    store.put_part(DEFAULT_MAIN_DOCUMENT_PART, std::move(part));
    return {};
}

// Stamped header and footer parts replace what the model wrote for them.
void store_stamped_header_footer_parts(const StampedParts& stamped,
                                       const RelationshipMap& relationships, PartStore& store) {
    if (stamped.empty()) return;
    for (const Relationship& relationship : relationships) {
        if (relationship.type != HEADER_RELATIONSHIP_TYPE &&
            relationship.type != FOOTER_RELATIONSHIP_TYPE)
            continue;
        if (relationship.target_mode == TargetMode::External) continue;
        auto part = resolve_part_target(store.main_part_name(), relationship.target);
        if (!part) continue;
        if (auto kept = stamped.find(store.alias(*part)); kept != stamped.end())
            store.put_part(*part, kept->second);
    }
}

// Stamped comments parts when the stamp applies; the comments written anew
// otherwise.
CheckResult write_comments(SaveInput& input, const IdentityStamps& stamps,
                           std::span<const PackageEntry> entries, PartStore& store,
                           SerializerContext& context) {
    if (stamps.comments)
        if (auto parts = patch_comments_part_ids(store, *stamps.comments)) {
            for (auto& [name, bytes] : *parts) store.put_part(name, std::move(bytes));
            return {};
        }
    if (comments_need_fresh_ids(input)) gather_used_paragraph_ids(input, entries, context);
    return write_comments_parts(input.document.comments, store, context);
}

// Separators first, as the notes parts list them.
std::vector<Note> notes_in_part_order(std::vector<Note>& separators, std::vector<Note>& notes) {
    std::vector<Note> all = std::move(separators);
    all.reserve(all.size() + notes.size());
    for (Note& note : notes) all.push_back(std::move(note));
    notes.clear();
    return all;
}

CheckResult write_notes_parts(SaveInput& input, const StampedParts& stamped, PartStore& store,
                              SerializerContext& context) {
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
        if (auto kept = stamped.find(part.name); kept != stamped.end()) {
            store.put_part(part.name, kept->second);
            continue;
        }
        // No notes in the model: a notes part of the package stays as read.
        if (part.notes.empty()) continue;
        std::string text =
            TDX_TRY(serializer::write_notes_part(part.notes, part.element, part.root, context));
        store.put_part(part.name, std::move(text));
    }
    return {};
}

// The parts a save copies are deflated on the pool while it writes the
// others, above all the main part; a part it replaces after all only costs
// what was done of it by then. The main part is rewritten in every save
// that gets this far.
void deflate_copied_parts_ahead(std::span<const PackageEntry> entries, const PartStore& store,
                                platform::zip::ArchiveWriter& archive) {
    for (const PackageEntry& entry : entries)
        if (entry.name != store.main_part_name()) archive.deflate_ahead(entry.data);
}

// Every part of the store, in archive order, through the writer that may
// hold some of them deflated already.
std::expected<std::string, DocxReadError> write_store(const PartStore& store,
                                                      platform::zip::ArchiveWriter& archive) {
    const auto parts = store.entries();
    std::vector<platform::zip::ArchiveEntry> views;
    views.reserve(parts.size());
    for (const auto& [name, bytes] : parts) views.push_back({name, bytes});
    auto written = archive.write(views);
    if (!written) return std::unexpected(DocxReadError::container(std::move(written).error()));
    return std::move(written).value();
}

std::expected<SaveWay, DocxReadError> choose_way(const SaveInput& input) {
    if (!input.changed_paragraphs) return SaveWay::Full;
    const ChangedParagraphRecord& record = *input.changed_paragraphs;
    if (!record.source_paragraphs) return SaveWay::ChangedParagraphs;
    if (!record.changed_paragraph_ids.empty())
        return std::unexpected(serializer::save_error(
            "source paragraphs and changed paragraph ids cannot be combined"));
    return SaveWay::SourceParagraphs;
}

// Only the addressed paragraphs of the main part change, then the core
// properties; no relationship, story part or note is touched.
std::expected<std::string, DocxReadError> save_source_paragraphs(
    SaveInput& input, PartStore& store, platform::zip::ArchiveWriter& archive) {
    const RelationshipMap relationships = relationship_index(input.relationships);
    std::unordered_set<std::size_t> addressed;
    for (const SourceParagraphAddress& address :
         input.changed_paragraphs->source_paragraphs->paragraphs)
        addressed.insert(address.block_index);
    plan_story_comment_marks(input, relationships, store, {.addressed_blocks = &addressed});
    SerializerContext context =
        TDX_TRY(serializer::new_serializer_context(input.seed_text, input.now));
    store.put_part(DEFAULT_MAIN_DOCUMENT_PART,
                   TDX_TRY(patch_addressed_paragraphs(input, store, context)));
    stamp_core_properties(store,
                          CoreStamp{context.now, input.modified_by, input.update_modified_date});
    return write_store(store, archive);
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

    const SaveWay way = TDX_TRY(choose_way(input));
    platform::zip::ArchiveWriter archive({.threads = input.compression_threads});
    deflate_copied_parts_ahead(entries, store, archive);
    if (way == SaveWay::SourceParagraphs) return save_source_paragraphs(input, store, archive);

    const RelationshipMap relationships = relationship_index(input.relationships);
    const IdentityStamps stamps = TDX_TRY(stamp_paragraph_identity(input, store, relationships));
    std::optional<std::unordered_set<std::string>> changed;
    if (way == SaveWay::ChangedParagraphs)
        changed = changed_paragraph_id_set(input.changed_paragraphs->changed_paragraph_ids);
    const StorySurvey survey = survey_stories(input);
    plan_story_comment_marks(input, relationships, store,
                             {.stamped = &stamps.parts,
                              .changed_ids = changed ? &*changed : nullptr,
                              .survey = &survey});
    if (way == SaveWay::Full)
        TDX_TRY_VOID(write_relationship_passes(input, store, relationships, survey));
    else
        TDX_TRY_VOID(check_selective_story_parts(store, relationships));

    SerializerContext context =
        TDX_TRY(serializer::new_serializer_context(input.seed_text, input.now));
    TDX_TRY_VOID(write_main_part(input, entries, stamps.parts, way, store, context, archive));
    TDX_TRY_VOID(
        write_header_footer_parts(input.headers, input.footers, relationships, store, context));
    store_stamped_header_footer_parts(stamps.parts, relationships, store);
    if (way == SaveWay::Full) {
        TDX_TRY_VOID(register_header_footer_parts(input.relationships, store));
        TDX_TRY_VOID(write_numbering_part(input.numbering, store));
    }
    TDX_TRY_VOID(write_comments(input, stamps, entries, store, context));
    if (way == SaveWay::Full) TDX_TRY_VOID(write_notes_parts(input, stamps.parts, store, context));
    stamp_core_properties(store,
                          CoreStamp{context.now, input.modified_by, input.update_modified_date});
    return write_store(store, archive);
}

}  // namespace docx_parse::save
