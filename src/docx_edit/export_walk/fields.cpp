/*
 * Turns a field's stored attributes into a FieldInline and projects cached field results.
 * FieldProjection reads the display text and the JSON in fieldData, decides whether a cached
 * result exists, and picks one result: missing, a block for a result reference with
 * fieldResultBlocks, an inline result from the stored runs, or those runs merged with the parts
 * routed into WalkState's field_result_slot. Stored runs that cannot stand as the display text go
 * through project_field_result. That function wraps them in a paragraph, seeds a temporary
 * document under a fresh field story name and walks it one level deeper. reanchor_inline and
 * reanchor_block move content projected elsewhere onto the field's anchor.
 */
#include "docx_edit/export_walk/fields.hpp"

#include <map>

#include <fmt/format.h>

#include "docx_edit/export_walk/inline_readers.hpp"
#include "docx_edit/export_walk/story_walk.hpp"
#include "docx_edit/export_walk/table_projection.hpp"
#include "docx_edit/export_walk/temporary_documents.hpp"
#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/export_walk/walk_state.hpp"
#include "docx_edit/seed/run_seeding.hpp"
#include "platform/json/text_reader.hpp"

namespace docx_edit::walk {
namespace {

namespace json = platform::json;

// A present value that is not a string counts as absent.
std::optional<std::string_view> string_attribute(const ValueMap& attributes, std::string_view key) {
    const Value* value = find_entry(attributes, key);
    return value ? value->as_string() : std::nullopt;
}

const json::Value* member(const std::optional<json::Value>& data, std::string_view key) {
    if (!data || !data->is_object()) return nullptr;
    return data->find(key);
}

bool non_empty_array(const json::Value* value) {
    return value && value->is_array() && !value->as_array().empty();
}

bool is_simple_field(const std::optional<json::Value>& data) {
    const json::Value* type = member(data, "type");
    return type && type->is_string() && type->as_string() == "simpleField";
}

// Evidence of a cached result is sought in the parsed fieldData when it is an object. The
// hasCachedResult flag is consulted only when there is no parsed data. A present resultProjection
// attribute counts in every case, and it is the only check left when the data is not an object.
bool has_cached_result(const std::optional<json::Value>& data, const ValueMap& attributes) {
    if (data && data->is_object()) {
        const json::Value* structured = data->find("structuredResult");
        if (structured && !structured->is_null()) return true;
        if (non_empty_array(data->find("fieldResult"))) return true;
        if (is_simple_field(data) && non_empty_array(data->find("content"))) return true;
    } else if (!data) {
        const Value* flag = find_entry(attributes, "hasCachedResult");
        if (flag && flag->as_bool() && *flag->as_bool()) return true;
    }
    return find_present(attributes, "resultProjection") != nullptr;
}

// The spans point into `data`, which must outlive them. A simple field's runs are its content;
// otherwise structuredResult.inline is preferred over fieldResult, and anything that is not an
// array gives no runs.
std::span<const json::Value> stored_runs(const std::optional<json::Value>& data) {
    auto array_of = [](const json::Value* value) -> std::span<const json::Value> {
        if (value == nullptr || !value->is_array()) return {};
        const auto& array = value->as_array();
        return {array.data(), array.size()};
    };
    if (!data || !data->is_object()) return {};
    if (is_simple_field(data)) return array_of(data->find("content"));
    const json::Value* structured = data->find("structuredResult");
    const json::Value* inline_runs =
        structured && structured->is_object() ? structured->find("inline") : nullptr;
    if (inline_runs && inline_runs->is_array()) return array_of(inline_runs);
    return array_of(data->find("fieldResult"));
}

// One run of plain text items, none holding a tab nor a ruby's guide: the
// display text says the same.
bool plain_text_run(std::span<const json::Value> runs) {
    // An empty content list passes, since no item fails the checks.
    if (runs.size() != 1 || !runs[0].is_object()) return false;
    const json::Value* type = runs[0].find("type");
    if (!type || !type->is_string() || type->as_string() != "run") return false;
    const json::Value* content = runs[0].find("content");
    if (!content || !content->is_array()) return false;
    for (const json::Value& item : content->as_array()) {
        if (!item.is_object()) return false;
        const json::Value* item_type = item.find("type");
        const json::Value* text = item.find("text");
        if (!item_type || !item_type->is_string() || item_type->as_string() != "text") return false;
        if (!text || !text->is_string() || text->as_string().empty() ||
            text->as_string().find('\t') != std::string_view::npos ||
            item.find(seed::RUBY_TEXT) != nullptr)
            return false;
    }
    return true;
}

// Moves the inlines out of a paragraph, heading or list item; any other block, or none, gives an
// empty list.
std::vector<Inline> inlines_of(std::optional<Block> block) {
    if (!block) return {};
    if (auto* p = std::get_if<ParagraphBlock>(&block->kind)) return std::move(p->paragraph.inlines);
    if (auto* h = std::get_if<HeadingBlock>(&block->kind)) return std::move(h->paragraph.inlines);
    if (auto* l = std::get_if<ListItemBlock>(&block->kind)) return std::move(l->paragraph.inlines);
    return {};
}

bool is_paragraph_like(const Block& block) {
    return std::holds_alternative<ParagraphBlock>(block.kind) ||
           std::holds_alternative<HeadingBlock>(block.kind) ||
           std::holds_alternative<ListItemBlock>(block.kind);
}

class FieldProjection {
  public:
    FieldProjection(WalkState& state, StoryWalkContext& context, const ValueMap& attributes,
                    const InlineShell& shell, std::uint64_t depth)
        : state_(state), context_(context), attributes_(attributes), shell_(shell), depth_(depth) {}

    // Both texts are checked against the story bound before anything is parsed. If either is
    // larger, the walk stops and the field is returned without its result, flags or diagnostics.
    FieldInline run() {
        FieldInline out;
        out.field_type = value_as_text(find_entry(attributes_, "fieldType")).value_or("");
        out.instruction = value_as_text(find_entry(attributes_, "instruction")).value_or("");
        const auto display = string_attribute(attributes_, "displayText");
        const auto field_data = string_attribute(attributes_, "fieldData");
        const std::uint64_t bound = state_.story_size_bound();
        if ((display && display->size() > bound) || (field_data && field_data->size() > bound)) {
            state_.stop_story_too_large();
            return out;
        }
        if (display) display_ = *display;
        std::optional<json::Value> data;
        // fieldData that fails to parse leaves `data` empty, so has_cached_result treats it like
        // absent field data and falls back to the hasCachedResult attribute.
        if (field_data)
            if (auto parsed = json::parse_value(*field_data)) data = std::move(*parsed);
        const bool cached = has_cached_result(data, attributes_);
        const std::span<const json::Value> runs = stored_runs(data);
        // The slot is taken and emptied here, so the parts routed to it belong to this field only
        // and a later field starts without them.
        std::optional<std::vector<FieldResultPart>> parts = std::move(state_.field_result_slot);
        state_.field_result_slot.reset();

        if (!cached) {
            out.cached_result = MissingResult{};
        } else if (is_result_reference(out.instruction) &&
                   non_empty_array_attribute("fieldResultBlocks")) {
            // A result reference whose fieldResultBlocks attribute is a non-empty array is
            // projected with as_block set, which keeps the blocks its walk counted. When there are
            // no stored runs, the block list stays empty.
            BlocksResult blocks;
            if (!runs.empty())
                if (auto block =
                        project_field_result(state_, context_, runs, shell_.anchor, depth_, true))
                    blocks.blocks.push_back(std::move(*block));
            out.cached_result = std::move(blocks);
        } else if (!parts) {
            out.cached_result = InlineResult{plain_result(runs)};
        } else {
            out.cached_result = InlineResult{merged_result(runs, std::move(*parts))};
        }

        // Every field, with or without a result, gets the informational cached-result diagnostic;
        // a field without a cached result also gets a warning.
        push_diagnostic(state_, DiagnosticCode::FieldCachedResult, DiagnosticSeverity::Info,
                        shell_.anchor,
                        out.field_type.empty()
                            ? std::string("A field is exported with its cached result and is not "
                                          "evaluated.")
                            : fmt::format("{} field is exported with its cached result and is "
                                          "not evaluated.",
                                          out.field_type));
        if (std::holds_alternative<MissingResult>(out.cached_result))
            push_diagnostic(state_, DiagnosticCode::MissingFieldResult, DiagnosticSeverity::Warning,
                            shell_.anchor,
                            out.field_type.empty()
                                ? std::string("A field has no cached result.")
                                : fmt::format("{} field has no cached result.", out.field_type));
        out.dirty = attribute_enabled(find_entry(attributes_, "dirty"));
        out.locked = attribute_enabled(find_entry(attributes_, "fldLock"));
        return out;
    }

  private:
    // True only when the attribute holds an array with at least one element.
    bool non_empty_array_attribute(std::string_view key) const {
        const Value* value = find_entry(attributes_, key);
        return value && value->as_array() && !value->as_array()->empty();
    }

    // When the byte charge for the text and its frame fails, the result is empty rather than
    // partial. The text carries the field's marks and link, so it reads as the field's own run.
    std::vector<Inline> display_result() {
        if (display_.empty()) return {};
        if (!state_.charge_pending_bytes(INLINE_FRAME_ESTIMATE + display_.size())) return {};
        Inline text;
        text.anchor = context_anchor(context_, shell_.anchor);
        text.marks = shell_.marks.share();
        text.link = shell_.link;
        text.kind = TextInline{display_};
        std::vector<Inline> out;
        out.push_back(std::move(text));
        return out;
    }

    std::vector<Inline> plain_result(std::span<const json::Value> runs) {
        // With no runs, or one run of plain text, the display text stands for the result and no
        // temporary document is seeded.
        if (runs.empty() || plain_text_run(runs)) return display_result();
        return inlines_of(
            project_field_result(state_, context_, runs, shell_.anchor, depth_, false));
    }

    // Example: runs [run, run, hyperlink, run] with a part at index 2 give the projection of runs
    // 0 and 1, then the part's inlines, then the projection of run 3. The hyperlink run itself is
    // never projected, and a part whose index names no simpleField or hyperlink position is
    // dropped.
    std::vector<Inline> merged_result(std::span<const json::Value> runs,
                                      std::vector<FieldResultPart> parts) {
        // The ordered map is keyed by the run index each part replaces; parts that share an index
        // are joined in arrival order.
        std::map<std::int64_t, std::vector<Inline>> entries;
        for (FieldResultPart& part : parts) {
            auto& list = entries[part.index];
            for (Inline& item : part.inlines) list.push_back(std::move(item));
        }
        std::vector<Inline> out;
        // Without stored runs, every routed part is dropped.
        if (runs.empty()) return out;
        std::vector<json::Value> pending;
        auto flush = [&] {
            if (pending.empty()) return;
            for (Inline& item : inlines_of(
                     project_field_result(state_, context_, pending, shell_.anchor, depth_, false)))
                out.push_back(std::move(item));
            pending.clear();
        };
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const json::Value* type = runs[i].is_object() ? runs[i].find("type") : nullptr;
            const bool boundary =
                type && type->is_string() &&
                (type->as_string() == "simpleField" || type->as_string() == "hyperlink");
            if (!boundary) {
                pending.push_back(runs[i]);
                continue;
            }
            flush();
            const auto found = entries.find(static_cast<std::int64_t>(i));
            if (found == entries.end()) continue;
            for (Inline& item : found->second) {
                // Parts were projected elsewhere, so they take the field's anchor before joining
                // the result.
                reanchor_inline(item, shell_.anchor);
                out.push_back(std::move(item));
            }
            entries.erase(found);
        }
        flush();
        // The pieces come from separate projections and parts, so the list passes through
        // coalesce_text_inlines before it is returned.
        return coalesce_text_inlines(std::move(out));
    }

    WalkState& state_;
    StoryWalkContext& context_;
    const ValueMap& attributes_;
    const InlineShell& shell_;
    std::uint64_t depth_;
    std::string display_;
};

// The runs are copied into a paragraph that carries the current style id, or a null style id when
// there is none, so the result is projected under the surrounding style.
json::Value field_paragraph(const StoryWalkContext& context, std::span<const json::Value> runs) {
    json::Object formatting;
    formatting.insert_or_assign(
        "styleId", context.current_style ? json::Value(*context.current_style) : json::Value());
    json::Array content;
    for (const json::Value& run : runs) content.push_back(run);
    json::Object paragraph;
    paragraph.insert_or_assign("content", json::Value(std::move(content)));
    paragraph.insert_or_assign("formatting", json::Value(std::move(formatting)));
    paragraph.insert_or_assign("type", json::Value("paragraph"));
    return json::Value(std::move(paragraph));
}

}  // namespace

FieldInline project_field(WalkState& state, StoryWalkContext& context, const ValueMap& attributes,
                          const InlineShell& shell, std::uint64_t depth) {
    return FieldProjection(state, context, attributes, shell, depth).run();
}

std::optional<Block> project_field_result(WalkState& state, StoryWalkContext& context,
                                          std::span<const json::Value> runs, const Anchor& anchor,
                                          std::uint64_t depth, bool as_block) {
    // Example: at depth MAX_NESTING_DEPTH - 1 the result is walked at MAX_NESTING_DEPTH; one level
    // deeper it is refused with a warning.
    if (depth + 1 > MAX_NESTING_DEPTH) {
        push_diagnostic(state, DiagnosticCode::UnsupportedContent, DiagnosticSeverity::Warning,
                        anchor,
                        fmt::format("A field result nested more than {} levels deep is not "
                                    "exported.",
                                    MAX_NESTING_DEPTH));
        return std::nullopt;
    }
    // The counter gives every temporary field story a name of its own within the walk.
    const std::string story = fmt::format("field:{}", state.field_result_counter++);
    const json::Value paragraph = field_paragraph(context, runs);
    auto seeded = seed_temporary_document(state, story, std::span(&paragraph, 1));
    if (!seeded) {
        push_diagnostic(state, DiagnosticCode::UnsupportedContent, DiagnosticSeverity::Warning,
                        anchor, "The field's cached result could not be read.");
        return std::nullopt;
    }
    ++state.temporary_level;
    // For an inline result, relieved_blocks marks the walk while it runs, and restoring
    // pending_blocks afterwards gives back the blocks it counted; a block result keeps its count.
    const std::uint64_t pending_before = state.pending_blocks;
    if (!as_block) ++state.relieved_blocks;
    DocumentContext temporary{*seeded->doc};
    ListCounters counters;
    counters.numbering = state.numbering;
    StoryWalkRequest request{temporary,
                             story,
                             context.source_part,
                             context_anchor(context, anchor),
                             seeded->source,
                             depth + 1,
                             counters,
                             false};
    // The walk uses the outer story's source part and anchor one depth level lower, with fresh
    // list counters on the snapshot's numbering.
    std::vector<ProjectedBlock> projected = project_story_blocks(state, request);
    if (!as_block) {
        --state.relieved_blocks;
        state.pending_blocks = pending_before;
    }
    --state.temporary_level;
    // Diagnostics move to the pending list record by record up to the first paragraph, heading or
    // list item, which is returned. The loop ends there, so later records are not read.
    for (ProjectedBlock& record : projected) {
        for (Diagnostic& diagnostic : record.diagnostics)
            state.pending_diagnostics.push_back(std::move(diagnostic));
        if (record.block && is_paragraph_like(*record.block)) return std::move(record.block);
    }
    return std::nullopt;
}

// Anchors are rewritten through field results, both inline and block, and through a content
// control's inlines; other inline kinds get only their own anchor.
void reanchor_inline(Inline& item, const Anchor& anchor) {
    item.anchor = anchor;
    if (auto* field = inline_kind_if<FieldInline>(item.kind)) {
        if (auto* result = std::get_if<InlineResult>(&field->cached_result))
            for (Inline& nested : result->inlines) reanchor_inline(nested, anchor);
        if (auto* result = std::get_if<BlocksResult>(&field->cached_result))
            for (Block& nested : result->blocks) reanchor_block(nested, anchor);
    } else if (auto* control = inline_kind_if<ContentControlInline>(item.kind)) {
        for (Inline& nested : control->inlines) reanchor_inline(nested, anchor);
    }
}

// A table gets every cell's anchor and nested blocks rewritten, and a content control its nested
// blocks.
void reanchor_block(Block& block, const Anchor& anchor) {
    block.anchor = anchor;
    auto inlines = [&](std::vector<Inline>& list) {
        for (Inline& item : list) reanchor_inline(item, anchor);
    };
    if (auto* p = std::get_if<ParagraphBlock>(&block.kind)) inlines(p->paragraph.inlines);
    if (auto* h = std::get_if<HeadingBlock>(&block.kind)) inlines(h->paragraph.inlines);
    if (auto* l = std::get_if<ListItemBlock>(&block.kind)) inlines(l->paragraph.inlines);
    if (auto* t = std::get_if<TableBlock>(&block.kind))
        for (TableRow& row : t->table.rows)
            for (TableCell& cell : row.cells) {
                cell.anchor = anchor;
                for (Block& nested : cell.blocks) reanchor_block(nested, anchor);
            }
    if (auto* c = std::get_if<ContentControlBlock>(&block.kind))
        for (Block& nested : c->blocks) reanchor_block(nested, anchor);
}

}  // namespace docx_edit::walk
