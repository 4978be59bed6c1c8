/*
 * Builds the embedded record for an inline content control, together with the paths of the page
 * and column breaks inside it, from either its JSON form or its parsed record. Content is seeded
 * into items and folded into a compact "content" list of text, tab and embed entries. A running
 * UTF-16 offset gives each break a path: the offsets of enclosing controls, outermost first,
 * ending at its position in the innermost one. The record walk consumes KeptField entries in
 * document order, so the list record_control_fields builds from the same control must be passed
 * in. Other helpers gather fonts and drawing or raw element names.
 */
#include "docx_edit/seed/control_records.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "docx_edit/seed/block_seeding.hpp"
#include "docx_edit/seed/break_positions.hpp"
#include "docx_edit/seed/content_tests.hpp"
#include "docx_edit/seed/declaration_order.hpp"
#include "docx_edit/seed/field_records.hpp"
#include "docx_edit/seed/run_seeding.hpp"
#include "docx_edit/seed/seed_numbers.hpp"
#include "docx_edit/seed/story_writes.hpp"
#include "docx_edit/seed/tracked_changes.hpp"
#include "docx_parse/model_json/sdt_properties_json.hpp"
#include "platform/core/saturating.hpp"

namespace docx_edit::seed {

namespace {

// Property keys copied into the control record. Each one is always present, and is null when the
// properties lack it.
constexpr std::string_view COPIED_KEYS[] = {"sdtType",
                                            "id",
                                            "alias",
                                            "tag",
                                            "lock",
                                            "placeholder",
                                            "dateFormat",
                                            "checked",
                                            "multiLine",
                                            "rawPropertiesXml",
                                            "rawEndPropertiesXml"};

// The properties' field under each copied key, then under "listItems" and
// "dataBinding", found once.
const auto& property_fields() {
    // Looked up once from the SdtProperties shape. Slots 0..n-1 follow COPIED_KEYS, then come
    // listItems and dataBinding.
    static const auto fields = [] {
        std::array<const platform::json::FieldDesc*, std::size(COPIED_KEYS) + 2> found{};
        const platform::json::RecordShape shape = docx_parse::SDT_PROPERTIES.shape();
        for (std::size_t k = 0; k < std::size(COPIED_KEYS); ++k)
            found[k] = platform::json::field_of(shape, COPIED_KEYS[k]);
        found[std::size(COPIED_KEYS)] = platform::json::field_of(shape, "listItems");
        found[std::size(COPIED_KEYS) + 1] = platform::json::field_of(shape, "dataBinding");
        return found;
    }();
    return fields;
}

}  // namespace

// Each copied key gets a value, null when the field yields none, so this record has the same keys
// as the JSON overload's.
AttributeMap control_properties_record(const docx_parse::SdtProperties& properties) {
    JsonObject record;
    const auto& fields = property_fields();
    for (std::size_t k = 0; k < std::size(COPIED_KEYS); ++k) {
        std::optional<JsonValue> value = platform::json::field_to_value(*fields[k], &properties);
        record.insert_or_assign(std::string(COPIED_KEYS[k]),
                                value ? std::move(*value) : JsonValue());
    }
    // A missing showingPlaceholder becomes false rather than null.
    record.insert_or_assign("showingPlaceholder",
                            JsonValue(properties.showingPlaceholder.value_or(false)));
    // Kept as text where their JSON form holds them.
    const bool lists =
        platform::json::field_to_value(*fields[std::size(COPIED_KEYS)], &properties).has_value();
    record.insert_or_assign(
        "listItems",
        lists ? JsonValue(declaration_order_text(*properties.listItems)) : JsonValue());
    const bool binds =
        platform::json::field_to_value(*fields[std::size(COPIED_KEYS) + 1], &properties)
            .has_value();
    record.insert_or_assign(
        "dataBinding",
        binds ? JsonValue(declaration_order_text(*properties.dataBinding)) : JsonValue());
    return attribute_value_of(JsonValue(std::move(record)));
}

void collect_control_fonts(const docx_parse::SdtProperties& properties,
                           std::set<std::string>& fonts) {
    if (properties.runProperties && properties.runProperties->fontFamily)
        collect_fonts_of(*properties.runProperties->fontFamily, fonts);
}

// The JSON counterpart of the overload above, producing the same keys. A properties value that is
// not a filled object is treated as absent, so every copied key is null and showingPlaceholder is
// false.
AttributeMap control_properties_record(const JsonValue* properties) {
    const JsonValue* source = is_filled_object(properties) ? properties : nullptr;
    JsonObject record;
    for (std::string_view key : COPIED_KEYS)
        record.insert_or_assign(std::string(key), copy_or_null(member(source, key)));
    const JsonValue* showing = member(source, "showingPlaceholder");
    // Only a boolean true counts; any other value gives false.
    record.insert_or_assign("showingPlaceholder",
                            JsonValue(showing && showing->is_bool() && showing->as_bool()));
    // The kind tells declaration_order_text which record's member order to follow, and an absent
    // member is written as null.
    for (const auto& [key, kind] : {std::pair{"listItems", KeptRecord::ListItems},
                                    std::pair{"dataBinding", KeptRecord::DataBinding}}) {
        const JsonValue* value = member(source, key);
        record.insert_or_assign(
            std::string(key),
            value ? JsonValue(declaration_order_text(*value, kind)) : JsonValue());
    }
    return attribute_value_of(JsonValue(std::move(record)));
}

// Appends one seeded item. An embed becomes an attrs/kind/payload entry, and a lone tab becomes a
// tab entry. Text merges into the previous entry when that entry is text with equal attrs.
// Example: "ab" then "c" with the same marks give one entry "abc", while a tab between them keeps
// three entries.
void push_content_entry(platform::json::Array& entries, SeedItem item) {
    JsonValue attrs(std::move(item.attributes));
    JsonObject entry;
    if (EmbeddedRecord* embed = item.embed()) {
        entry.append_sorted("attrs", std::move(attrs));
        entry.append_sorted("kind", JsonValue(embed->kind));
        entry.append_sorted("payload", JsonValue(std::move(embed->record)));
        entries.push_back(JsonValue(std::move(entry)));
        return;
    }
    // Items without an embed are read as text.
    std::string& text = std::get<std::string>(item.content);
    if (text == "\t") {
        entry.append_sorted("attrs", std::move(attrs));
        entry.append_sorted("kind", JsonValue("tab"));
        entries.push_back(JsonValue(std::move(entry)));
        return;
    }
    if (!entries.empty()) {
        JsonValue& last = entries[entries.size() - 1];
        const JsonValue* last_attrs = member(last, "attrs");
        if (text_member(&last, "kind") == "text" && last_attrs && *last_attrs == attrs) {
            std::string joined(text_member(&last, "text").value_or(""));
            joined += text;
            last.as_object().insert_or_assign("text", JsonValue(std::move(joined)));
            return;
        }
    }
    entry.append_sorted("attrs", std::move(attrs));
    entry.append_sorted("kind", JsonValue("text"));
    entry.append_sorted("text", JsonValue(std::move(text)));
    entries.push_back(JsonValue(std::move(entry)));
}

namespace {

// Counts the page and column breaks in one element by running the flag walk over a one-element
// array.
std::size_t break_flags(const JsonValue& element) {
    ContentFlags flags;
    platform::json::Array one;
    one.push_back(element);
    content_flags(JsonValue(std::move(one)), flags);
    return static_cast<std::size_t>(
        std::ranges::count_if(flags, [](ContentFlag f) { return f != ContentFlag::Visible; }));
}

// Sums the item lengths in [from, to), saturating at 32 bits.
std::uint32_t items_length(const SeedItems& items, std::size_t from, std::size_t to) {
    std::uint64_t length = 0;
    for (std::size_t i = from; i < to; ++i) length += items[i].length;
    return platform::saturate_cast<std::uint32_t>(length);
}

// The break paths of a run whose items start at `offset`.
void run_break_paths(const JsonValue& run, const SeedItems& items, std::size_t first_item,
                     const std::vector<std::size_t>& ends, std::uint32_t offset,
                     ControlBreakPaths& out) {
    // ends[k] counts the items up to and including content k, so a break at k stands after
    // ends[k-1] items. Its path is `offset` plus the lengths of those items. Example: offset 10,
    // ends {1,1}, a first item of length 3 and a break at k=1 give path {13}.
    const auto content = array_items(member(run, "content"));
    std::size_t previous = 0;
    for (std::size_t k = 0; k < content.size() && k < ends.size(); ++k) {
        if (break_kind(content[k]))
            out.paths.push_back({offset + items_length(items, first_item, first_item + previous)});
        previous = ends[k];
    }
}

}  // namespace

// Walks the control's JSON content, emitting entries and filling out.breaks: `count` is the number
// of breaks found and `paths` those that could be placed. Where exact placement is not measured (a
// hyperlink not seeded from its children, a field, an equation, a tracked change), each break in
// the element is put at the element's starting offset.
InlineControl inline_control(const JsonValue& control, const JsonValue* base,
                             const StylesById& styles) {
    InlineControl out;
    platform::json::Array entries;
    std::uint32_t offset = 0;  // UTF-16 units of the entries so far
    auto push_all = [&](SeedItems items) {
        for (SeedItem& item : items) {
            offset = platform::saturating_add<std::uint32_t>(offset, item.length);
            push_content_entry(entries, std::move(item));
        }
    };
    // Adds n paths, all at the current offset.
    auto repeat_path = [&](std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) out.breaks.paths.push_back({offset});
    };
    for (const JsonValue& element : array_items(member(control, "content"))) {
        const auto type = text_member(&element, "type");
        if (!type) continue;
        // Nested controls are counted by their own walk below rather than by break_flags, so their
        // breaks are not counted twice.
        const std::size_t n = *type == "inlineSdt" ? 0 : break_flags(element);
        out.breaks.count += n;
        if (*type == "run") {
            SeededRun run = seed_run_elements(element, base, styles, std::nullopt, {});
            run_break_paths(element, run.items, 0, run.ends, offset, out.breaks);
            push_all(std::move(run.items));
        } else if (*type == "hyperlink") {
            SeededHyperlink link = seed_hyperlink(element, base, styles, {});
            // from_children means the link's items came from its child runs in order, so each
            // child's breaks can be placed from that child's first item and ends.
            if (link.from_children) {
                for (const auto& child : link.runs)
                    run_break_paths(array_items(member(element, "children"))[child.child],
                                    link.items, child.first_item, child.ends,
                                    offset + items_length(link.items, 0, child.first_item),
                                    out.breaks);
            } else {
                repeat_path(n);
            }
            push_all(std::move(link.items));
        } else if (*type == "inlineSdt") {
            InlineControl inner = inline_control(element, base, styles);
            // Inner paths are used only when every inner break got one, and each is prefixed with
            // this control's offset for the nested embed. Otherwise all inner breaks are put at
            // that offset.
            if (inner.breaks.paths.size() == inner.breaks.count) {
                for (auto& path : inner.breaks.paths) {
                    path.insert(path.begin(), offset);
                    out.breaks.paths.push_back(std::move(path));
                }
            } else {
                repeat_path(inner.breaks.count);
            }
            out.breaks.count += inner.breaks.count;
            push_all({});
            push_content_entry(entries,
                               embed_item("sdt", std::move(inner.record), {}, std::nullopt));
            // An embed counts as one UTF-16 unit in the offset.
            offset = platform::saturating_add<std::uint32_t>(offset, 1);
        } else if (*type == "simpleField" || *type == "complexField") {
            repeat_path(n);
            push_all({});
            // A field becomes a single embed entry whatever runs it holds, and its breaks were put
            // at the field's offset above.
            push_content_entry(entries, field_item(element, base));
            offset = platform::saturating_add<std::uint32_t>(offset, 1);
        } else if (*type == "mathEquation") {
            repeat_path(n);
            push_content_entry(entries,
                               embed_item("math", math_payload(element), {}, std::nullopt));
            offset = platform::saturating_add<std::uint32_t>(offset, 1);
        } else if (tracked_inline_kind(element)) {
            repeat_path(n);
        }
    }
    // Used as the properties value when the control has none, so propertiesJson is then the text
    // of null.
    static const JsonValue null_value;
    const JsonValue* properties = member(control, "properties");
    out.record = control_properties_record(properties);
    // propertiesJson carries the full properties as declaration-order text, alongside the copied
    // keys.
    out.record.insert_or_assign(
        "propertiesJson", JsonValue(declaration_order_text(properties ? *properties : null_value,
                                                           KeptRecord::ControlProperties)));
    out.record.insert_or_assign("content", JsonValue(std::move(entries)));
    return out;
}

namespace {

namespace model = docx_parse;

// True when any of the run's content passes is_kept_drawing.
bool holds_kept_drawing(const model::Run& run) {
    return std::ranges::any_of(run.content, is_kept_drawing);
}

// Collects a KeptField, tagged with `index`, for each simple or complex field in content order,
// recursing into nested controls. It fails as a whole when a run or link child holds a kept
// drawing, a link has structured children or a non-run child, or a field cannot be kept.
bool add_control_fields(const model::InlineSdt& control, std::size_t index,
                        std::vector<KeptField>& fields) {
    for (const model::InlineNode& node : control.content) {
        if (const auto* run = std::get_if<model::Run>(&node.value)) {
            if (holds_kept_drawing(*run)) return false;
        } else if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&node.value)) {
            if (link->structuredChildren) return false;
            for (const model::InlineNode& child : link->children) {
                const auto* child_run = std::get_if<model::Run>(&child.value);
                if (!child_run || holds_kept_drawing(*child_run)) return false;
            }
        } else if (const auto* simple = platform::get_if_unboxed<model::SimpleField>(&node.value)) {
            auto kept = kept_field(*simple, index);
            if (!kept) return false;
            fields.push_back(std::move(*kept));
        } else if (const auto* complex =
                       platform::get_if_unboxed<model::ComplexField>(&node.value)) {
            auto kept = kept_field(*complex, index);
            if (!kept) return false;
            fields.push_back(std::move(*kept));
        } else if (const auto* inner = platform::get_if_unboxed<model::InlineSdt>(&node.value)) {
            if (!add_control_fields(*inner, index, fields)) return false;
        }
    }
    return true;
}

// Adds one name for each opaque drawing in the run.
void append_run_names(const model::Run& run, std::vector<std::string>& names) {
    for (const model::RunContent& content : run.content)
        if (const auto* opaque = std::get_if<model::OpaqueDrawing>(&content))
            names.push_back(drawing_mark_name(*opaque));
}

// True when the run holds a page or column break.
bool holds_breaks(const model::Run& run) {
    return std::ranges::any_of(run.content, [](const model::RunContent& content) {
        return record_break_kind(content).has_value();
    });
}

// The record-side counterpart of inline_control. It seeds a parsed control with the caller's run
// seeder, filling both the paths and the BreakRecords. It takes one entry of `fields_` for each
// simple or complex field, nested controls included, in the same order add_control_fields collects
// them.
class RecordControlWalk {
  public:
    RecordControlWalk(std::span<const KeptField> fields, const JsonValue* base,
                      const RecordRunSeeder& seed_run, std::set<std::string>& fonts)
        : fields_(fields), base_(base), seed_run_(seed_run), fonts_(fonts) {}

    // The control's record and paths; its breaks, counted from the
    // outermost control's item, go into `breaks`.
    InlineControl seed(const model::InlineSdt& control, std::vector<BreakRecord>& breaks);
    // The number of kept fields consumed so far.
    std::size_t fields_used() const { return next_field_; }

  private:
    // The breaks of a run seeded among `items` from `first_item`: each at
    // `offset` and the length of the run's items before it, and `before`
    // items and the run's before it from the control's item.
    static void run_breaks(const model::Run& run, const SeedItems& items, std::size_t first_item,
                           const std::vector<std::size_t>& ends, std::uint32_t offset,
                           std::uint64_t before, ControlBreakPaths& paths,
                           std::vector<BreakRecord>& breaks) {
        // Like run_break_paths, but it also records a BreakRecord whose offset is `before` plus
        // the run's items before the break, counted in items rather than UTF-16 units.
        std::size_t previous = 0;
        for (std::size_t k = 0; k < run.content.size() && k < ends.size(); ++k) {
            if (const auto kind = record_break_kind(run.content[k])) {
                paths.paths.push_back(
                    {offset + items_length(items, first_item, first_item + previous)});
                breaks.push_back(BreakRecord{std::nullopt, std::nullopt, before + previous, *kind,
                                             BreakPlace::ContentControl});
            }
            previous = ends[k];
        }
    }

    // A field's breaks all stand at the field's item, each at the items of
    // its run before it.
    void field_breaks(std::span<const model::Run> runs, std::uint32_t offset,
                      ControlBreakPaths& paths, std::vector<BreakRecord>& breaks) {
        // Runs with no page or column break are skipped without seeding. Each break's path is the
        // field's offset, since the field is one embed. Its record offset is only the items of its
        // own run before it.
        for (const model::Run& run : runs) {
            if (!holds_breaks(run)) continue;
            const SeededRun seeded = seed_run_(run, {});
            std::size_t previous = 0;
            for (std::size_t k = 0; k < run.content.size(); ++k) {
                if (const auto kind = record_break_kind(run.content[k])) {
                    paths.paths.push_back({offset});
                    breaks.push_back(BreakRecord{std::nullopt, std::nullopt, previous, *kind,
                                                 BreakPlace::Field});
                }
                previous = seeded.ends[k];
            }
        }
    }

    std::span<const KeptField> fields_;
    std::size_t next_field_ = 0;
    const JsonValue* base_;
    const RecordRunSeeder& seed_run_;
    std::set<std::string>& fonts_;
};

// The body walks the control once: offset is in UTF-16 units and prefixes nested paths, while the
// BreakRecords appended to `breaks` use item counts. For a plain run, records count from that
// run's own start, because `before` is 0.
InlineControl RecordControlWalk::seed(const model::InlineSdt& control,
                                      std::vector<BreakRecord>& breaks) {
    InlineControl out;
    platform::json::Array entries;
    std::uint32_t offset = 0;  // UTF-16 units of the entries so far
    auto push_all = [&](SeedItems items) {
        for (SeedItem& item : items) {
            offset = platform::saturating_add<std::uint32_t>(offset, item.length);
            push_content_entry(entries, std::move(item));
        }
    };
    auto push_one = [&](SeedItem item) {
        push_content_entry(entries, std::move(item));
        offset = platform::saturating_add<std::uint32_t>(offset, 1);
    };
    for (const model::InlineNode& node : control.content) {
        if (const auto* run = std::get_if<model::Run>(&node.value)) {
            SeededRun seeded = seed_run_(*run, {});
            run_breaks(*run, seeded.items, 0, seeded.ends, offset, 0, out.breaks, breaks);
            push_all(std::move(seeded.items));
        } else if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&node.value)) {
            // The link's child runs are seeded with its hyperlink mark, so their items carry it.
            const RunMarks around = {hyperlink_mark(
                link->href ? std::optional<std::string_view>(*link->href) : std::nullopt,
                link->anchor ? std::optional<std::string_view>(*link->anchor) : std::nullopt,
                link->tooltip ? JsonValue(*link->tooltip) : JsonValue(),
                link->rId ? JsonValue(*link->rId) : JsonValue())};
            SeedItems items;
            for (const model::InlineNode& child : link->children) {
                // std::get requires each child to be a run, which add_control_fields also requires
                // of any control it accepts.
                const model::Run& child_run = std::get<model::Run>(child.value);
                SeededRun seeded = seed_run_(child_run, around);
                const std::size_t first = items.size();
                for (SeedItem& item : seeded.items) items.push_back(std::move(item));
                // Break records are counted from `first`, the link's items before this child.
                // Paths use the control offset plus the lengths of those items.
                run_breaks(child_run, items, first, seeded.ends,
                           offset + items_length(items, 0, first), first, out.breaks, breaks);
            }
            push_all(std::move(items));
        } else if (const auto* inner = platform::get_if_unboxed<model::InlineSdt>(&node.value)) {
            // The nested walk appends its break records to the same list and shares next_field_,
            // so fields are consumed in document order.
            InlineControl nested = seed(*inner, breaks);
            for (auto& path : nested.breaks.paths) {
                path.insert(path.begin(), offset);
                out.breaks.paths.push_back(std::move(path));
            }
            push_one(embed_item("sdt", std::move(nested.record), {}, std::nullopt));
        } else if (const auto* simple = platform::get_if_unboxed<model::SimpleField>(&node.value)) {
            field_breaks(simple->content, offset, out.breaks, breaks);
            // Consumes the next kept field in order.
            FieldRecord seeded = record_field(*simple, fields_[next_field_++], base_);
            push_one(embed_item("field", std::move(seeded.record), std::move(seeded.marks),
                                std::nullopt));
        } else if (const auto* complex =
                       platform::get_if_unboxed<model::ComplexField>(&node.value)) {
            field_breaks(complex->fieldCode, offset, out.breaks, breaks);
            field_breaks(complex->fieldResult, offset, out.breaks, breaks);
            FieldRecord seeded = record_field(*complex, fields_[next_field_++], base_);
            push_one(embed_item("field", std::move(seeded.record), std::move(seeded.marks),
                                std::nullopt));
        } else if (const auto* math = platform::get_if_unboxed<model::MathEquation>(&node.value)) {
            push_one(embed_item("math", math_payload(*math), {}, std::nullopt));
        }
    }
    // Every break found here got a path, so the count is the number of paths.
    out.breaks.count = out.breaks.paths.size();
    // Requires control.properties to be set; it is dereferenced here and below.
    collect_control_fonts(*control.properties, fonts_);
    out.record = control_properties_record(*control.properties);
    out.record.insert_or_assign("propertiesJson",
                                JsonValue(declaration_order_text(*control.properties)));
    out.record.insert_or_assign("content", JsonValue(std::move(entries)));
    return out;
}

}  // namespace

// Collects drawing and raw element names through links (their structured children when present),
// nested controls and field runs. A complex field contributes only its result runs, not its code.
void append_node_names(std::span<const model::InlineNode> nodes, std::vector<std::string>& names) {
    for (const model::InlineNode& node : nodes) {
        if (const auto* run = std::get_if<model::Run>(&node.value)) {
            append_run_names(*run, names);
        } else if (const auto* raw = std::get_if<model::RawInlineXml>(&node.value)) {
            names.push_back(raw_element_name(raw->xml));
        } else if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&node.value)) {
            append_node_names(link->structuredChildren ? *link->structuredChildren : link->children,
                              names);
        } else if (const auto* inner = platform::get_if_unboxed<model::InlineSdt>(&node.value)) {
            append_node_names(inner->content, names);
        } else if (const auto* simple = platform::get_if_unboxed<model::SimpleField>(&node.value)) {
            for (const model::Run& field_run : simple->content) append_run_names(field_run, names);
        } else if (const auto* complex =
                       platform::get_if_unboxed<model::ComplexField>(&node.value)) {
            for (const model::Run& field_run : complex->fieldResult)
                append_run_names(field_run, names);
        }
    }
}

// Gives nothing unless every field in the control, nested ones included, can be kept. A partial
// list is discarded.
std::optional<std::vector<KeptField>> record_control_fields(const model::InlineSdt& control,
                                                            std::size_t index) {
    std::vector<KeptField> fields;
    if (!add_control_fields(control, index, fields)) return std::nullopt;
    return fields;
}

// Collects the control's own font and passes each plain run, or run child of a link, to run_fonts.
// Returns the number of simple and complex fields, nested ones included, without visiting their
// runs.
std::size_t collect_inline_control_fonts(const model::InlineSdt& control,
                                         const std::function<void(const model::Run&)>& run_fonts,
                                         std::set<std::string>& fonts) {
    collect_control_fonts(*control.properties, fonts);
    std::size_t fields = 0;
    for (const model::InlineNode& node : control.content) {
        if (const auto* run = std::get_if<model::Run>(&node.value)) {
            run_fonts(*run);
        } else if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&node.value)) {
            for (const model::InlineNode& child : link->children)
                if (const auto* child_run = std::get_if<model::Run>(&child.value))
                    run_fonts(*child_run);
        } else if (const auto* inner = platform::get_if_unboxed<model::InlineSdt>(&node.value)) {
            fields += collect_inline_control_fonts(*inner, run_fonts, fonts);
        } else if (platform::holds_unboxed<model::SimpleField>(node.value) ||
                   platform::holds_unboxed<model::ComplexField>(node.value)) {
            ++fields;
        }
    }
    return fields;
}

// Runs the record walk, attaches paths to the break records when the counts match, and reports the
// element names and how many kept fields were consumed.
RecordInlineControl record_inline_control(const model::InlineSdt& control,
                                          std::span<const KeptField> fields, const JsonValue* base,
                                          const RecordRunSeeder& seed_run,
                                          std::set<std::string>& fonts) {
    RecordInlineControl out;
    RecordControlWalk walk(fields, base, seed_run, fonts);
    out.control = walk.seed(control, out.breaks);
    // Each break found has its path, outermost first.
    if (out.control.breaks.paths.size() == out.breaks.size())
        for (std::size_t b = 0; b < out.breaks.size(); ++b)
            out.breaks[b].control_path = out.control.breaks.paths[b];
    append_node_names(control.content, out.names);
    out.fields_used = walk.fields_used();
    return out;
}

}  // namespace docx_edit::seed
