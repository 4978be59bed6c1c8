/*
 * Seeds runs read from their model records as editor items, and describes each run's boundary for
 * the editor's record. seed_record_run maps each run content to at most one SeedItem and records
 * in `ends` how many items exist after each content. record_run_boundary walks the content again
 * through `ends` to rebuild the run's text, breaks and note marks, and gives up when the items
 * disagree on marks or hold embeds other than note references. Boundaries are written either as
 * JSON or straight as CRDT values, with the two forms built key for key alike. RunFormattingCache
 * shares one RunFormattingFacts among runs with the same formatting and base pointers, and
 * RunMarking works out its marks only when first asked.
 */
#include "docx_edit/seed/record_runs.hpp"

#include <algorithm>
#include <variant>

#include "docx_edit/seed/crdt_values.hpp"
#include "docx_edit/seed/declaration_order.hpp"
#include "docx_edit/seed/drawing_records.hpp"
#include "docx_edit/seed/run_seeding.hpp"
#include "docx_edit/seed/story_writes.hpp"
#include "docx_edit/seed/value_texts.hpp"
#include "docx_parse/model_json/drawing_items_json.hpp"
#include "docx_parse/model_json/property_changes_json.hpp"
#include "docx_parse/model_json/text_formatting_json.hpp"

namespace docx_edit::seed {

namespace model = docx_parse;

namespace {

// The runs of a paragraph's element seeded from its runs' records, in
// order: a run, a link's runs, a tracked change's runs and its links' runs.
template <class Visit>
void visit_element_runs(const model::ParagraphContent& element, Visit visit) {
    // The lambda takes itself as `self` so that it can recurse into nested links. Nodes that are
    // neither runs nor links are skipped.
    auto visit_nodes = [&](std::span<const model::InlineNode> nodes, auto& self) -> void {
        for (const model::InlineNode& node : nodes) {
            if (const auto* run = std::get_if<model::Run>(&node.value))
                visit(*run);
            else if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&node.value))
                self(link->children, self);
        }
    };
    // An element that is not a run, a link or a tracked inline visits nothing.
    if (const auto* run = std::get_if<model::Run>(&element.value))
        visit(*run);
    else if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&element.value))
        visit_nodes(link->children, visit_nodes);
    else if (const auto* change = platform::get_if_unboxed<model::TrackedInline>(&element.value))
        visit_nodes(change->content, visit_nodes);
}

// The item's length is counted by utf16_units, and record_run_boundary adds it to the running
// offset of the boundary.
SeedItem record_text_item(std::string text, const SharedAttributes& attributes) {
    const std::uint32_t length = utf16_units(text);
    return SeedItem{{}, std::move(text), std::nullopt, attributes, length};
}

// The run content's item, when it makes one.
std::optional<SeedItem> record_run_item(const model::RunContent& content,
                                        const RunMarking& marking, DrawingTexts& drawings) {
    const SharedAttributes& attributes = marking.attributes();
    if (const auto* text = std::get_if<model::RunText>(&content)) {
        // Empty text makes no item, so `ends` does not advance for it.
        if (text->text.empty()) return std::nullopt;
        SeedItem item = record_text_item(text->text.str(), attributes);
        if (text->rubyText)
            item.attributes.insert_or_assign(std::string(RUBY_TEXT), JsonValue(*text->rubyText));
        return item;
    }
    // Tabs, soft hyphens and no-break hyphens each become a one-character text item.
    if (std::holds_alternative<model::RunTab>(content)) return record_text_item("\t", attributes);
    if (std::holds_alternative<model::SoftHyphen>(content))
        return record_text_item("\u00AD", attributes);
    if (std::holds_alternative<model::NoBreakHyphen>(content))
        return record_text_item("\u2011", attributes);
    // Only a break with no type or with "textWrapping" becomes a "break" embed of length 1. Other
    // break types make no item here.
    if (const auto* brk = std::get_if<model::RunBreak>(&content);
        brk && (!brk->breakType || *brk->breakType == "textWrapping"))
        return SeedItem{{},
                        platform::Boxed<EmbeddedRecord>(EmbeddedRecord{"break", {}, {}}),
                        std::nullopt,
                        attributes,
                        1};
    // Symbols and note references are built with the run's marks, so these items carry marks of
    // their own, which record_run_boundary compares.
    if (const auto* symbol = std::get_if<model::RunSymbol>(&content))
        return symbol_item(symbol->char_.view(), symbol->font.view(), marking.marks(),
                           std::nullopt);
    if (const auto* note = std::get_if<model::FootnoteReference>(&content))
        return note_reference_item(platform::json::F64.to_value(note->id), "footnote",
                                   marking.marks(), std::nullopt);
    if (const auto* note = std::get_if<model::EndnoteReference>(&content))
        return note_reference_item(platform::json::F64.to_value(note->id), "endnote",
                                   marking.marks(), std::nullopt);
    if (const auto* reference = std::get_if<model::CommentReference>(&content)) {
        // A comment reference without an id passes null.
        if (!reference->id) return comment_reference_item(nullptr);
        // The id is held in a local so that its address can be passed.
        const JsonValue id = platform::json::F64.to_value(*reference->id);
        return comment_reference_item(&id);
    }
    if (const auto* rule = std::get_if<model::RunHorizontalRule>(&content)) {
        JsonObject record;
        // A missing rule is recorded as a JSON null under "rule".
        record.append_sorted("rule", rule->rule ? model::HORIZONTAL_RULE.to_value(*rule->rule)
                                                : JsonValue());
        EmbeddedRecord embed{"horizontalRule", attribute_value_of(JsonValue(std::move(record))),
                             {}};
        return SeedItem{{},
                        platform::Boxed<EmbeddedRecord>(std::move(embed)),
                        std::nullopt,
                        attributes,
                        1};
    }
    if (const auto* drawing = std::get_if<model::RunDrawing>(&content))
        return embed_item("image", image_record(drawing->image.get()),
                          drawing_marks(marking.marks()), std::nullopt);
    if (const auto* shape = std::get_if<model::RunShape>(&content)) {
        // A shape with its record takes the next text from `drawings`. One without a record gets
        // declaration_order_text of a null value and takes nothing.
        std::string text = shape->shape ? drawings.take()
                                        : declaration_order_text(JsonValue(), KeptRecord::Shape);
        return embed_item("shape", shape_record(std::move(text)), drawing_marks(marking.marks()),
                          std::nullopt);
    }
    if (const auto* chart = std::get_if<model::RunChart>(&content)) {
        const model::Chart* record = chart->chart.get();
        // A chart with a null record gets an empty text and takes nothing from `drawings`. In that
        // way only the drawings is_kept_drawing accepts consume texts.
        return embed_item("chart", chart_record(record, record ? drawings.take() : std::string()),
                          drawing_marks(marking.marks()), std::nullopt);
    }
    // Any other content, such as an OpaqueDrawing or a note reference mark, makes no item.
    return std::nullopt;
}

}  // namespace

// The marks are computed on the first call from the facts' formatting, base_ and styles_, stored
// in made_, and returned from the cache on later calls.
const RunMarks& RunMarking::marks() const {
    if (marks_) return *marks_;
    made_ = formatting_marks(ptr(facts_->formatting), base_, *styles_);
    marks_ = &*made_;
    return *marks_;
}

RecordRun seed_record_run(const model::Run& run, const RunMarking& marking,
                          DrawingTexts& drawings) {
    RecordRun seeded;
    seeded.ends.reserve(run.content.size());
    for (const model::RunContent& content : run.content) {
        if (auto item = record_run_item(content, marking, drawings))
            seeded.items.push_back(std::move(*item));
        // ends[k] is the item count after content k, so the items of content k are those from
        // ends[k-1] up to ends[k]. For example, contents "a", "" and a tab give ends {1, 1, 2}.
        seeded.ends.push_back(seeded.items.size());
    }
    return seeded;
}

RecordRun seed_record_run(const model::Run& run, const RunMarking& marking) {
    DrawingTexts none;
    return seed_record_run(run, marking, none);
}

std::optional<RunBoundary> record_run_boundary(const model::Run& run, const RecordRun& seeded,
                                               const std::shared_ptr<RunFormattingFacts>& facts,
                                               const JsonValue* changes) {
    // Items made with marks of their own hold them; the others are marked
    // as the formatting says. The boundary needs one key for all.
    const std::string* key = nullptr;
    // key points either at facts->marks_key or at own_key, whichever the items last agreed on.
    std::optional<std::string> own_key;
    for (const SeedItem& item : seeded.items) {
        const EmbeddedRecord* embed = item.embed();
        // Any embed other than a note reference means the run gets no boundary.
        if (embed && embed->kind != "noteRef") return std::nullopt;
        if (item.marks.empty()) {
            // An item without marks of its own is marked by the formatting, so its key is
            // facts->marks_key. Every item must yield the same key.
            if (key && *key != facts->marks_key) return std::nullopt;
            key = &facts->marks_key;
            continue;
        }
        std::string item_key = marks_key(item.marks);
        if (key && *key != item_key) return std::nullopt;
        // The keys were already found equal, so replacing own_key and pointing key at it keeps the
        // same value.
        own_key = std::move(item_key);
        key = &*own_key;
    }
    RunBoundary boundary;
    RunBoundary::Rare rare;
    std::uint64_t offset = 0;
    for (std::size_t k = 0; k < run.content.size(); ++k) {
        const model::RunContent& content = run.content[k];
        // Note reference marks are kept in content order: true for a footnote mark and false for
        // an endnote mark.
        if (std::holds_alternative<model::FootnoteRefMark>(content))
            rare.footnote_marks.push_back(true);
        if (std::holds_alternative<model::EndnoteRefMark>(content))
            rare.footnote_marks.push_back(false);
        // A recognised break adds no text and is recorded at the current UTF-16 offset. For
        // example, "ab" followed by a page break gives {offset 2, page true}.
        if (const auto kind = record_break_kind(content)) {
            rare.breaks.push_back({offset, *kind == BreakKind::Page});
            continue;
        }
        // The items of content k run from ends[k-1], or from 0 when k is 0, up to ends[k].
        for (std::size_t i = k ? seeded.ends[k - 1] : 0; i < seeded.ends[k]; ++i) {
            const SeedItem& item = seeded.items[i];
            if (const std::string* text = item.text()) {
                offset += item.length;
                boundary.text += *text;
                continue;
            }
            // A note reference counts as its note ID.
            const std::string id = items_text(std::span(&item, 1));
            offset += utf16_units(id);
            boundary.text += id;
        }
    }
    if (changes) rare.property_changes = *changes;
    // The pointers are compared, so the key goes into rare only when the final agreed key is the
    // items' own and not the formatting's.
    if (own_key && key == &*own_key) rare.marks_key = std::move(own_key);
    // rare is stored only when something in it is set, so plain runs carry no rare part.
    if (!rare.breaks.empty() || rare.marks_key || !rare.footnote_marks.empty() ||
        rare.property_changes)
        boundary.rare = std::move(rare);
    boundary.facts = facts;
    // A run with no items is not marked, and its JSON form then has no marksKey.
    boundary.marked = !seeded.items.empty();
    return boundary;
}

// Keys are appended in alphabetical order: breaks, formatting, marksKey, noteMarks,
// propertyChanges, text. Only "text" is always present.
JsonValue run_boundary_json(const RunBoundary& boundary) {
    JsonObject record;
    record.reserve(4);
    const RunBoundary::Rare* rare = boundary.rare ? &*boundary.rare : nullptr;
    if (rare && !rare->breaks.empty()) {
        platform::json::Array breaks;
        breaks.reserve(rare->breaks.size());
        for (const RunBoundary::Break& b : rare->breaks) {
            JsonObject entry;
            entry.append_sorted("offset", JsonValue(b.offset));
            entry.append_sorted("type", JsonValue(b.page ? "page" : "column"));
            breaks.push_back(JsonValue(std::move(entry)));
        }
        record.append_sorted("breaks", JsonValue(std::move(breaks)));
    }
    if (boundary.facts->formatting)
        record.append_sorted("formatting", json_to_attribute_value(*boundary.facts->formatting));
    // An own marks key from rare takes precedence over the facts' key.
    if (boundary.marked)
        record.append_sorted("marksKey", JsonValue(rare && rare->marks_key
                                                       ? *rare->marks_key
                                                       : boundary.facts->marks_key));
    if (rare && !rare->footnote_marks.empty()) {
        platform::json::Array marks;
        marks.reserve(rare->footnote_marks.size());
        for (const bool footnote : rare->footnote_marks)
            marks.push_back(JsonValue(footnote ? "footnote" : "endnote"));
        record.append_sorted("noteMarks", JsonValue(std::move(marks)));
    }
    if (rare && rare->property_changes)
        record.append_sorted("propertyChanges", *rare->property_changes);
    record.append_sorted("text", JsonValue(boundary.text));
    return JsonValue(std::move(record));
}

// Returns true for text items and for every embed except "field", "image", "shape" and "chart".
bool takes_comment(const SeedItem& item) {
    const EmbeddedRecord* embed = item.embed();
    return !embed || (embed->kind != "field" && embed->kind != "image" &&
                      embed->kind != "shape" && embed->kind != "chart");
}

// run.propertyChanges must be present, since it is dereferenced without a check.
JsonValue property_changes_value(const model::Run& run) {
    platform::json::Array changes;
    changes.reserve(run.propertyChanges->size());
    for (const model::RunPropertyChange& change : *run.propertyChanges)
        changes.push_back(model::RUN_PROPERTY_CHANGE.to_value(change));
    return json_to_attribute_value(JsonValue(std::move(changes)));
}

// The flags of a link's runs go into a discarded ContentFlags, but their property changes are
// still gathered. Any child that is neither a link nor a run makes std::get throw.
void record_runs_flags(std::span<const model::InlineNode> children, ContentFlags& flags,
                       std::vector<JsonValue>& run_changes) {
    for (const model::InlineNode& child : children) {
        if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&child.value)) {
            ContentFlags unused;
            record_runs_flags(link->children, unused, run_changes);
            continue;
        }
        const model::Run& run = std::get<model::Run>(child.value);
        record_run_flags(run, flags);
        if (run.propertyChanges) run_changes.push_back(property_changes_value(run));
    }
}

// Every OpaqueDrawing is marked at start plus the item count after the last content before the
// first drawing. For example, contents text, drawing, tab, drawing with ends {1, 1, 2, 2} place
// both marks at start + 1.
void place_drawing_marks(const model::Run& run, std::span<const std::size_t> ends,
                         std::size_t start, InlineSeedResult& result) {
    std::size_t before = 0;
    bool first = true;
    for (std::size_t k = 0; k < run.content.size(); ++k) {
        const auto* opaque = std::get_if<model::OpaqueDrawing>(&run.content[k]);
        if (!opaque) {
            if (first) before = ends[k];
            continue;
        }
        first = false;
        result.element_marks.push_back(
            ElementMark{drawing_mark_name(*opaque), start + before, false});
    }
}

bool holds_kept_drawings(const model::ParagraphContent& element) {
    bool found = false;
    visit_element_runs(element, [&](const model::Run& run) {
        // Once a kept drawing is found, the `||` skips the scan of later runs.
        found = found || std::ranges::any_of(run.content, is_kept_drawing);
    });
    return found;
}

// Collects a KeptField, with in_run set to its content position, for every shape or chart with a
// record in the element's runs. If any one fails to read back, the whole result is none.
std::optional<std::vector<KeptField>> drawing_texts(const model::ParagraphContent& element,
                                                    std::size_t index) {
    std::vector<KeptField> texts;
    bool read_back = true;
    visit_element_runs(element, [&](const model::Run& run) {
        for (std::size_t k = 0; read_back && k < run.content.size(); ++k) {
            if (!is_kept_drawing(run.content[k])) continue;
            const auto* shape = std::get_if<model::RunShape>(&run.content[k]);
            // is_kept_drawing has already checked that the shape or chart pointer is set before it
            // is dereferenced here.
            std::optional<KeptText> text =
                shape ? kept_text(*shape->shape)
                      : kept_text(*std::get<model::RunChart>(run.content[k]).chart);
            if (!text) {
                read_back = false;
                // The return ends only this run's visit, but read_back in the loop condition stops
                // the loops of later runs.
                return;
            }
            KeptField kept;
            static_cast<KeptText&>(kept) = std::move(*text);
            kept.index = index;
            kept.in_run = k;
            texts.push_back(std::move(kept));
        }
    });
    if (!read_back) return std::nullopt;
    return texts;
}

// Every opaque drawing in the element is marked at the current end of result.items, which is after
// the items already placed.
void place_drawing_marks_after(const model::ParagraphContent& element, InlineSeedResult& result) {
    visit_element_runs(element, [&](const model::Run& run) {
        for (const model::RunContent& content : run.content)
            if (const auto* opaque = std::get_if<model::OpaqueDrawing>(&content))
                result.element_marks.push_back(
                    ElementMark{drawing_mark_name(*opaque), result.items.size(), false});
    });
}

JsonValue run_boundaries_json(std::span<const RunBoundary> boundaries) {
    platform::json::Array list;
    list.reserve(boundaries.size());
    for (const RunBoundary& boundary : boundaries) list.push_back(run_boundary_json(boundary));
    return JsonValue(std::move(list));
}

// Builds the same value that json_to_crdt_value would give the boundary's JSON form, and passes on
// its failures through TDX_TRY. It moves each boundary's text out and fills the shared facts'
// caches.
std::expected<platform::crdt::Value, std::string> run_boundaries_value(
    std::span<RunBoundary> boundaries) {
    namespace crdt = platform::crdt;
    crdt::Array list;
    list.reserve(boundaries.size());
    for (RunBoundary& boundary : boundaries) {
        // The same value json_to_crdt_value gives the boundary's JSON form.
        const RunFormattingFacts& facts = *boundary.facts;
        // Exactly its size: the document keeps the map as made.
        crdt::ValueMap record;
        const RunBoundary::Rare* rare = boundary.rare ? &*boundary.rare : nullptr;
        // The count is 1 for "text" plus one for each optional key written below. For example, a
        // marked boundary with formatting and no rare part reserves 3.
        record.reserve(1 + (rare && !rare->breaks.empty()) + facts.formatting.has_value() +
                       boundary.marked + (rare && !rare->footnote_marks.empty()) +
                       (rare && rare->property_changes.has_value()));
        if (rare && !rare->breaks.empty()) {
            crdt::Array breaks;
            breaks.reserve(rare->breaks.size());
            for (const RunBoundary::Break& b : rare->breaks) {
                crdt::ValueMap entry;
                entry.reserve(2);
                // Entries are added at the end in alphabetical key order, which is why each uses
                // emplace_hint at end().
                entry.emplace_hint(entry.end(), "offset",
                                   TDX_TRY(json_to_crdt_value(JsonValue(b.offset))));
                entry.emplace_hint(entry.end(), "type", crdt::Value(b.page ? "page" : "column"));
                breaks.push_back(crdt::Value(std::move(entry)));
            }
            record.emplace_hint(record.end(), "breaks", crdt::Value(std::move(breaks)));
        }
        if (facts.formatting) {
            // The converted formatting is cached on the shared facts, so runs that share them
            // convert it only once.
            if (!facts.boundary_formatting)
                facts.boundary_formatting =
                    TDX_TRY(json_to_crdt_value(json_to_attribute_value(*facts.formatting)));
            record.emplace_hint(record.end(), "formatting", *facts.boundary_formatting);
        }
        if (boundary.marked && rare && rare->marks_key) {
            record.emplace_hint(record.end(), "marksKey",
                                crdt::Value(crdt::SharedText(*rare->marks_key)));
        } else if (boundary.marked) {
            // The facts' marks key value is likewise built once and reused by every boundary
            // sharing these facts.
            if (!facts.boundary_marks_key)
                facts.boundary_marks_key = crdt::Value(crdt::SharedText(facts.marks_key));
            record.emplace_hint(record.end(), "marksKey", *facts.boundary_marks_key);
        }
        if (rare && !rare->footnote_marks.empty()) {
            crdt::Array marks;
            marks.reserve(rare->footnote_marks.size());
            for (const bool footnote : rare->footnote_marks)
                marks.push_back(crdt::Value(footnote ? "footnote" : "endnote"));
            record.emplace_hint(record.end(), "noteMarks", crdt::Value(std::move(marks)));
        }
        if (rare && rare->property_changes)
            record.emplace_hint(record.end(), "propertyChanges",
                                TDX_TRY(json_to_crdt_value(*rare->property_changes)));
        // The text is moved out, so a boundary cannot be converted a second time.
        record.emplace_hint(record.end(), "text", crdt::Value(std::move(boundary.text)));
        list.push_back(crdt::Value(std::move(record)));
    }
    return crdt::Value(std::move(list));
}

AttributeMap record_with_run_boundaries(const EmbeddedRecord& embed) {
    // The record is copied, and run boundaries, when there are any, replace any value already
    // under RUN_BOUNDARIES_KEY.
    AttributeMap record = embed.record;
    if (!embed.run_boundaries.empty())
        record.insert_or_assign(std::string(RUN_BOUNDARIES_KEY),
                                run_boundaries_json(embed.run_boundaries));
    return record;
}

const std::shared_ptr<RunFormattingFacts>& RunFormattingCache::facts(
    const model::TextFormatting* formatting, const JsonValue* base, const StylesById& styles) {
    // Records built one per run (a model read from JSON, an edited run) are
    // never met again: the cache keeps its size bounded. Boundaries hold the
    // facts they use, so clearing frees only what nothing holds.
    if (facts_.size() >= MOST_KEPT && !facts_.contains({formatting, base})) facts_.clear();
    // try_emplace returns the existing entry when the key is already present, and then the facts
    // are reused unchanged.
    auto [found, fresh] = facts_.try_emplace({formatting, base});
    if (!fresh) return found->second;
    found->second = std::make_shared<RunFormattingFacts>();
    RunFormattingFacts& facts = *found->second;
    if (formatting) {
        facts.formatting = docx_parse::TEXT_FORMATTING.to_value(*formatting);
        // Fonts are collected into fonts_ only when a new facts entry is made.
        collect_fonts(*facts.formatting, *fonts_);
    }
    // A null formatting gives marks from the base and styles alone.
    const RunMarks marks = formatting_marks(ptr(facts.formatting), base, styles);
    facts.attributes = run_mark_attributes(marks);
    facts.marks_key = marks_key(marks);
    return found->second;
}

}  // namespace docx_edit::seed
