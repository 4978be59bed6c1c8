/*
 * Collects every paragraph ID already in use, so that fresh comment IDs avoid them. IDs come from
 * the package's XML parts, then from the body, headers, footers, notes and separators. Paragraphs
 * of the model, text boxes built in the model, kept raw markup and verbatim note XML are all
 * scanned. Only IDs that parse as hex are added to the context's set.
 */
#include "docx_parse/save/used_paragraph_ids.hpp"

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/package/document_walk.hpp"
#include "docx_parse/paragraph_identity/paragraph_id_derivation.hpp"
#include "docx_parse/paragraph_identity/paragraph_identity.hpp"
#include "docx_parse/save/written_runs.hpp"
#include "docx_parse/xml/para_id.hpp"

namespace docx_parse::save {

namespace {

void add_id(const std::optional<std::string>& id, serializer::SerializerContext& context) {
    if (!id) return;
    // An ID that is missing or does not parse as hex reserves nothing.
    if (auto value = parse_hex_para_id(*id)) context.used_paragraph_ids.insert(*value);
}

void add_markup_ids(std::string_view markup, serializer::SerializerContext& context) {
    auto spans = scan_paragraph_ids(markup);
    // When the markup cannot be scanned, it adds no IDs.
    if (!spans) return;
    for (const ParagraphIdSpan& span : *spans) add_id(span.para_id, context);
}

// Declared ahead because text box bodies are stories themselves, and the two functions call each
// other.
void add_story_ids(const std::vector<BlockContent>& blocks, serializer::SerializerContext& context);

// Text boxes read from the package replay markup the package scan has
// seen; the blocks of those built in the model are a story of their own.
void add_text_box_ids(const Paragraph& paragraph, serializer::SerializerContext& context) {
    (void)any_written_run_of(paragraph, [&context](const Run& run) {
        for (const RunContent& item : run.content) {
            const auto* held = std::get_if<RunShape>(&item);
            // Shapes with a source are skipped: only model-built text bodies are walked,
            // recursively, as stories.
            if (held == nullptr || held->source || !held->shape || !held->shape->textBody) continue;
            add_story_ids(held->shape->textBody->content, context);
        }
        // Returning false keeps the walk going, so every written run is visited.
        return false;
    });
}

// Paragraphs through the block structure; markup kept whole is scanned for
// its paragraph start tags.
void add_story_ids(const std::vector<BlockContent>& blocks,
                   serializer::SerializerContext& context) {
    std::vector<const Paragraph*> paragraphs;
    collect_paragraphs(blocks, paragraphs);
    for (const Paragraph* paragraph : paragraphs) {
        add_id(paragraph->paraId, context);
        add_text_box_ids(*paragraph, context);
    }
    // Kept raw XML is looked for only among these blocks themselves; nested blocks are reached
    // only through `collect_paragraphs` above.
    for (const BlockContent& block : blocks)
        if (const auto* raw = std::get_if<Shared<RawInlineXml>>(&block.value))
            add_markup_ids((*raw)->xml, context);
}

void add_note_ids(const std::vector<Note>& notes, serializer::SerializerContext& context) {
    for (const Note& note : notes) {
        add_story_ids(note.content, context);
        // Verbatim note XML is scanned in addition to the note's model content, since both may be
        // written.
        if (note.verbatimXml) add_markup_ids(*note.verbatimXml, context);
    }
}

bool has_valid_id(const std::optional<std::string>& id) {
    return id && parse_hex_para_id(*id).has_value();
}

}  // namespace

bool comments_need_fresh_ids(const SaveInput& input) {
    if (!input.document.comments) return false;
    for (const Comment& comment : *input.document.comments) {
        // A comment is covered if its last paragraph has a valid ID, or if the comment's own ID is
        // valid. A comment with no content depends only on its own ID. A document without comments
        // needs none.
        const bool last_valid =
            !comment.content.empty() && has_valid_id(comment.content.back().paraId);
        if (!last_valid && !has_valid_id(comment.paraId)) return true;
    }
    return false;
}

void gather_used_paragraph_ids(const SaveInput& input, std::span<const PackageEntry> entries,
                               serializer::SerializerContext& context) {
    // The package IDs go in first. The story walks then add IDs from paragraphs that the package
    // scan does not see.
    for (std::uint32_t id : collect_used_paragraph_ids(entries))
        context.used_paragraph_ids.insert(id);
    add_story_ids(input.document.content, context);
    for (const auto* stories : {&input.headers, &input.footers})
        for (const HeaderFooterEntry& entry : *stories) add_story_ids(entry.story.content, context);
    for (const auto* notes :
         {&input.footnotes, &input.endnotes, &input.footnote_separators, &input.endnote_separators})
        add_note_ids(*notes, context);
}

}  // namespace docx_parse::save
