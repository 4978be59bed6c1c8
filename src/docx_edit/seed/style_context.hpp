#pragma once
// The style data of one seeding, built once from the model's "styles" and
// read by style resolution, the paragraph and cell seeds and the export
// walk; and the small default-style and colour rules around it.
//
// Also known as `SeedStyles`.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_edit/seed/json_access.hpp"

namespace docx_edit::seed {

// Ordered by the bytes of the IDs.
using StylesById = std::map<std::string, JsonValue, std::less<>>;

// What a paragraph style gives once resolved over the document defaults.
struct ResolvedStyle {
    std::optional<JsonValue> paragraph;  // paragraph properties
    std::optional<JsonValue> run;        // run properties
    // The run properties with the default character style's "rPr" laid
    // over them: the base of a paragraph mark's run formatting.
    std::optional<JsonValue> mark_base;
    // The place among the paragraph properties' members of the one under
    // each paragraph-mark key (NO_MEMBER where absent), looked up at the
    // first paragraph of the style that needs them instead of at every one.
    // Places, not pointers, so that a copy of the context reads its own.
    static constexpr std::uint32_t NO_MEMBER = 0xFFFFFFFF;
    mutable std::vector<std::uint32_t> paragraph_member_places;
};

struct StyleContext {
    // The model has a "styles" object (an empty one included).
    bool has_styles = false;
    std::optional<std::string> default_paragraph_style;
    std::optional<std::string> default_table_style;
    std::optional<std::string> default_character_style;
    std::optional<JsonValue> doc_defaults;
    // Laid over the defaults' "pPr"; the seeding leaves it absent.
    std::optional<JsonValue> base_paragraph_properties;
    // The style of the table being seeded; set and restored by table seeding.
    std::optional<JsonValue> current_cell_style;
    StylesById styles_by_id;

    // From the model's "styles" member (absent, null or any other value
    // gives the empty context).
    static StyleContext from_styles(const JsonValue* styles);

    // Style resolution of the given paragraph style ID (or of none), made
    // once per ID and kept: the fields above must be settled before the
    // first call.
    const ResolvedStyle& resolved(std::optional<std::string_view> style_id) const;

    const JsonValue* style(std::string_view id) const {
        auto found = styles_by_id.find(id);
        return found == styles_by_id.end() ? nullptr : &found->second;
    }

  private:
    mutable std::map<std::string, ResolvedStyle, std::less<>> resolved_by_id_;
    mutable std::optional<ResolvedStyle> resolved_without_id_;
};

// The first style ID, in byte order, whose style has the text "type" equal
// to the kind and a truthy "default".
std::optional<std::string> default_style_id(const StylesById& styles, std::string_view kind);

// The resolved colour text when there is one, else the colour object's "rgb"
// text, unchanged.
std::optional<std::string> color_rgb_fallback(std::optional<std::string> resolved,
                                              const JsonValue* color);

// The longest hexadecimal prefix of the text over 255: 1.0 for an empty
// prefix or a value above 255.
double hex_byte_fraction(std::string_view text);

}  // namespace docx_edit::seed
