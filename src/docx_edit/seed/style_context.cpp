/*
 * Indexes style definitions by ID, whether they come as parsed records or as JSON values, and
 * builds the style context that seeding resolves formatting from. Each Style answers its type,
 * default flag, basedOn and name from its record when it has one, and otherwise from its JSON.
 * StyleContext::from_styles and from_sheet fill the index and the document defaults, then pick the
 * default styles. resolved caches the paragraph and run properties per style ID.
 */
#include "docx_edit/seed/style_context.hpp"

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/formatting_merge.hpp"
#include "docx_edit/seed/record_access.hpp"
#include "docx_parse/model_json/styles_json.hpp"
#include "platform/core/ascii_case.hpp"

namespace docx_edit::seed {

std::optional<std::string_view> StylesById::Style::type() const {
    if (record_) return record_->type;
    return text_member(&json_, "type");
}

bool StylesById::Style::is_default() const {
    if (record_) return record_->default_.value_or(false);
    return truthy(member(json_, "default"));
}

std::optional<std::string_view> StylesById::Style::based_on() const {
    if (record_) return optional_view(record_->basedOn);
    return text_member(&json_, "basedOn");
}

std::optional<std::string_view> StylesById::Style::name() const {
    if (record_) return optional_view(record_->name);
    return text_member(&json_, "name");
}

// With a record, its JSON form is built under call_once on the first call only; without a record,
// json_ already holds the value.
const JsonValue& StylesById::Style::value() const {
    if (record_)
        std::call_once(written_, [this] {
            json_ = record_value_without_spare_room(docx_parse::STYLE_DEFINITION, *record_);
        });
    return json_;
}

StylesById::StylesById(std::vector<docx_parse::StyleDefinition> records) {
    auto data = std::make_shared<Data>();
    data->records = std::move(records);
    for (const docx_parse::StyleDefinition& record : data->records) {
        // Erasing before try_emplace makes the last record with a given styleId win, where
        // try_emplace alone would keep the first one.
        data->by_id.erase(record.styleId);
        data->by_id.try_emplace(record.styleId, record);
    }
    data_ = std::move(data);
}

StylesById::StylesById(std::span<const JsonValue> values) {
    auto data = std::make_shared<Data>();
    for (const JsonValue& style : values) {
        // Values that are not objects or that lack a text styleId are skipped, and a later
        // duplicate ID replaces an earlier one.
        if (!style.is_object()) continue;
        const auto id = text_member(&style, "styleId");
        if (!id) continue;
        std::string key(*id);
        data->by_id.erase(key);
        data->by_id.try_emplace(std::move(key), style);
    }
    data_ = std::move(data);
}

const StylesById::Style* StylesById::find(std::string_view id) const {
    if (!data_) return nullptr;
    const auto found = data_->by_id.find(id);
    return found == data_->by_id.end() ? nullptr : &found->second;
}

std::optional<std::string> StylesById::default_id(std::string_view kind) const {
    if (!data_) return std::nullopt;
    // The first style met in by_id that has the given type and is flagged default is returned.
    for (const auto& [id, style] : data_->by_id)
        if (style.type() == kind && style.is_default()) return id;
    return std::nullopt;
}

StyleContext StyleContext::from_styles(const JsonValue* styles) {
    StyleContext context;
    if (!styles || !styles->is_object()) return context;
    context.has_styles = true;
    if (const JsonValue* defaults = member(styles, "docDefaults")) context.doc_defaults = *defaults;
    context.styles_by_id = StylesById(array_items(member(styles, "styles")));
    context.find_default_styles();
    return context;
}

StyleContext StyleContext::from_sheet(docx_parse::StyleSheet sheet) {
    StyleContext context;
    context.has_styles = true;
    if (sheet.docDefaults)
        context.doc_defaults =
            record_value_without_spare_room(docx_parse::DOC_DEFAULTS, *sheet.docDefaults);
    context.styles_by_id = StylesById(std::move(sheet.styles));
    context.find_default_styles();
    return context;
}

void StyleContext::find_default_styles() {
    // A style with ID Normal becomes the default paragraph style only when no paragraph style is
    // flagged default; table and character defaults have no such fallback.
    default_paragraph_style = styles_by_id.default_id("paragraph");
    if (!default_paragraph_style && styles_by_id.contains("Normal"))
        default_paragraph_style = "Normal";
    default_table_style = styles_by_id.default_id("table");
    default_character_style = styles_by_id.default_id("character");
}

const ResolvedStyle& StyleContext::resolved(std::optional<std::string_view> style_id) const {
    // A hit for the ID, or for no ID, is returned from the cache; a miss resolves the properties
    // once and stores them.
    if (style_id) {
        if (auto found = resolved_by_id_.find(*style_id); found != resolved_by_id_.end())
            return found->second;
    } else if (resolved_without_id_) {
        return *resolved_without_id_;
    }
    auto [paragraph, run] = resolve_style_properties(*this, style_id);
    ResolvedStyle result{std::move(paragraph), std::move(run), std::nullopt};
    const JsonValue* character =
        default_character_style ? style(*default_character_style) : nullptr;
    const JsonValue* character_rpr = member(character, "rPr");
    // mark_base is the run formatting merged with the default character style's rPr, or the run
    // formatting alone when there is no such style or it has no rPr.
    result.mark_base =
        character_rpr ? merge_run_formatting(ptr(result.run), character_rpr) : result.run;
    if (!style_id) return resolved_without_id_.emplace(std::move(result));
    return resolved_by_id_.emplace(std::string(*style_id), std::move(result)).first->second;
}

// A colour that was already resolved is kept; otherwise the colour's rgb member is used, if it is
// text.
std::optional<std::string> color_rgb_fallback(std::optional<std::string> resolved,
                                              const JsonValue* color) {
    if (resolved) return resolved;
    if (const auto rgb = text_member(color, "rgb")) return std::string(*rgb);
    return std::nullopt;
}

// Reads the leading hex digits as one byte scaled to the range 0 to 1: "80" gives 128/255, about
// 0.502. No leading hex digit, or a value above 255 such as "1FF", gives 1.0, and any characters
// after the digits are ignored.
double hex_byte_fraction(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && platform::is_ascii_hex_digit(text[end])) ++end;
    if (end == 0) return 1.0;
    unsigned value = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const char c = text[i];
        const auto digit = static_cast<unsigned>(platform::ascii_hex_value(c));
        value = value * 16 + digit;
        if (value > 255) return 1.0;  // leading zeros never get here
    }
    return static_cast<double>(value) / 255.0;
}

}  // namespace docx_edit::seed
