#include "docx_edit/seed/style_context.hpp"

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/formatting_merge.hpp"
#include "platform/core/ascii_case.hpp"

namespace docx_edit::seed {

StyleContext StyleContext::from_styles(const JsonValue* styles) {
    StyleContext context;
    if (!styles || !styles->is_object()) return context;
    context.has_styles = true;
    if (const JsonValue* defaults = member(styles, "docDefaults")) context.doc_defaults = *defaults;
    if (const auto* list = as_array(member(styles, "styles"))) {
        for (const JsonValue& style : *list) {
            if (!style.is_object()) continue;
            if (const auto id = text_member(&style, "styleId"))
                context.styles_by_id.insert_or_assign(std::string(*id), style);
        }
    }
    context.default_paragraph_style = default_style_id(context.styles_by_id, "paragraph");
    if (!context.default_paragraph_style && context.styles_by_id.contains("Normal"))
        context.default_paragraph_style = "Normal";
    context.default_table_style = default_style_id(context.styles_by_id, "table");
    context.default_character_style = default_style_id(context.styles_by_id, "character");
    return context;
}

const ResolvedStyle& StyleContext::resolved(std::optional<std::string_view> style_id) const {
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
    result.mark_base =
        character_rpr ? merge_run_formatting(ptr(result.run), character_rpr) : result.run;
    if (!style_id) return resolved_without_id_.emplace(std::move(result));
    return resolved_by_id_.emplace(std::string(*style_id), std::move(result)).first->second;
}

std::optional<std::string> default_style_id(const StylesById& styles, std::string_view kind) {
    for (const auto& [id, style] : styles) {
        if (text_member(&style, "type") != kind) continue;
        if (!truthy(member(style, "default"))) continue;
        return id;
    }
    return std::nullopt;
}

std::optional<std::string> color_rgb_fallback(std::optional<std::string> resolved,
                                              const JsonValue* color) {
    if (resolved) return resolved;
    if (const auto rgb = text_member(color, "rgb")) return std::string(*rgb);
    return std::nullopt;
}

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
