#include "docx_edit/editing_doc/whole_document.hpp"

#include <utility>

#include "docx_edit/editing_doc/seed_output_writes.hpp"
#include "docx_edit/seed/comment_write_log.hpp"
#include "docx_edit/seed/used_para_ids.hpp"
#include "docx_edit/source/seeded_positions.hpp"
#include "docx_edit/source/source_scan.hpp"
#include "docx_edit/source/story_names.hpp"
#include "docx_parse/package/parsed_document_json.hpp"

namespace docx_edit {

namespace {

// The story sources, by which the snapshot finds a story's part.
void copy_story_parts(SourceSnapshot& snapshot, const seed::SeedPackage& package) {
    snapshot.main_part = package.main_document_part;
    snapshot.story_parts = package.story_sources;
    snapshot.story_part_positions = package.story_index;
}

// The same from a spent package.
void move_story_parts(SourceSnapshot& snapshot, seed::SeedPackage& package) {
    snapshot.main_part = std::move(package.main_document_part);
    snapshot.story_parts = std::move(package.story_sources);
    snapshot.story_part_positions = std::move(package.story_index);
}

// What the snapshot keeps of the seed for the projections. The output is
// spent: what the snapshot keeps moves into it, each part once its readers
// here are done with it.
void copy_seeded_facts(SourceSnapshot& snapshot, seed::SeedOutput& output,
                       std::shared_ptr<seed::CommentWriteLog> log) {
    seed::SeedPackage& package = output.package;
    seed::SeedContext& context = package.seeded_context;
    move_story_parts(snapshot, package);
    snapshot.source_block_order = source::source_block_order(output.session, context);
    snapshot.run_items = source::run_items(context);
    snapshot.comments = std::move(package.comments);
    snapshot.warnings = std::move(package.warnings);
    snapshot.final_section_properties = std::move(package.final_section_properties);
    snapshot.located_source_items = std::move(context.anchors);
    snapshot.footnote_separators = package.footnote_separator_count;
    snapshot.endnote_separators = package.endnote_separator_count;
    snapshot.authored_comment_fields = std::move(log);
    snapshot.styles = std::move(output.session.styles);
    snapshot.numbering = std::move(package.numbering);
    snapshot.run_change_paragraphs = std::move(output.session.property_change_paragraphs);
    snapshot.table_grids = std::move(context.table_layouts);
    snapshot.move_keys = std::move(context.move_keys);
}

// A comment's blocks, taken from it with its paragraphs; a comment whose
// blocks are unknown has its paragraphs for blocks.
seed::StoryBlocks::Blocks take_comment_blocks(docx_parse::Comment& comment) {
    std::vector<docx_parse::Paragraph> paragraphs = std::exchange(comment.content, {});
    if (!comment.blockContent.empty()) return std::exchange(comment.blockContent, {});
    seed::StoryBlocks::Blocks blocks;
    blocks.reserve(paragraphs.size());
    for (docx_parse::Paragraph& paragraph : paragraphs)
        blocks.push_back(docx_parse::BlockContent{
            docx_parse::Shared<docx_parse::Paragraph>::make(std::move(paragraph))});
    return blocks;
}

}  // namespace

seed::SeedEnvelope seed_envelope_of(docx_parse::ParsedDocument&& model) {
    model.media.clear();
    seed::SeedEnvelope envelope;
    envelope.relationships = model.relationships;
    for (const docx_parse::FontTableEntry& font : model.fontTable.fonts) {
        envelope.font_table_names.push_back(font.name);
        if (font.altName) envelope.font_table_names.push_back(*font.altName);
    }
    // The body, most of the model, goes to the seed as records and is written
    // as JSON one block at a time.
    envelope.body_blocks = std::move(model.document.content);
    model.document.content.clear();
    // So do the headers, footers and notes, each story's blocks as it is
    // seeded.
    seed::StoryBlocks& stories = envelope.story_blocks.emplace();
    const auto take_headers = [](auto& entries, std::vector<seed::StoryBlocks::Blocks>& out) {
        if (!entries) return;
        out.reserve(entries->size());
        for (docx_parse::HeaderFooterEntry& entry : *entries)
            out.push_back(std::exchange(entry.story.content, {}));
    };
    const auto take_notes = [](auto& notes, std::vector<seed::StoryBlocks::Blocks>& out) {
        if (!notes) return;
        out.reserve(notes->size());
        for (docx_parse::Note& note : *notes) out.push_back(std::exchange(note.content, {}));
    };
    take_headers(model.headerEntries, stories.headers);
    take_headers(model.footerEntries, stories.footers);
    take_notes(model.footnotes, stories.footnotes);
    take_notes(model.endnotes, stories.endnotes);
    // And the comment bodies, seeded in a pass of their own.
    if (model.document.comments) {
        stories.comments.reserve(model.document.comments->size());
        for (docx_parse::Comment& comment : *model.document.comments)
            stories.comments.push_back(take_comment_blocks(comment));
    }
    // The styles are read as records: the value holds an empty sheet.
    envelope.styles = std::exchange(model.styles, {});
    envelope.value = docx_parse::seed_envelope_value(model);
    return envelope;
}

seed::SeedEnvelope seed_envelope_of(const docx_parse::ParsedDocument& model) {
    // Only what the envelope writes is copied, and block lists are copied as
    // handles: the package's parts, its media and the canonical text would
    // otherwise be held twice for as long as the read runs.
    docx_parse::ParsedDocument shell;
    shell.document = model.document;
    shell.styles = model.styles;
    shell.theme = model.theme;
    shell.numbering = model.numbering;
    shell.settings = model.settings;
    shell.fontTable = model.fontTable;
    shell.headerEntries = model.headerEntries;
    shell.footerEntries = model.footerEntries;
    shell.footnotes = model.footnotes;
    shell.endnotes = model.endnotes;
    shell.footnoteSeparators = model.footnoteSeparators;
    shell.endnoteSeparators = model.endnoteSeparators;
    shell.relationships = model.relationships;
    shell.charts = model.charts;
    shell.templateVariables = model.templateVariables;
    shell.warnings = model.warnings;
    return seed_envelope_of(std::move(shell));
}

std::expected<std::unique_ptr<EditingDoc>, std::string> EditingDoc::from_model(
    docx_parse::ParsedDocument model, const WholeDocumentSources& sources) {
    // The seed lets go of the model, and the package's paragraph IDs are read
    // only when the document first draws one: the document keeps the model's
    // own entries for that.
    WholeDocumentSources own = sources;
    if (own.package_entries.empty()) {
        auto entries = std::make_shared<const std::vector<docx_parse::PackageEntry>>(
            std::move(model.packageEntries));
        own.package_entries = *entries;
        own.entries_owner = std::move(entries);
    }
    return from_model(seed_envelope_of(std::move(model)), own);
}

std::expected<std::unique_ptr<EditingDoc>, std::string> EditingDoc::from_model(
    seed::SeedEnvelope model, const WholeDocumentSources& sources) {
    auto doc = std::make_unique<EditingDoc>();
    auto snapshot = std::make_shared<SourceSnapshot>();

    // With a source index the seed hands its findings to the source scan,
    // which completes the snapshot once every story is seeded.
    const source::SourceIndex* index = sources.source_index;
    seed::SeedSourceIndex seed_source;
    // The package's story sources are complete before the seed first asks
    // for a story's part: copied once, not once a story, which would cost
    // stories times notes.
    bool parts_copied = false;
    const auto copy_parts_once = [&](const seed::SeedPackage& package) {
        if (parts_copied) return;
        copy_story_parts(*snapshot, package);
        parts_copied = true;
    };
    if (index) {
        seed_source.main_document_part = index->main_part;
        seed_source.base_story_name = [](std::string_view story) {
            return std::string(source::base_story_name(story));
        };
        seed_source.part_for_story = [&](const seed::SeedPackage& package, std::string_view story) {
            copy_parts_once(package);
            return snapshot->part_for_story(story);
        };
        seed_source.scan_source_parts = [&](seed::SeedPackage& package,
                                            std::vector<seed::NestedRawBlock> comment_raw_blocks,
                                            seed::RawPropertyCounts counts) {
            copy_parts_once(package);
            // The scan finds the comments' controls by the comments' ids.
            snapshot->comments = package.comments;
            snapshot->stories_from_package = true;
            snapshot->raw_records = package.seeded_context.raw_blocks;
            source::scan_source_parts(*snapshot, index->parts, std::move(comment_raw_blocks),
                                      counts);
        };
    }
    // The stories are written a few at a time as their seeding completes,
    // while they are in the cache, rather than the whole output built first
    // and read back.
    SeedOutputWriter writer(*doc, seed::story_count_hint(model));
    auto seeded = seed::seed_envelope(std::move(model), index ? &seed_source : nullptr, &writer);
    if (!seeded) return std::unexpected(std::move(seeded.error()));
    auto fonts = writer.finish(*seeded);
    if (!fonts) return std::unexpected(std::move(fonts.error()));
    // The font names of every story, united with the known ones, travel on
    // with the seed's output.
    seeded->known_fonts = std::move(*fonts);

    auto log = std::make_shared<seed::CommentWriteLog>();
    if (auto comments = doc->doc().find_root(COMMENTS_ROOT))
        seed::subscribe_comment_writes(*comments, log);
    // Reading the package's IDs means reading its story parts' XML again:
    // left to the first edit that draws an ID, which a read never makes.
    if (!sources.package_entries.empty())
        doc->reserve_para_ids_later(
            [entries = sources.package_entries, owner = sources.entries_owner,
             package = seed::story_parts_of(seeded->package)] {
                return seed::package_paragraph_ids(entries, package);
            });
    copy_seeded_facts(*snapshot, *seeded, std::move(log));
    doc->set_source_snapshot(snapshot);

    if (snapshot->control_facts.empty() || !sources.list_controls) return doc;
    const auto listed = sources.list_controls(*doc);
    if (!listed) return doc;
    const auto part_for_story = [&](std::string_view story) {
        return snapshot->part_for_story(story);
    };
    snapshot->control_provenance.store(
        bind_source_controls(snapshot->control_facts, *listed, part_for_story));
    return doc;
}

}  // namespace docx_edit
