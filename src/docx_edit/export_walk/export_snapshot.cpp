/*
 * Runs the structured export of one editing document. An Export object sets up a WalkState, reads
 * the story names and the section table, and plans the stories. It then accepts the stories one by
 * one, charging each story's JSON size against the byte budget before projecting its body, until a
 * story does not fit or the walk stops. Ordinary stories are projected straight from the document;
 * comment bodies are projected from a temporary document seeded with their blocks. The
 * DocumentContext keeps the story names and the section table between walks, so
 * export_within_limits can run a second walk with the closing reserve held without reading them
 * again.
 */
#include "docx_edit/export_walk/export_snapshot.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "docx_edit/export_walk/inline_readers.hpp"
#include "docx_edit/export_walk/story_selection.hpp"
#include "docx_edit/export_walk/story_walk.hpp"
#include "docx_edit/export_walk/temporary_documents.hpp"
#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/source/source_snapshot.hpp"
#include "docx_edit/source/story_names.hpp"
#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model_json/section_json.hpp"
#include "docx_parse/xml/part_names.hpp"
#include "platform/json/text_writer.hpp"

namespace docx_edit::walk {

namespace {

namespace json = platform::json;

// Measures the JSON text of a value with a counting writer, so nothing is built just to learn its
// size.
std::uint64_t json_length(const json::Value& value) {
    json::TextWriter counter = json::TextWriter::counter();
    counter.value(value);
    return counter.size();
}

// The length of the records' JSON list, as their own writer writes it.
std::uint64_t json_length(std::span<const docx_parse::BlockContent> blocks) {
    json::TextWriter counter = json::TextWriter::counter();
    // Opening and closing the array here counts the list's own framing along with each record, so
    // the figure is that of the whole list and not a sum of its items.
    counter.begin_array();
    for (const docx_parse::BlockContent& block : blocks)
        docx_parse::BLOCK_CONTENT.write(counter, block);
    counter.end_array();
    return counter.size();
}

// A start word outside the set starts the section on a new page.
SectionBreakKind section_break_kind(const docx_parse::SectionStartName& start) {
    return start.known().value_or(SectionBreakKind::NextPage);
}

// Properties whose JSON text passes the bound count as none; `longest`
// keeps the longest text read.
std::optional<docx_parse::SectionProperties> read_section(const json::Value& value,
                                                          std::uint64_t bound,
                                                          std::uint64_t& longest) {
    // The length enters `longest` before the bound is checked, so a refused text still raises it;
    // build_section_table relies on this to tell whether a cached table would read differently
    // under another bound. A text that fails to parse also gives none.
    const std::uint64_t length = json_length(value);
    longest = std::max(longest, length);
    if (length > bound) return std::nullopt;
    auto properties = json::read_value(value, docx_parse::SECTION_PROPERTIES);
    if (!properties) return std::nullopt;
    return std::move(*properties);
}

// Builds one entry for each section mark in the section story, in story order, and always appends
// a last entry for the document's final section properties. A span gives its record from an embed
// or a pilcrow mark; spans with neither, or whose record holds neither sectPr nor
// sectionBreakType, add no entry.
std::vector<SectionEntry> read_section_table(WalkState& state, EditingDoc& doc, std::uint64_t bound,
                                             std::uint64_t& longest) {
    std::vector<SectionEntry> sections;
    if (state.story_names->contains(SECTION_STORY))
        if (auto text = doc.story_text(SECTION_STORY)) {
            const auto index = doc.paragraph_index(SECTION_STORY, *text);
            for (const std::size_t at : index->section_spans) {
                const StorySpan& span = index->spans[at];
                std::optional<platform::crdt::MapRef> record;
                if (const auto* embed = span.content.embed()) record = embed->record;
                if (const auto* mark = span.content.pilcrow()) record = mark->record;
                if (!record) continue;
                // Plain values only, read in place: a shared type counts as
                // absent.
                const Value* properties = record->get_value("sectPr");
                const Value* break_type = record->get_value("sectionBreakType");
                if (!properties && !break_type) continue;
                SectionEntry entry;
                if (properties)
                    if (auto converted = crdt_value_to_json(*properties))
                        entry.properties = read_section(*converted, bound, longest);
                // The start word inside the properties wins over the record's separate
                // sectionBreakType; when neither is readable the entry keeps its default start.
                if (entry.properties && entry.properties->sectionStart)
                    entry.start = section_break_kind(*entry.properties->sectionStart);
                else if (break_type)
                    entry.start = section_break_kind(value_as_text(break_type).value_or(""));
                const Value* para_id = record->get_value("paraId");
                // A missing or non-string paraId leaves an empty id rather than none.
                entry.paragraph_id =
                    para_id && para_id->as_string() ? *para_id->as_string() : std::string();
                sections.push_back(std::move(entry));
            }
        }
    // The final section is read with no size bound and its own length counter, so its size never
    // refuses it and never enters the longest length that the cache compares.
    SectionEntry final_section;
    std::uint64_t final_length = 0;
    if (const SourceSnapshot* snapshot = state.snapshot();
        snapshot && snapshot->final_section_properties)
        final_section.properties =
            read_section(*snapshot->final_section_properties,
                         std::numeric_limits<std::uint64_t>::max(), final_length);
    if (final_section.properties && final_section.properties->sectionStart)
        final_section.start = section_break_kind(*final_section.properties->sectionStart);
    sections.push_back(std::move(final_section));
    return sections;
}

void build_section_table(WalkState& state, DocumentContext& document) {
    const std::uint64_t bound = state.story_size_bound();
    // Example: a table read under bound 1000 whose longest text was 400 is reused under bound 500,
    // since 400 fits under both. Under bound 300 it is read again, because that text would now be
    // refused. A table read under 300 with a 400 text is also read again under 500, because the
    // refused text would now be kept.
    auto& cached = document.section_table;
    // A table read under another bound holds the same entries when every
    // properties text it read fits under both.
    if (!cached || cached->longest > std::min(cached->bound, bound)) {
        std::uint64_t longest = 0;
        auto sections = read_section_table(state, document.doc, bound, longest);
        cached = DocumentContext::SectionTable{std::move(sections), bound, longest};
    }
    state.sections = cached->sections;
    // try_emplace keeps the first index for a paragraph id that appears more than once.
    for (std::size_t i = 0; i < state.sections.size(); ++i)
        if (const auto& id = state.sections[i].paragraph_id)
            state.section_by_para_id.try_emplace(*id, i);
}

class Export {
  public:
    // The byte count starts at the size of the empty result, so every later charge adds to the
    // real JSON length; with the reserve held, room for the closing diagnostic is taken from the
    // start.
    Export(DocumentContext& document, const ValidatedExportOptions& options, ClosingReserve reserve)
        : state_(options), document_(document) {
        document_.views.begin_walk();
        state_.source_snapshot = document_.doc.source_snapshot();
        state_.bytes_used = state_.result.json_size();
        if (reserve == ClosingReserve::Held) state_.bytes_used += CLOSING_DIAGNOSTIC_RESERVE;
    }

    DocxStructuredContent run() {
        // Story names are read once per DocumentContext and shared, so the second walk of
        // export_within_limits reuses the first walk's list.
        if (!document_.story_names) {
            std::vector<std::string_view> names;
            if (auto stories = document_.doc.doc().find_root(STORIES_ROOT))
                stories->visit_entries([&](const platform::crdt::MapRef::EntryView& entry) {
                    names.push_back(entry.key);
                });
            document_.story_names = std::make_shared<const StoryNameList>(std::move(names));
        }
        state_.story_names = document_.story_names;
        if (const SourceSnapshot* snapshot = state_.snapshot())
            state_.numbering = snapshot->numbering.get();
        build_section_table(state_, document_);
        std::vector<StoryPlan> plans = export_stories(state_, document_);
        // Stories are accepted only when flushing the diagnostics raised while planning returns
        // true.
        if (flush_pending_diagnostics(state_)) {
            bool finished = true;
            for (StoryPlan& plan : plans) {
                if (state_.stopped || !accept(plan)) {
                    finished = false;
                    break;
                }
            }
            // The exclusion note is added only after every plan was accepted and the walk is still
            // running, so it never follows a refused story or a stop.
            if (finished && !state_.stopped && state_.revision_content_excluded) {
                push_diagnostic(state_, DiagnosticCode::RevisionContentExcluded,
                                DiagnosticSeverity::Info, std::nullopt,
                                state_.view() == RevisionView::Original
                                    ? "Pending insertions are excluded from the original view."
                                    : "Pending deletions are excluded from the accepted view.");
                flush_pending_diagnostics(state_);
            }
        }
        return finish(state_);
    }

  private:
    // False when the story did not fit.
    bool accept(StoryPlan& plan) {
        // The anchor is read before plan.story is moved into the result below, since it looks at
        // the story's comment entry; the name is copied for the same reason.
        const std::optional<Anchor> story_anchor = comment_anchor(plan);
        // One extra byte is charged for the separator in front of every story but the first.
        const std::uint64_t bytes =
            plan.story.json_size() + (state_.result.stories.empty() ? 0 : 1);
        // A refused story ends acceptance: run() breaks at the first plan that returns false and
        // marks the walk unfinished.
        if (!state_.charge_output(0, bytes)) return false;
        const std::string name = plan.story.story;
        state_.result.stories.push_back(std::move(plan.story));
        if (std::holds_alternative<StoryBody>(plan.body)) {
            const SourceSnapshot* snapshot = state_.snapshot();
            project_story(document_, name, nullptr, std::nullopt,
                          snapshot ? snapshot->part_for_story(name) : std::nullopt);
        } else {
            project_comment_body(name, plan.body, story_anchor);
        }
        return true;
    }

    // The snapshot's anchor for the comment id takes precedence; otherwise the comment's first
    // stored anchor is used, and a comment with neither has no anchor.
    std::optional<Anchor> comment_anchor(const StoryPlan& plan) const {
        if (!plan.story.comment) return std::nullopt;
        if (const SourceSnapshot* snapshot = state_.snapshot()) {
            const auto found = snapshot->comment_anchors.find(plan.story.comment->id);
            if (found != snapshot->comment_anchors.end()) return found->second;
        }
        if (!plan.story.comment->anchors.empty()) return plan.story.comment->anchors.front();
        return std::nullopt;
    }

    // Each story starts fresh list counters that share the snapshot's numbering, at nesting depth
    // zero. Diagnostics still pending after the walk are flushed unless the walk stopped.
    void project_story(DocumentContext& document, const std::string& story,
                       std::shared_ptr<const TemporarySource> temporary,
                       std::optional<Anchor> anchor, std::optional<std::string> part) {
        ListCounters counters;
        counters.numbering = state_.numbering;
        const StoryWalkRequest request{
            document, story, std::move(part), std::move(anchor), std::move(temporary), 0,
            counters, true};
        project_story_blocks(state_, request);
        if (!state_.pending_diagnostics.empty() && !state_.stopped)
            flush_pending_diagnostics(state_);
    }

    // Measures a comment body, seeds a temporary document with it and projects that document as
    // the comment story. An empty body of any kind yields nothing, not even a diagnostic.
    void project_comment_body(const std::string& story, const CommentBody& body,
                              const std::optional<Anchor>& story_anchor) {
        std::vector<json::Value> blocks;
        std::span<const docx_parse::BlockContent> records;
        std::uint64_t size = 0;
        if (const auto* values = std::get_if<BodyValues>(&body)) {
            if (values->values.empty()) return;
            json::Array list;
            // Values that do not convert to JSON are dropped, and the size is measured on the list
            // of those that did.
            for (const Value& value : values->values)
                if (auto converted = crdt_value_to_json(value))
                    list.push_back(std::move(*converted));
            json::Value whole(std::move(list));
            size = json_length(whole);
            for (json::Value& block : whole.as_array()) blocks.push_back(std::move(block));
        } else if (const auto* text = std::get_if<BodyText>(&body)) {
            if (text->text.empty()) return;
            // Plain text is measured by its byte length and wrapped in a one-run paragraph.
            size = text->text.size();
            blocks.push_back(text_paragraph(text->text));
        } else if (const auto* model = std::get_if<BodyBlocks>(&body)) {
            const seed::CommentBlocks& parsed = model->blocks;
            if (parsed.empty()) return;
            records = parsed.records;
            blocks = parsed.values;
            // When parsed records are present they are measured, and later seeded, as their own
            // writer writes them; otherwise the JSON values are measured as one array.
            size = records.empty()
                       ? json_length(json::Value(json::Array(blocks.begin(), blocks.end())))
                       : json_length(records);
        } else {
            return;
        }
        // A body with no anchor is reported and skipped before its size is checked, so it can
        // never stop the walk.
        if (!story_anchor) {
            push_diagnostic(state_, DiagnosticCode::ProvenanceUnavailable, DiagnosticSeverity::Info,
                            std::nullopt,
                            fmt::format("Comment story {} has no source element and annotates no "
                                        "remaining text, so its body is not exported.",
                                        story));
            flush_pending_diagnostics(state_);
            return;
        }
        // An oversized body calls stop_story_too_large instead of being seeded.
        if (size > state_.story_size_bound()) {
            state_.stop_story_too_large();
            return;
        }
        auto seeded = records.empty() ? seed_temporary_document(state_, story, blocks)
                                      : seed_temporary_document(state_, story, records);
        if (!seeded) {
            push_diagnostic(state_, DiagnosticCode::UnsupportedContent, DiagnosticSeverity::Warning,
                            story_anchor,
                            fmt::format("The body of comment story {} could not be read.", story));
            flush_pending_diagnostics(state_);
            return;
        }
        // Only parsed comment bodies receive the snapshot's item anchors. Every entry whose base
        // story name is this comment story is copied into the temporary source, replacing any
        // entry of the same name.
        if (std::holds_alternative<BodyBlocks>(body))
            if (const SourceSnapshot* snapshot = state_.snapshot())
                for (const auto& [name, anchors] : snapshot->item_anchors)
                    if (source::base_story_name(name) == story)
                        seeded->source->item_anchors.insert_or_assign(name, anchors);
        // temporary_level counts the nested temporary projections under way; the comment body is
        // projected under the comments part name.
        ++state_.temporary_level;
        DocumentContext temporary{*seeded->doc};
        project_story(temporary, story, seeded->source, story_anchor,
                      std::string(docx_parse::COMMENTS_PART));
        --state_.temporary_level;
    }

    // Builds the JSON of one paragraph holding one run that holds one text item, the shape the
    // seeding reads.
    static json::Value text_paragraph(const std::string& text) {
        json::Object text_item;
        text_item.insert_or_assign("text", json::Value(text));
        text_item.insert_or_assign("type", json::Value("text"));
        json::Array run_content;
        run_content.push_back(json::Value(std::move(text_item)));
        json::Object run;
        run.insert_or_assign("content", json::Value(std::move(run_content)));
        run.insert_or_assign("type", json::Value("run"));
        json::Array content;
        content.push_back(json::Value(std::move(run)));
        json::Object paragraph;
        paragraph.insert_or_assign("content", json::Value(std::move(content)));
        paragraph.insert_or_assign("type", json::Value("paragraph"));
        return json::Value(std::move(paragraph));
    }

    WalkState state_;
    DocumentContext& document_;
};

}  // namespace

DocxStructuredContent export_snapshot(EditingDoc& doc, const ValidatedExportOptions& options,
                                      ClosingReserve reserve) {
    DocumentContext document{doc};
    return Export(document, options, reserve).run();
}

// Both walks share one DocumentContext, which also keeps the story names and the section table
// from the first walk.
DocxStructuredContent export_within_limits(EditingDoc& doc, const ValidatedExportOptions& options) {
    DocumentContext document{doc};
    {
        DocxStructuredContent first = Export(document, options, ClosingReserve::None).run();
        if (!first.truncated) return first;
        // Dropped before the second walk, which would otherwise hold two
        // results of up to maxBytes of text at the read's peak.
    }
    return Export(document, options, ClosingReserve::Held).run();
}

}  // namespace docx_edit::walk
