#pragma once
// The style data of one seeding, built once from the model's style sheet and
// read by style resolution, the paragraph and cell seeds and the export
// walk; and the small default-style and colour rules around it.
//
// Also known as `SeedStyles`.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_edit/seed/json_access.hpp"
#include "docx_parse/model/styles.hpp"

namespace docx_edit::seed {

// The named styles of one seeding by ID, in the byte order of the IDs: the
// model's style records, each written in its JSON form only when a reader
// first asks for that form, or the JSON forms themselves for a model given
// as JSON. Copies share one set, so a copied context costs no style.
class StylesById {
  public:
    class Style {
      public:
        explicit Style(const docx_parse::StyleDefinition& record) : record_(&record) {}
        explicit Style(JsonValue value) : json_(std::move(value)) {}
        Style(const Style&) = delete;
        Style& operator=(const Style&) = delete;

        // The "type" text, the "default" flag (truthy in the JSON form),
        // "basedOn" and "name".
        std::optional<std::string_view> type() const;
        bool is_default() const;
        std::optional<std::string_view> based_on() const;
        std::optional<std::string_view> name() const;
        // The style's JSON form, written from the record at the first call.
        const JsonValue& value() const;
        // The record, or none for a style given as JSON.
        const docx_parse::StyleDefinition* record() const { return record_; }

      private:
        const docx_parse::StyleDefinition* record_ = nullptr;
        mutable std::once_flag written_;
        mutable JsonValue json_;
    };

    StylesById() = default;
    // The style sheet's styles; a later one of an ID replaces an earlier.
    explicit StylesById(std::vector<docx_parse::StyleDefinition> records);
    // The objects of a "styles" list with a text "styleId"; the same.
    explicit StylesById(std::span<const JsonValue> values);

    const Style* find(std::string_view id) const;
    bool contains(std::string_view id) const { return find(id) != nullptr; }

    // The first ID whose style has the type given and is a default.
    std::optional<std::string> default_id(std::string_view kind) const;

  private:
    struct Data {
        std::vector<docx_parse::StyleDefinition> records;
        std::map<std::string, Style, std::less<>> by_id;
    };
    std::shared_ptr<const Data> data_;
};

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
    // From the model's style sheet.
    static StyleContext from_sheet(docx_parse::StyleSheet sheet);

    // Style resolution of the given paragraph style ID (or of none), made
    // once per ID and kept: the fields above must be settled before the
    // first call.
    const ResolvedStyle& resolved(std::optional<std::string_view> style_id) const;

    // The style's JSON form, or null.
    const JsonValue* style(std::string_view id) const {
        const StylesById::Style* found = styles_by_id.find(id);
        return found ? &found->value() : nullptr;
    }

  private:
    // The default styles, once the styles are in.
    void find_default_styles();

    mutable std::map<std::string, ResolvedStyle, std::less<>> resolved_by_id_;
    mutable std::optional<ResolvedStyle> resolved_without_id_;
};

// The resolved colour text when there is one, else the colour object's "rgb"
// text, unchanged.
std::optional<std::string> color_rgb_fallback(std::optional<std::string> resolved,
                                              const JsonValue* color);

// The longest hexadecimal prefix of the text over 255: 1.0 for an empty
// prefix or a value above 255.
double hex_byte_fraction(std::string_view text);

}  // namespace docx_edit::seed
