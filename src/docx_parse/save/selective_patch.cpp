/*
 * Replaces only the changed paragraphs of a main part's raw markup and leaves every other byte as
 * it was. scan_paragraph_spans walks the source's tags and records each paragraph's byte span
 * under its raw w14:paraId. ModelIndexer walks the model along the paths the writers take: it
 * counts paragraphs, validates stored markup and gathers the model paragraphs whose IDs are named.
 * patch_document_from_model writes each named paragraph anew and splices it in, while
 * patch_document_from_regenerated copies the named spans out of a full rewrite. Both decline when
 * paragraph counts differ, a named ID lacks exactly one span, or spans overlap.
 */
#include "docx_parse/save/selective_patch.hpp"

#include <algorithm>
#include <utility>

#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/model/horizontal_rule.hpp"
#include "docx_parse/model/image.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/paragraph_identity/raw_tag_scanner.hpp"
#include "docx_parse/serializer/drawing.hpp"
#include "docx_parse/serializer/fragments.hpp"
#include "docx_parse/serializer/inline.hpp"
#include "docx_parse/serializer/paragraph.hpp"
#include "docx_parse/serializer/run.hpp"

namespace docx_parse::save {

namespace {

constexpr std::string_view PARAGRAPH_ID = "w14:paraId";
constexpr std::string_view PARAGRAPH_END = "</w:p>";

// A `w:p` start or empty-element tag: "<w:p" and then what may end the
// name. `w:pPr` and the like are other elements.
bool is_paragraph_tag(std::string_view tag) {
    // A fifth character is needed to see where the name ends: "<w:p>" has '>' at index 4, while
    // "<w:pPr>" has 'P' there and is rejected.
    if (!tag.starts_with("<w:p") || tag.size() < 5) return false;
    const char next = tag[4];
    return next == '\t' || next == '\n' || next == '\r' || next == ' ' || next == '/' ||
           next == '>';
}

bool is_empty_tag(std::string_view tag) {
    // Blanks before the closing '>' are skipped, so "<w:p / >" counts as empty just as "<w:p/>"
    // does, while "<w:p>" does not.
    std::size_t last = tag.size() - 1;  // the '>'
    while (last > 0 && is_tag_blank(tag[last - 1])) --last;
    return last > 0 && tag[last - 1] == '/';
}

// The raw value of the tag's `w14:paraId`, this prefix only. Attributes are
// read as name, blanks, '=', blanks and a quoted value; reading stops at
// the first one that does not have that form.
std::optional<std::string_view> paragraph_id_of(std::string_view tag) {
    // Reading starts after "<w:p", which is_paragraph_tag has already checked, and stops before
    // the final '>'.
    std::size_t pos = 4;
    const std::size_t end = tag.size() - 1;
    while (pos < end) {
        while (pos < end && is_tag_blank(tag[pos])) ++pos;
        const std::size_t name_start = pos;
        while (pos < end && !is_tag_blank(tag[pos]) && tag[pos] != '=' && tag[pos] != '/') ++pos;
        const std::string_view name = tag.substr(name_start, pos - name_start);
        while (pos < end && is_tag_blank(tag[pos])) ++pos;
        if (name.empty() || pos >= end || tag[pos] != '=') return std::nullopt;
        ++pos;
        while (pos < end && is_tag_blank(tag[pos])) ++pos;
        if (pos >= end || (tag[pos] != '"' && tag[pos] != '\'')) return std::nullopt;
        // The value runs to the next quote of the same kind, so a double-quoted value holding a
        // single quote is read whole.
        const std::size_t close = tag.find(tag[pos], pos + 1);
        if (close == std::string_view::npos || close >= end) return std::nullopt;
        // The first matching attribute wins, and a malformed attribute before it ends the search
        // with nothing even if the ID follows.
        if (name == PARAGRAPH_ID) return tag.substr(pos + 1, close - pos - 1);
        pos = close + 1;
    }
    return std::nullopt;
}

// Calls `visit(tag text, start)` for every tag of the text under the
// selective rules; false when some construct is not closed.
template <class Visit>
bool for_each_tag(std::string_view text, Visit&& visit) {
    std::size_t pos = 0;
    for (;;) {
        const auto token = next_markup_token(text, pos, MarkupRules::Tags);
        // With no token left, the walk succeeds only if no '<' remains after pos; a leftover '<'
        // began something that never closed.
        if (!token) return text.find('<', pos) == std::string_view::npos;
        pos = token->end;
        // Tokens that are not tags are passed over without calling the visitor.
        if (token->kind == MarkupTokenKind::Other) continue;
        // A visitor that returns false stops the walk and makes it fail.
        if (!visit(text.substr(token->start, token->end - token->start), token->start))
            return false;
    }
}

// The model paragraph's ID: its `paraId`, else a kept "w14:paraId"
// attribute, compared as text.
std::optional<std::string_view> model_paragraph_id(const Paragraph& paragraph) {
    // An empty paraId counts as absent, so a kept attribute can still supply the ID.
    if (paragraph.paraId && !paragraph.paraId->empty()) return *paragraph.paraId;
    for (const RawAttribute& attribute : paragraph.extraAttributes)
        if (attribute.name == PARAGRAPH_ID) return attribute.value;
    return std::nullopt;
}

// Stored markup must validate, and its paragraphs count.
struct ModelIndexer {
    // The methods are const, but they all update the caller's index through this one reference.
    PatchIndex& index;

    bool count(std::string_view markup) const {
        // Stored markup adds the paragraphs it holds, so the model's total can match the count of
        // the source scan.
        const auto paragraphs = count_fragment_paragraphs(markup);
        if (!paragraphs) return false;
        index.paragraph_count += *paragraphs;
        return true;
    }
    bool replayed(std::string_view markup) const {
        // Counting runs only when validation passes.
        return serializer::validate_replayed_fragment(markup).has_value() && count(markup);
    }
    bool raw(const std::optional<std::string>& markup, std::string_view local) const {
        if (!markup) return true;
        return serializer::validate_raw_fragment(*markup, "w", local).has_value() && count(*markup);
    }
    bool properties(const SdtProperties& properties) const {
        return raw(properties.rawPropertiesXml, "sdtPr") &&
               raw(properties.rawEndPropertiesXml, "sdtEndPr");
    }

    bool shape(const Shape& shape) const {
        // A shape without an ID would draw a new drawing ID, and the patch declines when this flag
        // is set.
        if (!shape.id || shape.id->empty()) index.fresh_drawing_id = true;
        if (!shape.textBody) return true;
        if (!blocks(shape.textBody->content)) return false;
        // An empty text box counts as one paragraph, as an empty table cell does below.
        if (shape.textBody->content.empty() && serializer::is_text_box(shape))
            ++index.paragraph_count;
        return true;
    }

    // Items read from a drawing replay its markup once, as the run writer
    // does; the others are written from the model.
    bool run(const Run& run) const {
        const SharedText* replayed_source = nullptr;
        for (const RunContent& item : run.content) {
            const SharedText* source = serializer::drawing_source(item);
            if (source != nullptr) {
                // Consecutive items that share one drawing's storage are validated and counted
                // once. Any other item in between resets this, so the same source appearing after
                // it is counted again.
                if (replayed_source != nullptr && replayed_source->shares_storage_with(*source))
                    continue;
                if (!replayed(source->view())) return false;
                replayed_source = source;
                continue;
            }
            replayed_source = nullptr;
            if (const auto* drawing = std::get_if<RunDrawing>(&item)) {
                // An image without an ID, or a drawing without an image, sets the flag that makes
                // the patch decline.
                if (!drawing->image || !drawing->image->id || drawing->image->id->empty())
                    index.fresh_drawing_id = true;
            } else if (const auto* held = std::get_if<RunShape>(&item)) {
                if (held->shape && !shape(*held->shape)) return false;
            } else if (const auto* rule = std::get_if<RunHorizontalRule>(&item)) {
                if (!rule->rule || !replayed(rule->rule->xml)) return false;
            } else if (const auto* chart = std::get_if<RunChart>(&item)) {
                // A chart without drawing markup fails the whole index instead of just setting a
                // flag.
                if (!chart->chart || !chart->chart->drawingXml) return false;
                if (!serializer::validate_raw_fragment(*chart->chart->drawingXml, "w", "drawing") ||
                    !count(*chart->chart->drawingXml))
                    return false;
            } else if (const auto* opaque = std::get_if<OpaqueDrawing>(&item)) {
                if (!replayed(opaque->xml)) return false;
            }
        }
        return true;
    }

    bool nodes(const std::vector<InlineNode>& list) const {
        for (const InlineNode& node : list)
            if (!platform::visit_unboxed(*this, node.value)) return false;
        return true;
    }
    bool runs(const std::vector<Run>& list) const {
        for (const Run& r : list)
            if (!run(r)) return false;
        return true;
    }

    // The inline kinds, looked into where the writers write from.
    bool operator()(const Run& r) const { return run(r); }
    bool operator()(const Hyperlink& link) const { return nodes(link.children); }
    bool operator()(const SimpleField& field) const {
        // A structured result, when there is one, is walked instead of the flat runs.
        if (const auto* items = serializer::structured_items(field.structuredResult))
            return nodes(*items);
        return runs(field.content);
    }
    bool operator()(const ComplexField& field) const {
        const auto* code = serializer::structured_items(field.structuredCode);
        const auto* result = serializer::structured_items(field.structuredResult);
        // Code and result are each taken from their structured form when there is one, and from
        // the flat runs otherwise.
        return (code != nullptr ? nodes(*code) : runs(field.fieldCode)) &&
               (result != nullptr ? nodes(*result) : runs(field.fieldResult));
    }
    bool operator()(const InlineSdt& control) const {
        return properties(*control.properties) && nodes(control.content);
    }
    bool operator()(const MathEquation& math) const {
        // Empty math markup adds nothing and passes.
        if (math.ommlXml.empty()) return true;
        return serializer::validate_math_fragment(math.ommlXml).has_value() && count(math.ommlXml);
    }
    bool operator()(const RawInlineXml& raw_markup) const { return replayed(raw_markup.xml); }
    bool operator()(const TrackedInline& change) const { return nodes(change.content); }
    template <class Marker>
    bool operator()(const Marker&) const {
        return true;
    }

    bool paragraph(const Paragraph& p) const {
        // Every paragraph counts, whether or not its ID is named.
        ++index.paragraph_count;
        if (!index.changed_ids.empty())
            if (auto id = model_paragraph_id(p); id && index.changed_ids.contains(std::string(*id)))
                index.model_paragraphs[std::string(*id)].push_back(&p);
        for (const ParagraphContent& item : p.content)
            if (!platform::visit_unboxed(*this, item.value)) return false;
        return true;
    }

    bool blocks(std::span<const BlockContent> list) const {
        for (const BlockContent& block : list) {
            bool fine = true;
            if (const Paragraph* p = as_paragraph(block)) {
                fine = paragraph(*p);
            } else if (const auto* table = std::get_if<Shared<Table>>(&block.value)) {
                for (const TableRow& row : (*table)->rows)
                    for (const TableCell& cell : row.cells) {
                        // An empty cell counts as one paragraph.
                        if (cell.content.empty()) ++index.paragraph_count;
                        // Once fine is false, the && skips the remaining cells, and the failure is
                        // returned after the loop.
                        fine = fine && blocks(cell.content);
                    }
            } else if (const auto* control = std::get_if<Shared<BlockSdt>>(&block.value)) {
                fine = properties((*control)->properties) && blocks((*control)->content);
            } else if (const auto* raw_block = std::get_if<Shared<RawInlineXml>>(&block.value)) {
                fine = replayed((*raw_block)->xml);
            }
            // Block kinds not matched above pass without adding anything.
            if (!fine) return false;
        }
        return true;
    }
};

// Replaces the spans, or declines when two of them overlap: a changed
// paragraph nested in another (a text box paragraph inside its anchor
// paragraph) or one named twice would cut the text at wrong offsets.
std::optional<std::string> apply_replacements(std::string_view source,
                                              std::vector<TextEdit> replacements) {
    // Sorting by start lets each span be checked only against the one before it. With spans
    // [10,50) and [30,40), 30 < 50, so the patch declines.
    std::sort(replacements.begin(), replacements.end(),
              [](const TextEdit& a, const TextEdit& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < replacements.size(); ++i)
        if (replacements[i].start < replacements[i - 1].end) return std::nullopt;
    return apply_text_edits(source, std::move(replacements));
}

// The one span of an ID, or nothing.
std::optional<ByteSpan> single_span(const ParagraphSpanScan& scan, const std::string& id) {
    const auto found = scan.spans_by_id.find(id);
    // An ID with two spans is refused just like an ID with none, since either way the paragraph to
    // replace is unclear.
    if (found == scan.spans_by_id.end() || found->second.size() != 1) return std::nullopt;
    return found->second.front();
}

}  // namespace

std::optional<ParagraphSpanScan> scan_paragraph_spans(std::string_view text) {
    ParagraphSpanScan scan;
    // The start offset and ID of a paragraph whose end tag has not yet been seen.
    struct Open {
        std::size_t start;
        std::optional<std::string_view> id;
    };
    std::vector<Open> open;
    const bool walked = for_each_tag(text, [&](std::string_view tag, std::size_t start) {
        if (tag == PARAGRAPH_END) {
            // An end tag with no paragraph open fails the scan.
            if (open.empty()) return false;
            const Open paragraph = open.back();
            open.pop_back();
            // Paragraphs without an ID are counted but get no span. A span runs from the start
            // tag's '<' to just past "</w:p>".
            if (paragraph.id)
                scan.spans_by_id[std::string(*paragraph.id)].push_back(
                    {paragraph.start, start + tag.size()});
            return true;
        }
        // Tags other than paragraph start and empty tags, "<w:pPr>" for one, are passed over.
        if (!is_paragraph_tag(tag)) return true;
        ++scan.paragraph_count;
        const auto id = paragraph_id_of(tag);
        // An empty-element paragraph has no end tag, so its span is the tag alone.
        if (!is_empty_tag(tag)) {
            open.push_back({start, id});
        } else if (id) {
            scan.spans_by_id[std::string(*id)].push_back({start, start + tag.size()});
        }
        return true;
    });
    // A paragraph still open at the end means the markup does not nest, so the whole scan is
    // refused.
    if (!walked || !open.empty()) return std::nullopt;
    return scan;
}

std::optional<std::size_t> count_fragment_paragraphs(std::string_view fragment) {
    std::size_t count = 0;
    const bool walked = for_each_tag(fragment, [&](std::string_view tag, std::size_t) {
        // Nesting is not checked here, and "</w:p>" fails is_paragraph_tag, so only start and
        // empty tags are counted.
        if (is_paragraph_tag(tag)) ++count;
        return true;
    });
    if (!walked) return std::nullopt;
    return count;
}

bool index_model_blocks(PatchIndex& index, const std::vector<BlockContent>& blocks) {
    return ModelIndexer{index}.blocks(blocks);
}

PatchResult patch_document_from_model(const std::vector<BlockContent>& body,
                                      std::string_view source,
                                      std::span<const std::string> changed_ids,
                                      serializer::SerializerContext& context) {
    PatchIndex index;
    // The IDs must be set before the walk, because the walk gathers model paragraphs only for IDs
    // already in the set.
    index.changed_ids.insert(changed_ids.begin(), changed_ids.end());
    // This check comes before the empty-list shortcut, so a model that would draw a new drawing ID
    // declines even when nothing changed.
    if (!index_model_blocks(index, body) || index.fresh_drawing_id) return std::nullopt;
    if (changed_ids.empty()) return std::string(source);
    const auto scan = scan_paragraph_spans(source);
    // The counts must agree: a source with 12 paragraphs and a model with 11 declines before
    // anything is written.
    if (!scan || scan->paragraph_count != index.paragraph_count) return std::nullopt;
    std::vector<TextEdit> replacements;
    for (const std::string& id : changed_ids) {
        const auto span = single_span(*scan, id);
        const auto model = index.model_paragraphs.find(id);
        // Each named ID needs exactly one span in the source and exactly one model paragraph.
        if (!span || model == index.model_paragraphs.end() || model->second.size() != 1)
            return std::nullopt;
        // A failure of the paragraph writer ends the patch with that failure rather than with a
        // decline.
        std::string written = TDX_TRY(serializer::write_paragraph(*model->second.front(), context));
        replacements.push_back({span->start, span->end, std::move(written)});
    }
    return apply_replacements(source, std::move(replacements));
}

std::optional<std::string> patch_document_from_regenerated(
    std::string_view source, std::string_view regenerated,
    std::span<const std::string> changed_ids) {
    // Unlike the model path, nothing is scanned or checked when no IDs are named.
    if (changed_ids.empty()) return std::string(source);
    const auto source_scan = scan_paragraph_spans(source);
    const auto regenerated_scan = scan_paragraph_spans(regenerated);
    // The rewrite must hold as many paragraphs as the source, so that each ID's span in one lines
    // up with its span in the other.
    if (!source_scan || !regenerated_scan ||
        source_scan->paragraph_count != regenerated_scan->paragraph_count)
        return std::nullopt;
    std::vector<TextEdit> replacements;
    for (const std::string& id : changed_ids) {
        const auto from = single_span(*source_scan, id);
        const auto to = single_span(*regenerated_scan, id);
        if (!from || !to) return std::nullopt;
        // The regenerated paragraph's bytes are copied as they stand, not written again from the
        // model.
        replacements.push_back({from->start, from->end,
                                std::string(regenerated.substr(to->start, to->end - to->start))});
    }
    return apply_replacements(source, std::move(replacements));
}

}  // namespace docx_parse::save
