#pragma once
// Content controls as records of the editing document: the properties core
// shared by block ("blockSdt") and inline ("sdt") controls, and the inline
// control's content carried inside its record as content entries.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/json_access.hpp"
#include "docx_edit/seed/record_fields.hpp"
#include "docx_edit/seed/run_seeding.hpp"
#include "docx_edit/seed/seed_context.hpp"
#include "docx_edit/seed/seed_item.hpp"
#include "docx_edit/seed/style_context.hpp"

namespace docx_edit::seed {

// Fourteen properties of the control, copied (list items and data binding
// as their declaration-order JSON text), nulls dropped.
AttributeMap control_properties_record(const JsonValue* properties);
// The same from the control's record; the keys' values are those its table
// writes.
AttributeMap control_properties_record(const docx_parse::SdtProperties& properties);
// The font names the properties' JSON form shows (its run properties').
void collect_control_fonts(const docx_parse::SdtProperties& properties,
                           std::set<std::string>& fonts);

// Where the page and column breaks of an inline control's content stand:
// one path per break, the offset within the control's content (UTF-16
// units of its items) for each level of nested controls, outermost first.
// `count` is the number of breaks found; the paths hold for the breaks only
// when there are as many of them.
struct ControlBreakPaths {
    std::vector<std::vector<std::uint32_t>> paths;
    std::uint64_t count = 0;
};

struct InlineControl {
    AttributeMap record;
    ControlBreakPaths breaks;
};

// The "sdt" record of an inline control (its properties, "propertiesJson"
// and "content", the control's inline content as entries), with its break
// paths measured on the same items.
InlineControl inline_control(const JsonValue& control, const JsonValue* base,
                             const StylesById& styles);

inline AttributeMap inline_control_record(const JsonValue& control, const JsonValue* base,
                                          const StylesById& styles) {
    return inline_control(control, base, styles).record;
}

// An inline control is seeded from its record when it holds runs (but those
// holding shapes or charts with their records), links of such runs alone,
// fields whose text reads back, equations, bookmarks, kept markup and
// controls of the same: the texts and facts of its fields, in content
// order, each at `index`; none when it holds anything else (its JSON form is
// then seeded).
std::optional<std::vector<KeptField>> record_control_fields(const docx_parse::InlineSdt& control,
                                                            std::size_t index);

// Seeds a run of a control from its record: its items under its own marks
// with those given after them, and per content element the items up to it.
using RecordRunSeeder = std::function<SeededRun(const docx_parse::Run&, const RunMarks& around)>;

// What seeding an inline control's JSON form gives, from its record: the
// record and break paths, the break records (positions counted from the
// control's own item) and the names of the markup it keeps whole, which
// mark its item.
struct RecordInlineControl {
    InlineControl control;
    std::vector<BreakRecord> breaks;
    std::vector<std::string> names;
    std::size_t fields_used = 0;  // of those given, in its content and its inner controls'
};

// `fields` are what record_control_fields gave; the font names its
// properties give go into `fonts`.
RecordInlineControl record_inline_control(const docx_parse::InlineSdt& control,
                                          std::span<const KeptField> fields, const JsonValue* base,
                                          const RecordRunSeeder& seed_run,
                                          std::set<std::string>& fonts);

// The font names seeding the control's record would collect, without
// seeding it: its properties' and its inner controls' go into `fonts`, and
// its runs (its links' and its inner controls' too) are handed to
// `run_fonts`. Gives the number of fields it holds, as fields_used.
std::size_t collect_inline_control_fonts(
    const docx_parse::InlineSdt& control,
    const std::function<void(const docx_parse::Run&)>& run_fonts, std::set<std::string>& fonts);

// The names of the markup kept whole below the nodes, in content order (a
// link's from its structured list when it has one).
void append_node_names(std::span<const docx_parse::InlineNode> nodes,
                       std::vector<std::string>& names);

// Appends the item as a content entry; a text with the same attributes as
// the last text entry joins it (tabs never join).
void push_content_entry(platform::json::Array& entries, SeedItem item);

}  // namespace docx_edit::seed
