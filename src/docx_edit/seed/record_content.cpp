#include "docx_edit/seed/record_content.hpp"

#include <algorithm>
#include <variant>

#include "docx_edit/seed/block_seeding.hpp"
#include "docx_edit/seed/control_records.hpp"
#include "docx_edit/seed/crdt_values.hpp"
#include "docx_edit/seed/declaration_order.hpp"
#include "docx_edit/seed/drawing_records.hpp"
#include "docx_edit/seed/field_projection.hpp"
#include "docx_edit/seed/field_records.hpp"
#include "docx_edit/seed/paragraph_attributes.hpp"
#include "docx_edit/seed/record_access.hpp"
#include "docx_edit/seed/record_fields.hpp"
#include "docx_edit/seed/run_seeding.hpp"
#include "docx_edit/seed/story_writes.hpp"
#include "docx_edit/seed/tracked_changes.hpp"
#include "docx_edit/seed/value_texts.hpp"
#include "docx_parse/model_json/drawing_items_json.hpp"
#include "docx_parse/model_json/paragraph_json.hpp"
#include "docx_parse/model_json/property_changes_json.hpp"
#include "docx_parse/model_json/text_formatting_json.hpp"

namespace docx_edit::seed {

namespace {

namespace model = docx_parse;

// Runs alone.
bool are_runs(std::span<const model::InlineNode> children) {
    return std::ranges::all_of(children, [](const model::InlineNode& child) {
        return std::holds_alternative<model::Run>(child.value);
    });
}

// Whether a field's structured part holds links or fields a complex field
// may show apart.
bool holds_projected_items(const model::StructuredFieldContent* content) {
    if (!content || !content->inline_) return false;
    return std::ranges::any_of(*content->inline_, [](const model::InlineNode& node) {
        return platform::holds_unboxed<model::SimpleField>(node.value) ||
               platform::holds_unboxed<model::Hyperlink>(node.value);
    });
}

// A complex field showing the links and fields of its structured parts
// apart from its own record.
bool shows_items_apart(const model::ComplexField& field) {
    return instruction_allows_projection(field.instruction.view()) &&
           (holds_projected_items(field.structuredCode ? &*field.structuredCode : nullptr) ||
            holds_projected_items(field.structuredResult ? &*field.structuredResult : nullptr));
}

// The links and fields shown apart, each with its number: its code's
// elements counted down from -1, its result's up from 0.
template <class Visit>
void visit_projected(const model::ComplexField& field, Visit visit) {
    auto visit_part = [&](const model::StructuredFieldContent* part, std::int64_t number,
                          std::int64_t step) {
        if (!part || !part->inline_) return;
        for (const model::InlineNode& node : *part->inline_) {
            if (platform::holds_unboxed<model::SimpleField>(node.value) ||
                platform::holds_unboxed<model::Hyperlink>(node.value))
                visit(number, node);
            number += step;
        }
    };
    visit_part(field.structuredCode ? &*field.structuredCode : nullptr, -1, -1);
    visit_part(field.structuredResult ? &*field.structuredResult : nullptr, 0, 1);
}

// The list a link's items come from: its structured list when it has one.
const std::vector<model::InlineNode>& link_item_nodes(const model::Hyperlink& link) {
    return link.structuredChildren ? *link.structuredChildren : link.children;
}

// The facts of a field seeded from its record, then, for a complex field
// showing items apart, those of the fields among them and in their links;
// none when one does not read back or a link's run holds a shape or chart
// with its record.
std::optional<std::vector<KeptField>> record_field_facts(const model::ParagraphContent& element,
                                                         std::size_t index) {
    std::vector<KeptField> fields;
    auto keep = [&](std::optional<KeptField> kept, bool inner) {
        if (!kept) return false;
        kept->in_element = inner;
        fields.push_back(std::move(*kept));
        return true;
    };
    if (const auto* field = platform::get_if_unboxed<model::SimpleField>(&element.value)) {
        if (!keep(kept_field(*field, index), false)) return std::nullopt;
        return fields;
    }
    const auto* field = platform::get_if_unboxed<model::ComplexField>(&element.value);
    if (!field || !keep(kept_field(*field, index), false)) return std::nullopt;
    if (!shows_items_apart(*field)) return fields;
    bool read = true;
    visit_projected(*field, [&](std::int64_t, const model::InlineNode& node) {
        if (const auto* simple = platform::get_if_unboxed<model::SimpleField>(&node.value)) {
            read = read && keep(kept_field(*simple, index), true);
            return;
        }
        for (const model::InlineNode& child :
             link_item_nodes(platform::get_unboxed<model::Hyperlink>(node.value))) {
            if (const auto* run = std::get_if<model::Run>(&child.value))
                read = read && std::ranges::none_of(run->content, is_kept_drawing);
            else if (const auto* inner = platform::get_if_unboxed<model::SimpleField>(&child.value))
                read = read && keep(kept_field(*inner, index), true);
            else if (const auto* inner =
                         platform::get_if_unboxed<model::ComplexField>(&child.value))
                read = read && keep(kept_field(*inner, index), true);
        }
    });
    if (!read) return std::nullopt;
    return fields;
}

// The runs a field's items and breaks come from: a simple field's result,
// a complex field's code and result.
template <class Visit>
void visit_field_runs(const model::ParagraphContent& element, Visit visit) {
    if (const auto* field = platform::get_if_unboxed<model::SimpleField>(&element.value)) {
        for (const model::Run& run : field->content) visit(run);
    } else if (const auto* complex =
                   platform::get_if_unboxed<model::ComplexField>(&element.value)) {
        for (const model::Run& run : complex->fieldCode) visit(run);
        for (const model::Run& run : complex->fieldResult) visit(run);
    }
}

// A hyperlink of runs alone, read from its plain children.
bool is_record_hyperlink(const model::Hyperlink& link) {
    return !link.structuredChildren && are_runs(link.children);
}

// A tracked change of such runs and links, read from its record.
const model::TrackedInline* record_tracked_change(const model::ParagraphContent& element) {
    const auto* change = platform::get_if_unboxed<model::TrackedInline>(&element.value);
    if (!change) return nullptr;
    const bool of_records =
        std::ranges::all_of(change->content, [](const model::InlineNode& child) {
            if (std::holds_alternative<model::Run>(child.value)) return true;
            const auto* link = platform::get_if_unboxed<model::Hyperlink>(&child.value);
            return link && is_record_hyperlink(*link);
        });
    return of_records ? change : nullptr;
}

RunMark link_mark(const model::Hyperlink& link) {
    return hyperlink_mark(
        link.href ? std::optional<std::string_view>(*link.href) : std::nullopt,
        link.anchor ? std::optional<std::string_view>(*link.anchor) : std::nullopt,
        link.tooltip ? JsonValue(*link.tooltip) : JsonValue(),
        link.rId ? JsonValue(*link.rId) : JsonValue());
}

// The elements seeded from their own JSON form by the JSON walk's function
// for them (is_self_contained_element): inline controls, tracked changes
// holding more than runs, and fields seeded so when their facts are not
// kept (record_field_facts).
bool is_self_contained(const model::ParagraphContent& element) {
    return platform::holds_unboxed<model::SimpleField>(element.value) ||
           platform::holds_unboxed<model::ComplexField>(element.value) ||
           platform::holds_unboxed<model::InlineSdt>(element.value) ||
           (platform::holds_unboxed<model::TrackedInline>(element.value) &&
            !record_tracked_change(element));
}

// Links holding other children than runs: each is written as JSON on its
// own and seeded by the JSON walk's element function.
bool is_json_link(const model::ParagraphContent& element) {
    const auto* link = platform::get_if_unboxed<model::Hyperlink>(&element.value);
    return link && !is_record_hyperlink(*link);
}

// The runs of a paragraph's element seeded from its runs' records, in
// order: a run, a link's runs, a tracked change's runs and its links' runs.
template <class Visit>
void visit_element_runs(const model::ParagraphContent& element, Visit visit) {
    auto visit_nodes = [&](std::span<const model::InlineNode> nodes, auto& self) -> void {
        for (const model::InlineNode& node : nodes) {
            if (const auto* run = std::get_if<model::Run>(&node.value))
                visit(*run);
            else if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&node.value))
                self(link->children, self);
        }
    };
    if (const auto* run = std::get_if<model::Run>(&element.value))
        visit(*run);
    else if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&element.value))
        visit_nodes(link->children, visit_nodes);
    else if (const auto* change = platform::get_if_unboxed<model::TrackedInline>(&element.value))
        visit_nodes(change->content, visit_nodes);
}

// The runs of an inline control's record whose property changes mark the
// paragraph as its own runs' do: its runs, its links' and its inner
// controls'.
template <class Visit>
void visit_control_runs(const model::InlineSdt& control, Visit visit) {
    for (const model::InlineNode& node : control.content) {
        if (const auto* run = std::get_if<model::Run>(&node.value)) {
            visit(*run);
        } else if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&node.value)) {
            for (const model::InlineNode& child : link->children)
                if (const auto* child_run = std::get_if<model::Run>(&child.value))
                    visit(*child_run);
        } else if (const auto* inner = platform::get_if_unboxed<model::InlineSdt>(&node.value)) {
            visit_control_runs(*inner, visit);
        }
    }
}

// A link of structured children is seeded from its record when its plain
// children are runs (and bookmarks) and its structured list holds runs,
// fields whose text reads back, equations, bookmarks and kept markup, no
// run holding a shape or chart with its record: its items come from the
// structured list, its breaks and flags from its plain children.
std::optional<std::vector<KeptField>> structured_link_fields(const model::Hyperlink& link,
                                                             std::size_t index) {
    auto plain_run = [](const model::Run& run) {
        return std::ranges::none_of(run.content, is_kept_drawing);
    };
    for (const model::InlineNode& child : link.children) {
        const auto* run = std::get_if<model::Run>(&child.value);
        if (run ? !plain_run(*run)
                : !platform::holds_unboxed<model::BookmarkStart>(child.value) &&
                      !std::holds_alternative<model::BookmarkEnd>(child.value))
            return std::nullopt;
    }
    std::vector<KeptField> fields;
    for (const model::InlineNode& child : *link.structuredChildren) {
        std::optional<KeptField> kept;
        if (const auto* run = std::get_if<model::Run>(&child.value)) {
            if (!plain_run(*run)) return std::nullopt;
            continue;
        }
        if (const auto* simple = platform::get_if_unboxed<model::SimpleField>(&child.value))
            kept = kept_field(*simple, index);
        else if (const auto* complex = platform::get_if_unboxed<model::ComplexField>(&child.value))
            kept = kept_field(*complex, index);
        else if (platform::holds_unboxed<model::InlineSdt>(child.value) ||
                 platform::holds_unboxed<model::Hyperlink>(child.value))
            return std::nullopt;
        else
            continue;
        if (!kept) return std::nullopt;
        fields.push_back(std::move(*kept));
    }
    return fields;
}

// The element seeded from its record with the fields it holds (an inline
// control, a link of structured children): their texts and facts, or none
// when it is not seeded so.
// A tracked change holding more than runs and links of runs is seeded from
// its record when it holds runs, links (of runs, or of structured children
// seeded from their records), fields whose text reads back, equations,
// bookmarks and kept markup, no run holding a shape or chart with its
// record, and inline controls seeded so: the texts and facts of its fields
// and its links' and controls' fields, in content order. Its fields,
// controls and other elements make no items, as the JSON walk takes each
// for a link without children.
std::optional<std::vector<KeptField>> tracked_change_fields(const model::TrackedInline& change,
                                                            std::size_t index) {
    std::vector<KeptField> fields;
    for (const model::InlineNode& child : change.content) {
        std::optional<KeptField> kept;
        if (const auto* run = std::get_if<model::Run>(&child.value)) {
            if (std::ranges::any_of(run->content, is_kept_drawing)) return std::nullopt;
            continue;
        }
        if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&child.value)) {
            std::optional<std::vector<KeptField>> inner;
            if (link->structuredChildren) {
                inner = structured_link_fields(*link, index);
            } else if (is_record_hyperlink(*link)) {
                inner.emplace();
                for (const model::InlineNode& link_child : link->children)
                    if (std::ranges::any_of(std::get<model::Run>(link_child.value).content,
                                            is_kept_drawing))
                        return std::nullopt;
            }
            if (!inner) return std::nullopt;
            std::ranges::move(*inner, std::back_inserter(fields));
            continue;
        }
        if (const auto* simple = platform::get_if_unboxed<model::SimpleField>(&child.value))
            kept = kept_field(*simple, index);
        else if (const auto* complex = platform::get_if_unboxed<model::ComplexField>(&child.value))
            kept = kept_field(*complex, index);
        else if (const auto* control = platform::get_if_unboxed<model::InlineSdt>(&child.value)) {
            auto inner = record_control_fields(*control, index);
            if (!inner) return std::nullopt;
            std::ranges::move(*inner, std::back_inserter(fields));
            continue;
        } else {
            continue;
        }
        if (!kept) return std::nullopt;
        fields.push_back(std::move(*kept));
    }
    return fields;
}

std::optional<std::vector<KeptField>> element_record_fields(const model::ParagraphContent& element,
                                                            std::size_t index) {
    if (const auto* control = platform::get_if_unboxed<model::InlineSdt>(&element.value))
        return record_control_fields(*control, index);
    if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&element.value))
        return link->structuredChildren ? structured_link_fields(*link, index) : std::nullopt;
    const auto* change = platform::get_if_unboxed<model::TrackedInline>(&element.value);
    if (change && !record_tracked_change(element)) return tracked_change_fields(*change, index);
    return std::nullopt;
}

// The runs of a link whose property changes mark the paragraph: those of
// both its lists.
template <class Visit>
void visit_link_runs(const model::Hyperlink& link, Visit visit) {
    for (const model::InlineNode& child : link.children)
        if (const auto* run = std::get_if<model::Run>(&child.value)) visit(*run);
    if (!link.structuredChildren) return;
    for (const model::InlineNode& child : *link.structuredChildren)
        if (const auto* run = std::get_if<model::Run>(&child.value)) visit(*run);
}

// The runs of such an element whose property changes mark the paragraph:
// a control's (visit_control_runs), a link's, a tracked change's and its
// links'.
template <class Visit>
void visit_record_element_runs(const model::ParagraphContent& element, Visit visit) {
    if (const auto* control = platform::get_if_unboxed<model::InlineSdt>(&element.value)) {
        visit_control_runs(*control, visit);
        return;
    }
    if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&element.value)) {
        visit_link_runs(*link, visit);
        return;
    }
    for (const model::InlineNode& child :
         platform::get_unboxed<model::TrackedInline>(element.value).content) {
        if (const auto* run = std::get_if<model::Run>(&child.value))
            visit(*run);
        else if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&child.value))
            visit_link_runs(*link, visit);
        else if (const auto* control = platform::get_if_unboxed<model::InlineSdt>(&child.value))
            visit_control_runs(*control, visit);
    }
}

bool holds_kept_drawings(const model::ParagraphContent& element) {
    bool found = false;
    visit_element_runs(element, [&](const model::Run& run) {
        found = found || std::ranges::any_of(run.content, is_kept_drawing);
    });
    return found;
}

// The texts of the shapes and charts in the runs of a paragraph's element,
// the element at `index`, each with what it lends the paragraph; none when
// one does not read back (the element is then written as JSON).
std::optional<std::vector<KeptField>> drawing_texts(const model::ParagraphContent& element,
                                                    std::size_t index) {
    std::vector<KeptField> texts;
    bool read_back = true;
    visit_element_runs(element, [&](const model::Run& run) {
        for (std::size_t k = 0; read_back && k < run.content.size(); ++k) {
            if (!is_kept_drawing(run.content[k])) continue;
            const auto* shape = std::get_if<model::RunShape>(&run.content[k]);
            std::optional<KeptText> text =
                shape ? kept_text(*shape->shape)
                      : kept_text(*std::get<model::RunChart>(run.content[k]).chart);
            if (!text) {
                read_back = false;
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

// Drawing markup kept whole in the runs of a paragraph's link or tracked
// change marks the place after its items, in content order.
void place_drawing_marks_after(const model::ParagraphContent& element, InlineSeedResult& result) {
    visit_element_runs(element, [&](const model::Run& run) {
        for (const model::RunContent& content : run.content)
            if (const auto* opaque = std::get_if<model::OpaqueDrawing>(&content))
                result.element_marks.push_back(
                    ElementMark{drawing_mark_name(*opaque), result.items.size(), false});
    });
}

// The shapes' and charts' texts of one run, taken in content order.
struct DrawingTexts {
    std::span<const KeptField> texts;
    std::size_t next = 0;

    std::string take() { return next < texts.size() ? texts[next++].text : std::string(); }
};

bool is_bookmark(const model::ParagraphContent& element) {
    return platform::holds_unboxed<model::BookmarkStart>(element.value) ||
           std::holds_alternative<model::BookmarkEnd>(element.value);
}

bool is_move_range_edge(const model::ParagraphContent& element) {
    return platform::holds_unboxed<model::RangeStart>(element.value) ||
           std::holds_alternative<model::RangeEnd>(element.value);
}

SeedItem record_text_item(std::string text, const SharedAttributes& attributes) {
    const std::uint32_t length = utf16_units(text);
    return SeedItem{{}, std::move(text), std::nullopt, attributes, length};
}

// Where a run's items come from: the attributes its formatting gives, and
// the marks themselves, made only for the items marked otherwise (symbols,
// note references), which few runs hold.
class RunMarking {
  public:
    RunMarking(const SharedAttributes& attributes, const RunMarks& marks)
        : attributes_(attributes), marks_(&marks) {}
    RunMarking(const RunFormattingFacts& facts, const JsonValue* base, const StylesById& styles)
        : attributes_(facts.attributes), facts_(&facts), base_(base), styles_(&styles) {}

    const SharedAttributes& attributes() const { return attributes_; }
    const RunMarks& marks() const {
        if (marks_) return *marks_;
        made_ = formatting_marks(ptr(facts_->formatting), base_, *styles_);
        marks_ = &*made_;
        return *marks_;
    }

  private:
    const SharedAttributes& attributes_;
    mutable const RunMarks* marks_ = nullptr;
    mutable std::optional<RunMarks> made_;
    const RunFormattingFacts* facts_ = nullptr;
    const JsonValue* base_ = nullptr;
    const StylesById* styles_ = nullptr;
};

// The run content's item, when it makes one.
std::optional<SeedItem> record_run_item(const model::RunContent& content,
                                        const RunMarking& marking, DrawingTexts& drawings) {
    const SharedAttributes& attributes = marking.attributes();
    if (const auto* text = std::get_if<model::RunText>(&content)) {
        if (text->text.empty()) return std::nullopt;
        return record_text_item(text->text.str(), attributes);
    }
    if (std::holds_alternative<model::RunTab>(content)) return record_text_item("\t", attributes);
    if (std::holds_alternative<model::SoftHyphen>(content))
        return record_text_item("\u00AD", attributes);
    if (std::holds_alternative<model::NoBreakHyphen>(content))
        return record_text_item("\u2011", attributes);
    if (const auto* brk = std::get_if<model::RunBreak>(&content);
        brk && (!brk->breakType || *brk->breakType == "textWrapping"))
        return SeedItem{{},
                        platform::Boxed<EmbeddedRecord>(EmbeddedRecord{"break", {}, {}}),
                        std::nullopt,
                        attributes,
                        1};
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
        if (!reference->id) return comment_reference_item(nullptr);
        const JsonValue id = platform::json::F64.to_value(*reference->id);
        return comment_reference_item(&id);
    }
    if (const auto* rule = std::get_if<model::RunHorizontalRule>(&content)) {
        JsonObject record;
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
        std::string text = shape->shape ? drawings.take()
                                        : declaration_order_text(JsonValue(), KeptRecord::Shape);
        return embed_item("shape", shape_record(std::move(text)), drawing_marks(marking.marks()),
                          std::nullopt);
    }
    if (const auto* chart = std::get_if<model::RunChart>(&content)) {
        const model::Chart* record = chart->chart.get();
        return embed_item("chart", chart_record(record, record ? drawings.take() : std::string()),
                          drawing_marks(marking.marks()), std::nullopt);
    }
    return std::nullopt;
}

// Items standing in a comment range carry its ID, but for a comment's own
// reference mark, pictures, shapes and charts outside a link (a link's items
// all carry it).
bool takes_comment(const SeedItem& item) {
    const EmbeddedRecord* embed = item.embed();
    return !embed || (embed->kind != "field" && embed->kind != "image" &&
                      embed->kind != "shape" && embed->kind != "chart");
}

struct RecordRun {
    SeedItems items;
    std::vector<std::size_t> ends;  // items up to and including each content
};

RecordRun seed_record_run(const model::Run& run, const RunMarking& marking,
                          DrawingTexts& drawings) {
    RecordRun seeded;
    seeded.ends.reserve(run.content.size());
    for (const model::RunContent& content : run.content) {
        if (auto item = record_run_item(content, marking, drawings))
            seeded.items.push_back(std::move(*item));
        seeded.ends.push_back(seeded.items.size());
    }
    return seeded;
}

// The same for a run whose drawings' texts are not needed: only its items'
// places are asked for.
RecordRun seed_record_run(const model::Run& run, const RunMarking& marking) {
    DrawingTexts none;
    return seed_record_run(run, marking, none);
}

// The run's boundary, as run_boundary writes it for the JSON form, kept short.
std::optional<RunBoundary> record_run_boundary(const model::Run& run, const RecordRun& seeded,
                                               const std::shared_ptr<RunFormattingFacts>& facts,
                                               const JsonValue* changes) {
    // Items made with marks of their own hold them; the others are marked
    // as the formatting says. The boundary needs one key for all.
    const std::string* key = nullptr;
    std::optional<std::string> own_key;
    for (const SeedItem& item : seeded.items) {
        const EmbeddedRecord* embed = item.embed();
        if (embed && embed->kind != "noteRef") return std::nullopt;
        if (item.marks.empty()) {
            if (key && *key != facts->marks_key) return std::nullopt;
            key = &facts->marks_key;
            continue;
        }
        std::string item_key = marks_key(item.marks);
        if (key && *key != item_key) return std::nullopt;
        own_key = std::move(item_key);
        key = &*own_key;
    }
    RunBoundary boundary;
    RunBoundary::Rare rare;
    std::uint64_t offset = 0;
    for (std::size_t k = 0; k < run.content.size(); ++k) {
        const model::RunContent& content = run.content[k];
        if (std::holds_alternative<model::FootnoteRefMark>(content))
            rare.footnote_marks.push_back(true);
        if (std::holds_alternative<model::EndnoteRefMark>(content))
            rare.footnote_marks.push_back(false);
        if (const auto kind = record_break_kind(content)) {
            rare.breaks.push_back({offset, *kind == BreakKind::Page});
            continue;
        }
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
    if (own_key && key == &*own_key) rare.marks_key = std::move(own_key);
    if (!rare.breaks.empty() || rare.marks_key || !rare.footnote_marks.empty() ||
        rare.property_changes)
        boundary.rare = std::move(rare);
    boundary.facts = facts;
    boundary.marked = !seeded.items.empty();
    return boundary;
}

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

}  // namespace

JsonValue run_boundaries_json(std::span<const RunBoundary> boundaries) {
    platform::json::Array list;
    list.reserve(boundaries.size());
    for (const RunBoundary& boundary : boundaries) list.push_back(run_boundary_json(boundary));
    return JsonValue(std::move(list));
}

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
        record.reserve(1 + (rare && !rare->breaks.empty()) + facts.formatting.has_value() +
                       boundary.marked + (rare && !rare->footnote_marks.empty()) +
                       (rare && rare->property_changes.has_value()));
        if (rare && !rare->breaks.empty()) {
            crdt::Array breaks;
            breaks.reserve(rare->breaks.size());
            for (const RunBoundary::Break& b : rare->breaks) {
                crdt::ValueMap entry;
                entry.reserve(2);
                entry.emplace_hint(entry.end(), "offset",
                                   TDX_TRY(json_to_crdt_value(JsonValue(b.offset))));
                entry.emplace_hint(entry.end(), "type", crdt::Value(b.page ? "page" : "column"));
                breaks.push_back(crdt::Value(std::move(entry)));
            }
            record.emplace_hint(record.end(), "breaks", crdt::Value(std::move(breaks)));
        }
        if (facts.formatting) {
            if (!facts.boundary_formatting)
                facts.boundary_formatting =
                    TDX_TRY(json_to_crdt_value(json_to_attribute_value(*facts.formatting)));
            record.emplace_hint(record.end(), "formatting", *facts.boundary_formatting);
        }
        if (boundary.marked && rare && rare->marks_key) {
            record.emplace_hint(record.end(), "marksKey",
                                crdt::Value(crdt::SharedText(*rare->marks_key)));
        } else if (boundary.marked) {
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
        record.emplace_hint(record.end(), "text", crdt::Value(std::move(boundary.text)));
        list.push_back(crdt::Value(std::move(record)));
    }
    return crdt::Value(std::move(list));
}

AttributeMap record_with_run_boundaries(const EmbeddedRecord& embed) {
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
    auto [found, fresh] = facts_.try_emplace({formatting, base});
    if (!fresh) return found->second;
    found->second = std::make_shared<RunFormattingFacts>();
    RunFormattingFacts& facts = *found->second;
    if (formatting) {
        facts.formatting = docx_parse::TEXT_FORMATTING.to_value(*formatting);
        collect_fonts(*facts.formatting, *fonts_);
    }
    const RunMarks marks = formatting_marks(ptr(facts.formatting), base, styles);
    facts.attributes = run_mark_attributes(marks);
    facts.marks_key = marks_key(marks);
    return found->second;
}

namespace {

// The run's property changes as its JSON form holds them, in attribute form.
JsonValue property_changes_value(const model::Run& run) {
    platform::json::Array changes;
    changes.reserve(run.propertyChanges->size());
    for (const model::RunPropertyChange& change : *run.propertyChanges)
        changes.push_back(model::RUN_PROPERTY_CHANGE.to_value(change));
    return json_to_attribute_value(JsonValue(std::move(changes)));
}

// The items of a link's record (structured_link_fields or record_field_facts
// gave the texts of its fields, taken from `next_field`): those of its runs,
// fields and equations, each carrying the marks given and the link's after
// its own.
SeedItems record_link_items(const model::Hyperlink& link, std::span<const KeptField> fields,
                            std::size_t& next_field, const JsonValue* base,
                            const RecordRunSeeder& seed_run, const RunMarks& inherited) {
    SeedItems items;
    RunMarks around = inherited;
    around.push_back(link_mark(link));
    auto place_field = [&](FieldRecord seeded) {
        seeded.marks.insert(seeded.marks.end(), around.begin(), around.end());
        items.push_back(
            embed_item("field", std::move(seeded.record), std::move(seeded.marks), std::nullopt));
    };
    for (const model::InlineNode& child : link_item_nodes(link)) {
        if (const auto* run = std::get_if<model::Run>(&child.value)) {
            for (SeedItem& item : seed_run(*run, around).items) items.push_back(std::move(item));
        } else if (const auto* simple =
                       platform::get_if_unboxed<model::SimpleField>(&child.value)) {
            place_field(record_field(*simple, fields[next_field++], base));
        } else if (const auto* complex =
                       platform::get_if_unboxed<model::ComplexField>(&child.value)) {
            place_field(record_field(*complex, fields[next_field++], base));
        } else if (const auto* math = platform::get_if_unboxed<model::MathEquation>(&child.value)) {
            items.push_back(embed_item("math", math_payload(*math), around, std::nullopt));
        }
    }
    return items;
}

// A field's item (after the items of the links and fields it shows apart,
// whose texts `inner` holds), the breaks of its runs, each at its first
// item, and the marks of the drawing markup its result runs keep whole,
// after its items.
void place_record_field(const model::ParagraphContent& element, std::size_t index,
                        const KeptField& kept, std::span<const KeptField> inner,
                        const JsonValue* base, const RecordRunSeeder& seed_run,
                        InlineSeedResult& result) {
    const std::size_t start = result.items.size();
    const auto* simple = platform::get_if_unboxed<model::SimpleField>(&element.value);
    const auto* complex = platform::get_if_unboxed<model::ComplexField>(&element.value);
    if (complex && shows_items_apart(*complex)) {
        platform::json::Array children;
        std::size_t next_field = 0;
        visit_projected(*complex, [&](std::int64_t number, const model::InlineNode& node) {
            SeedItems made;
            if (const auto* field = platform::get_if_unboxed<model::SimpleField>(&node.value)) {
                FieldRecord seeded = record_field(*field, inner[next_field++], base);
                made.push_back(embed_item("field", std::move(seeded.record),
                                          std::move(seeded.marks), std::nullopt));
            } else {
                made = record_link_items(platform::get_unboxed<model::Hyperlink>(node.value), inner,
                                         next_field, base, seed_run, {});
            }
            add_projected_items(number, std::move(made), index, children, result.items);
        });
        // Its record shows the runs of its structured result.
        std::vector<const model::Run*> shown;
        if (complex->structuredResult && complex->structuredResult->inline_)
            for (const model::InlineNode& node : *complex->structuredResult->inline_)
                if (const auto* run = std::get_if<model::Run>(&node.value)) shown.push_back(run);
        result.items.push_back(projected_field_item(record_field(*complex, kept, shown, base),
                                                    kept.text, std::move(children), index));
    } else {
        FieldRecord seeded = simple ? record_field(*simple, kept, base)
                                    : record_field(*complex, kept, base);
        result.items.push_back(embed_item("field", std::move(seeded.record),
                                          std::move(seeded.marks), std::nullopt));
    }
    for (const model::Run& run : simple ? simple->content : complex->fieldResult)
        for (const model::RunContent& content : run.content)
            if (const auto* opaque = std::get_if<model::OpaqueDrawing>(&content))
                result.element_marks.push_back(
                    ElementMark{drawing_mark_name(*opaque), result.items.size(), false});
    visit_field_runs(element, [&](const model::Run& run) {
        if (std::ranges::none_of(run.content, [](const model::RunContent& content) {
                return record_break_kind(content).has_value();
            }))
            return;
        // Counted as the run's items before it, as if the run stood alone.
        const RunMarks no_marks;
        const SharedAttributes no_attributes(run_mark_attributes(no_marks));
        const RecordRun seeded_run = seed_record_run(run, RunMarking(no_attributes, no_marks));
        for (std::size_t k = 0; k < run.content.size(); ++k)
            if (const auto kind = record_break_kind(run.content[k]))
                result.break_records.push_back(BreakRecord{std::nullopt, std::nullopt,
                                                           start + (k ? seeded_run.ends[k - 1] : 0),
                                                           *kind, BreakPlace::Field});
    });
}

// The flags and property changes of a link's or a tracked change's runs;
// the runs of a link inside a tracked change give their property changes
// but no flags.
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

// Drawing markup kept whole marks where its run stands: every such element
// of the run after the items made before the first.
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

// A link of structured children seeded from its record (structured_link_fields
// gave `fields`): the items of its structured list, each carrying the link's
// mark after its own and the comment given, the breaks of its plain
// children's runs, and the marks of the markup its structured list keeps,
// after its items.
void place_structured_link(const model::Hyperlink& link, std::span<const KeptField> fields,
                           const std::optional<std::string>& comment_id, const JsonValue* base,
                           const RecordRunSeeder& seed_run, InlineSeedResult& result) {
    const std::size_t start = result.items.size();
    std::size_t next_field = 0;
    for (SeedItem& item : record_link_items(link, fields, next_field, base, seed_run, {})) {
        item.comment_id = comment_id;
        result.items.push_back(std::move(item));
    }
    // The plain children's runs are seeded for their fonts, and give the
    // breaks, each counted after the items of the runs before it.
    std::uint64_t offset = 0;
    for (const model::InlineNode& child : link.children) {
        const auto* run = std::get_if<model::Run>(&child.value);
        if (!run) continue;
        const SeededRun seeded = seed_run(*run, {});
        for (std::size_t k = 0; k < run->content.size(); ++k)
            if (const auto kind = record_break_kind(run->content[k]))
                result.break_records.push_back(
                    BreakRecord{std::nullopt, std::nullopt,
                                start + offset + (k ? seeded.ends[k - 1] : 0), *kind,
                                BreakPlace::ParagraphContent});
        offset += seeded.items.size();
    }
    std::vector<std::string> names;
    append_node_names(*link.structuredChildren, names);
    for (std::string& name : names)
        result.element_marks.push_back(ElementMark{std::move(name), result.items.size(), false});
}

}  // namespace

void record_content_flags(const model::Paragraph& paragraph, ContentFlags& flags,
                          std::vector<JsonValue>& element_values,
                          std::vector<JsonValue>& run_changes, std::vector<KeptField>& fields) {
    for (std::size_t index = 0; index < paragraph.content.size(); ++index) {
        const model::ParagraphContent& element = paragraph.content[index];
        if (platform::holds_unboxed<model::MathEquation>(element.value)) {
            flags.push_back(ContentFlag::Visible);
            continue;
        }
        if (auto facts = record_field_facts(element, index)) {
            std::ranges::move(*facts, std::back_inserter(fields));
            visit_field_runs(element, [&](const model::Run& run) { record_run_flags(run, flags); });
            continue;
        }
        if (auto inner = element_record_fields(element, index)) {
            KeptField marker;
            marker.index = index;
            marker.in_element = true;
            fields.push_back(std::move(marker));
            for (KeptField& field : *inner) {
                field.in_element = true;
                fields.push_back(std::move(field));
            }
            if (const auto* control = platform::get_if_unboxed<model::InlineSdt>(&element.value)) {
                record_control_flags(*control, flags);
            } else {
                // A link's flags are those of its plain children's runs, a
                // tracked change's those of its own runs.
                const auto* link = platform::get_if_unboxed<model::Hyperlink>(&element.value);
                for (const model::InlineNode& child :
                     link ? link->children
                          : platform::get_unboxed<model::TrackedInline>(element.value).content)
                    if (const auto* run = std::get_if<model::Run>(&child.value))
                        record_run_flags(*run, flags);
            }
            visit_record_element_runs(element, [&](const model::Run& run) {
                if (run.propertyChanges) run_changes.push_back(property_changes_value(run));
            });
            continue;
        }
        std::optional<std::vector<KeptField>> texts;
        if (!is_self_contained(element) && !is_json_link(element))
            texts = drawing_texts(element, index);
        if (!texts) {
            element_values.push_back(model::PARAGRAPH_CONTENT.to_value(element));
            element_flags(element_values.back(), flags);
            continue;
        }
        std::ranges::move(*texts, std::back_inserter(fields));
        if (const auto* run = std::get_if<model::Run>(&element.value)) {
            record_run_flags(*run, flags);
            if (run->propertyChanges) run_changes.push_back(property_changes_value(*run));
        } else if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&element.value)) {
            record_runs_flags(link->children, flags, run_changes);
        } else if (const model::TrackedInline* change = record_tracked_change(element)) {
            record_runs_flags(change->content, flags, run_changes);
        }
    }
}

InlineSeedResult seed_record_inline_content(const model::Paragraph& paragraph,
                                            const ContentFlags& flags,
                                            std::span<const JsonValue> element_values,
                                            std::span<const JsonValue> run_changes,
                                            std::span<const KeptField> fields,
                                            const StyleContext& styles, RunFormattingCache& cache) {
    InlineSeedResult result;
    const JsonValue* base = nullptr;
    if (styles.has_styles)
        base = ptr(styles
                       .resolved(paragraph.formatting ? optional_view(paragraph.formatting->styleId)
                                                      : std::nullopt)
                       .run);

    std::vector<std::uint32_t> item_counts;
    item_counts.reserve(paragraph.content.size());
    std::vector<RunBoundary>& boundaries = result.run_boundaries;
    bool keeps_boundaries = true;
    boundaries.reserve(paragraph.content.size());
    // The comment ranges open and, once an element seeded from its JSON form
    // has kept them, the run boundaries in their JSON form.
    InlineWalkState state;
    state.boundaries.reset();
    std::vector<std::string>& open_comments = state.open_comments;
    // A run boundary in the form the list is kept in.
    auto keep_boundary = [&](RunBoundary boundary) {
        if (state.boundaries)
            state.boundaries->push_back(run_boundary_json(boundary));
        else
            boundaries.push_back(std::move(boundary));
    };
    // The run's items after those already made, with its page and column
    // breaks placed among them (in the tracked change given) unless it
    // stands in a link inside a tracked change, whose breaks are not placed.
    auto place_run = [&](const model::Run& run, RecordRun seeded,
                         const std::optional<TrackedInlineInfo>& revision = std::nullopt,
                         bool in_link = false, bool with_breaks = true) {
        const std::size_t start = result.items.size();
        std::size_t before = 0;
        for (std::size_t k = 0; with_breaks && k < run.content.size(); ++k) {
            if (const auto kind = record_break_kind(run.content[k]))
                result.break_records.push_back(BreakRecord{std::nullopt, revision,
                                                           start + before, *kind,
                                                           BreakPlace::ParagraphContent});
            before = seeded.ends[k];
        }
        for (SeedItem& item : seeded.items) {
            // A run's items lie in the first comment range still open.
            if (!open_comments.empty() && (in_link || takes_comment(item)))
                item.comment_id = open_comments.front();
            result.items.push_back(std::move(item));
        }
    };
    std::size_t next_changes = 0;
    // A run of a link or a tracked change: it carries the marks of the
    // elements around it after its own, a tracked change's before a link's.
    auto place_marked_run = [&](const model::Run& run, const RunMarks& around,
                                const std::optional<TrackedInlineInfo>& revision, bool in_link,
                                bool with_breaks, DrawingTexts& drawings) {
        // Its property changes mark the paragraph; no run boundary holds
        // them.
        if (run.propertyChanges) ++next_changes;
        const std::shared_ptr<RunFormattingFacts>& facts =
            cache.facts(run.formatting ? &*run.formatting : nullptr, base, styles.styles_by_id);
        RunMarks marks = formatting_marks(ptr(facts->formatting), base, styles.styles_by_id);
        marks.insert(marks.end(), around.begin(), around.end());
        const SharedAttributes attributes(run_mark_attributes(marks));
        place_run(run, seed_record_run(run, RunMarking(attributes, marks), drawings), revision,
                  in_link, with_breaks);
    };
    auto place_marked_runs = [&](std::span<const model::InlineNode> children,
                                 const RunMarks& around,
                                 const std::optional<TrackedInlineInfo>& revision, bool in_link,
                                 DrawingTexts& drawings) {
        for (const model::InlineNode& child : children) {
            const auto* link = platform::get_if_unboxed<model::Hyperlink>(&child.value);
            if (!link) {
                place_marked_run(std::get<model::Run>(child.value), around, revision, in_link,
                                 true, drawings);
                continue;
            }
            RunMarks inner = around;
            inner.push_back(link_mark(*link));
            for (const model::InlineNode& link_child : link->children)
                place_marked_run(std::get<model::Run>(link_child.value), inner, revision, true,
                                 false, drawings);
        }
    };
    // A run of an inline control seeded from its record, as the paragraph's
    // runs are.
    const RecordRunSeeder seed_control_run = [&](const model::Run& run, const RunMarks& around) {
        const std::shared_ptr<RunFormattingFacts>& facts =
            cache.facts(run.formatting ? &*run.formatting : nullptr, base, styles.styles_by_id);
        RecordRun seeded;
        if (around.empty()) {
            seeded = seed_record_run(run, RunMarking(*facts, base, styles.styles_by_id));
        } else {
            RunMarks marks = formatting_marks(ptr(facts->formatting), base, styles.styles_by_id);
            marks.insert(marks.end(), around.begin(), around.end());
            const SharedAttributes attributes(run_mark_attributes(marks));
            seeded = seed_record_run(run, RunMarking(attributes, marks));
        }
        return SeededRun{std::move(seeded.items), std::move(seeded.ends)};
    };
    // A tracked change holding more than runs and links of runs
    // (tracked_change_fields gave `inner`): its runs carry its mark after
    // their own, and its links' items its mark and theirs; its other
    // elements make no items.
    auto place_tracked_change = [&](const model::TrackedInline& change,
                                    std::span<const KeptField> inner) {
        const RunMarks around{tracked_change_mark(change)};
        const std::optional<TrackedInlineInfo> revision = tracked_inline_info(change);
        std::size_t next_inner = 0;
        for (const model::InlineNode& child : change.content) {
            if (const auto* run = std::get_if<model::Run>(&child.value)) {
                SeededRun seeded = seed_control_run(*run, around);
                place_run(*run, RecordRun{std::move(seeded.items), std::move(seeded.ends)},
                          revision);
            } else if (const auto* link =
                           platform::get_if_unboxed<model::Hyperlink>(&child.value)) {
                if (!link->structuredChildren) {
                    RunMarks marks = around;
                    marks.push_back(link_mark(*link));
                    for (const model::InlineNode& link_child : link->children) {
                        const auto& link_run = std::get<model::Run>(link_child.value);
                        SeededRun seeded = seed_control_run(link_run, marks);
                        place_run(link_run,
                                  RecordRun{std::move(seeded.items), std::move(seeded.ends)},
                                  revision, true, false);
                    }
                    continue;
                }
                for (SeedItem& item : record_link_items(*link, inner, next_inner, base,
                                                        seed_control_run, around)) {
                    if (!open_comments.empty()) item.comment_id = open_comments.front();
                    result.items.push_back(std::move(item));
                }
                // Its plain runs give their fonts only.
                for (const model::InlineNode& link_child : link->children)
                    if (const auto* link_run = std::get_if<model::Run>(&link_child.value))
                        (void)seed_control_run(*link_run, {});
            } else if (platform::holds_unboxed<model::SimpleField>(child.value) ||
                       platform::holds_unboxed<model::ComplexField>(child.value)) {
                ++next_inner;
            } else if (const auto* control =
                           platform::get_if_unboxed<model::InlineSdt>(&child.value)) {
                // Seeded only for the fonts its runs and properties name.
                next_inner += record_inline_control(*control, inner.subspan(next_inner), base,
                                                    seed_control_run, cache.fonts())
                                  .fields_used;
            }
        }
        std::vector<std::string> names;
        append_node_names(change.content, names);
        for (std::string& name : names)
            result.element_marks.push_back(
                ElementMark{std::move(name), result.items.size(), false});
    };
    std::size_t next_value = 0;
    std::size_t next_field = 0;
    // The bookmarks by content index, for the paragraph mark's list; they
    // make no items and leave the run boundaries in place.
    std::vector<PlacedBookmark> bookmarks;
    for (std::size_t index = 0; index < paragraph.content.size(); ++index) {
        const model::ParagraphContent& element = paragraph.content[index];
        const std::size_t start = result.items.size();
        if (is_bookmark(element)) {
            bookmarks.push_back(PlacedBookmark{index, nullptr, &element});
            item_counts.push_back(0);
            continue;
        }
        if (const auto* raw = std::get_if<model::RawInlineXml>(&element.value)) {
            // Kept markup makes no items and leaves the run boundaries in
            // place; its element name marks where it stood.
            result.element_marks.push_back(ElementMark{raw_element_name(raw->xml), start, false});
            item_counts.push_back(0);
            continue;
        }
        if (is_move_range_edge(element)) {
            // A move range's start or end makes no items but ends the run
            // boundaries.
            keeps_boundaries = false;
            item_counts.push_back(0);
            continue;
        }
        if (const auto* edge = std::get_if<model::CommentRange>(&element.value)) {
            // Comment ranges make no items and leave the run boundaries in
            // place; the ID is the text its JSON form gives.
            const JsonValue value = model::PARAGRAPH_CONTENT.to_value(element);
            if (const JsonValue* id = member(value, "id")) {
                std::string text = json_scalar_to_attribute_text(*id);
                if (edge->type == model::CommentRangeKind::End)
                    std::erase(open_comments, text);
                else if (std::ranges::find(open_comments, text) == open_comments.end())
                    open_comments.push_back(std::move(text));
            }
            item_counts.push_back(0);
            continue;
        }
        // The texts of the shapes and charts in its runs; none when they
        // did not read back, and it is written as JSON.
        std::size_t texts_end = next_field;
        while (texts_end < fields.size() && fields[texts_end].index == index &&
               fields[texts_end].in_run)
            ++texts_end;
        DrawingTexts drawings{fields.subspan(next_field, texts_end - next_field)};
        next_field = texts_end;
        const bool as_json = !is_self_contained(element) && drawings.texts.empty() &&
                             holds_kept_drawings(element);
        if (next_field < fields.size() && fields[next_field].index == index &&
            fields[next_field].in_element) {
            // No run boundaries are kept past it.
            keeps_boundaries = false;
            std::size_t fields_end = next_field + 1;
            while (fields_end < fields.size() && fields[fields_end].index == index &&
                   fields[fields_end].in_element)
                ++fields_end;
            const std::span<const KeptField> inner =
                fields.subspan(next_field + 1, fields_end - next_field - 1);
            next_field = fields_end;
            visit_record_element_runs(element, [&](const model::Run& run) {
                if (run.propertyChanges) ++next_changes;
            });
            if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&element.value)) {
                const std::optional<std::string> comment_id =
                    open_comments.empty() ? std::nullopt : std::optional(open_comments.front());
                place_structured_link(*link, inner, comment_id, base, seed_control_run, result);
                item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
                continue;
            }
            if (const auto* change =
                    platform::get_if_unboxed<model::TrackedInline>(&element.value)) {
                place_tracked_change(*change, inner);
                item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
                continue;
            }
            // One item, its breaks and the marks of the markup it keeps.
            RecordInlineControl seeded =
                record_inline_control(platform::get_unboxed<model::InlineSdt>(element.value), inner,
                                      base, seed_control_run, cache.fonts());
            result.items.push_back(
                embed_item("sdt", std::move(seeded.control.record), {}, std::nullopt));
            for (BreakRecord& record : seeded.breaks) {
                record.position += start;
                result.break_records.push_back(std::move(record));
            }
            for (std::string& name : seeded.names)
                result.element_marks.push_back(ElementMark{std::move(name), start, true});
            item_counts.push_back(1);
            continue;
        }
        if (is_json_link(element) || as_json) {
            // The walk keeps what boundaries it may in their JSON form.
            if (!keeps_boundaries) {
                state.boundaries.reset();
            } else if (!state.boundaries) {
                state.boundaries.emplace();
                for (const RunBoundary& boundary : boundaries)
                    state.boundaries->push_back(run_boundary_json(boundary));
                boundaries.clear();
            }
            seed_inline_element(element_values[next_value++], index, base, styles, state, result);
            keeps_boundaries = state.boundaries.has_value();
            item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
            continue;
        }
        if (const model::TrackedInline* change = record_tracked_change(element)) {
            // Its runs carry its mark after their own; no run boundaries
            // are kept past it.
            keeps_boundaries = false;
            const std::optional<TrackedInlineInfo> revision = tracked_inline_info(*change);
            place_marked_runs(change->content, RunMarks{tracked_change_mark(*change)}, revision,
                              false, drawings);
            place_drawing_marks_after(element, result);
            item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
            continue;
        }
        if (const auto* math = platform::get_if_unboxed<model::MathEquation>(&element.value)) {
            // One item; no run boundaries are kept past it.
            keeps_boundaries = false;
            result.items.push_back(embed_item("math", math_payload(*math), {}, std::nullopt));
            item_counts.push_back(1);
            continue;
        }
        if (next_field < fields.size() && fields[next_field].index == index &&
            !fields[next_field].in_run) {
            // Its items; no run boundaries are kept past it.
            keeps_boundaries = false;
            const KeptField& kept = fields[next_field++];
            std::size_t inner_end = next_field;
            while (inner_end < fields.size() && fields[inner_end].index == index &&
                   fields[inner_end].in_element)
                ++inner_end;
            place_record_field(element, index, kept,
                               fields.subspan(next_field, inner_end - next_field), base,
                               seed_control_run, result);
            next_field = inner_end;
            item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
            continue;
        }
        if (is_self_contained(element)) {
            keeps_boundaries = false;
            const std::optional<std::string> comment_id =
                open_comments.empty() ? std::nullopt : std::optional(open_comments.front());
            seed_self_contained_element(element_values[next_value++], index, base, styles,
                                        comment_id, result);
            item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
            continue;
        }
        if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&element.value)) {
            // A link's runs carry its mark besides their own; no run
            // boundaries are kept past it.
            keeps_boundaries = false;
            place_marked_runs(link->children, RunMarks{link_mark(*link)}, std::nullopt, true,
                              drawings);
            place_drawing_marks_after(element, result);
            item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
            continue;
        }
        const model::Run& run = std::get<model::Run>(element.value);
        const std::shared_ptr<RunFormattingFacts>& facts =
            cache.facts(run.formatting ? &*run.formatting : nullptr, base, styles.styles_by_id);
        RecordRun seeded =
            seed_record_run(run, RunMarking(*facts, base, styles.styles_by_id), drawings);
        const JsonValue* changes = run.propertyChanges ? &run_changes[next_changes++] : nullptr;
        if (keeps_boundaries) {
            if (auto boundary = record_run_boundary(run, seeded, facts, changes))
                keep_boundary(std::move(*boundary));
            else
                keeps_boundaries = false;
        }
        place_drawing_marks(run, seeded.ends, start, result);
        place_run(run, std::move(seeded));
        item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
    }
    if (!keeps_boundaries) {
        std::vector<RunBoundary>().swap(boundaries);
        state.boundaries.reset();
    }
    result.paragraph_attributes =
        paragraph_keys(paragraph, styles, result.items, item_counts, std::move(state.boundaries),
                       flags, bookmarks)
            .take_mark_record();
    return result;
}

}  // namespace docx_edit::seed
