#pragma once
// Fields and hyperlinks: a simple or complex field becomes one "field"
// record with its cached display text, and a hyperlink becomes the items of
// its children, each carrying a "hyperlink" mark.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_edit/seed/json_access.hpp"
#include "docx_edit/seed/seed_item.hpp"
#include "docx_edit/seed/style_context.hpp"
#include "docx_parse/model/inline.hpp"

namespace docx_edit::seed {

struct FieldRecord {
    AttributeMap record;
    RunMarks marks;
};

// What a field's record is made of, read from its JSON form or from its
// model record.
struct FieldParts {
    bool simple = false;
    bool dirty = false;
    bool locked = false;
    std::string_view display_mode = "result";
    std::string display_text;  // the text of its result runs
    std::string data;          // its own text (declaration_order.hpp)
    JsonValue field_type;      // null when it has none
    JsonValue instruction;
    const JsonValue* formatting = nullptr;  // where its marks start from, or null
};

FieldRecord field_record(const FieldParts& parts, const JsonValue* base);
FieldRecord field_record(const JsonValue& field, const JsonValue* base);

// The "field" item of a field: its record and marks, length 1.
SeedItem field_item(const JsonValue& field, const JsonValue* base,
                    const RunMarks& extra_marks = {});

// "href" (or "#" and the anchor), "tooltip" and "rId".
RunMark hyperlink_mark(const JsonValue& hyperlink);
// The attribute of a hyperlink mark listing, outermost first, the targets of
// the links nested in it whose text it carries.
inline constexpr std::string_view NESTED_LINK_TARGETS = "nestedTargets";
// The same from the link's parts (a tooltip or ID of null: none).
RunMark hyperlink_mark(std::optional<std::string_view> href, std::optional<std::string_view> anchor,
                       JsonValue tooltip, JsonValue relationship_id);

// A hyperlink's items with where each run child's items stand: the run's
// index in the seeded child list, its first item and its element ends.
struct SeededHyperlink {
    SeedItems items;
    bool from_children = false;  // the seeded list is "children", not "structuredChildren"
    struct RunChild {
        std::size_t child = 0;
        std::size_t first_item = 0;
        std::vector<std::size_t> ends;
    };
    std::vector<RunChild> runs;
};

SeededHyperlink seed_hyperlink(const JsonValue& hyperlink, const JsonValue* base,
                               const StylesById& styles, const RunMarks& inherited);

// The items of the hyperlink's children: runs, fields, equations, content
// controls, and the children of links nested in it.
SeedItems hyperlink_items(const JsonValue& hyperlink, const JsonValue* base,
                          const StylesById& styles, const RunMarks& inherited);

// The "math" record of an equation, from its JSON form or its model record.
AttributeMap math_payload(const JsonValue& math);
AttributeMap math_payload(const docx_parse::MathEquation& math);

}  // namespace docx_edit::seed
