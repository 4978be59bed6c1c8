#include "docx_edit/seed/drawing_records.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "docx_edit/seed/declaration_order.hpp"
#include "platform/core/units.hpp"

namespace docx_edit::seed {

namespace {

const JsonValue* object_member(const JsonValue* value, std::string_view key) {
    const JsonValue* found = member(value, key);
    return found && found->is_object() ? found : nullptr;
}

std::optional<double> number_member(const JsonValue* value, std::string_view key) {
    const JsonValue* found = member(value, key);
    if (!found || !found->is_number()) return std::nullopt;
    return found->to_double();
}

// EMU to CSS pixels: divided first, multiplied second.
JsonValue pixels(std::optional<double> emu, bool zero_counts) {
    if (!emu || (!zero_counts && *emu == 0)) return {};
    const double px = *emu / platform::EMU_PER_INCH * platform::PIXELS_PER_INCH;
    return std::isfinite(px) ? JsonValue(px) : JsonValue();
}

// The shortest fixed-point digits that read back to the same double.
std::string plain_number(double value) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

JsonValue transform_text(const JsonValue* transform) {
    std::vector<std::string> parts;
    if (const auto rotation = number_member(transform, "rotation"); rotation && *rotation != 0)
        parts.push_back("rotate(" + plain_number(*rotation) + "deg)");
    if (truthy(member(transform, "flipH"))) parts.emplace_back("scaleX(-1)");
    if (truthy(member(transform, "flipV"))) parts.emplace_back("scaleY(-1)");
    if (parts.empty()) return {};
    std::string text = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) text += " " + parts[i];
    return JsonValue(text);
}

struct WrapWords {
    std::string_view css_float = "none";
    std::string_view display_mode = "block";
};

WrapWords wrap_words(const JsonValue* wrap, const JsonValue* position) {
    const auto type = text_member(wrap, "type");
    const auto side = text_member(wrap, "wrapText");
    const auto alignment = text_member(object_member(position, "horizontal"), "alignment");
    if (type == "inline") return {"none", "inline"};
    if (type == "square" || type == "tight" || type == "through") {
        std::string_view css_float = "none";
        if (side == "left")
            css_float = "right";
        else if (side == "right")
            css_float = "left";
        else if (alignment == "left" || alignment == "right")
            css_float = *alignment;
        return {css_float, css_float == "none" ? "block" : "float"};
    }
    if (type == "behind" || type == "inFront") return {"none", "float"};
    return {};
}

const char* border_style(const JsonValue* outline) {
    const auto style = text_member(outline, "style");
    if (style == "dot" || style == "sysDot") return "dotted";
    for (std::string_view dashed : {"dash", "lgDash", "dashDot", "sysDash", "lgDashDot",
                                    "sysDashDot", "lgDashDotDot", "sysDashDotDot"})
        if (style == dashed) return "dashed";
    return "solid";
}

JsonValue position_axis_record(const JsonValue* axis) {
    JsonObject record;
    record.append_sorted("alignment", copy_or_null(member(axis, "alignment")));
    record.append_sorted("posOffset", copy_or_null(member(axis, "posOffset")));
    record.append_sorted("relativeTo", copy_or_null(member(axis, "relativeTo")));
    return JsonValue(std::move(record));
}

// The chart's display length in CSS pixels, or the default.
JsonValue chart_length(const JsonValue* size, std::string_view key, double fallback) {
    const auto emu = number_member(size && size->is_object() ? size : nullptr, key);
    const double px =
        emu && *emu != 0 ? *emu / platform::EMU_PER_INCH * platform::PIXELS_PER_INCH : fallback;
    return std::isfinite(px) ? JsonValue(px) : JsonValue();
}

}  // namespace

AttributeMap image_record(const JsonValue& image) {
    const JsonValue* picture = image.is_object() ? &image : nullptr;
    const JsonValue* size = object_member(picture, "size");
    const JsonValue* wrap = object_member(picture, "wrap");
    const JsonValue* position = object_member(picture, "position");
    const JsonValue* outline = object_member(picture, "outline");
    const JsonValue* crop = object_member(picture, "crop");
    const JsonValue* padding = object_member(picture, "padding");
    const WrapWords words = wrap_words(wrap, position);

    JsonObject record;
    auto put = [&](std::string_view key, JsonValue value) {
        record.insert_or_assign(std::string(key), std::move(value));
    };
    put("src", JsonValue(text_member(picture, "src").value_or("")));
    for (std::string_view key : {"alt", "title", "rId", "hlinkHref", "shapeType", "opacity",
                                 "layoutInCell", "allowOverlap"})
        put(key, copy_or_null(member(picture, key)));
    put("width", pixels(number_member(size, "width"), false));
    put("height", pixels(number_member(size, "height"), false));
    put("wrapType", JsonValue(text_member(wrap, "type").value_or("")));
    put("displayMode", JsonValue(words.display_mode));
    put("cssFloat", JsonValue(words.css_float));
    put("transform", transform_text(object_member(picture, "transform")));
    put("distTop", pixels(number_member(wrap, "distT"), true));
    put("distBottom", pixels(number_member(wrap, "distB"), true));
    put("distLeft", pixels(number_member(wrap, "distL"), true));
    put("distRight", pixels(number_member(wrap, "distR"), true));
    if (member(picture, "position")) {
        JsonObject axes;
        const JsonValue* horizontal = member(position, "horizontal");
        const JsonValue* vertical = member(position, "vertical");
        axes.append_sorted("horizontal",
                           horizontal ? position_axis_record(horizontal) : JsonValue());
        axes.append_sorted("relativeHeight", copy_or_null(member(position, "relativeHeight")));
        axes.append_sorted("vertical", vertical ? position_axis_record(vertical) : JsonValue());
        put("position", JsonValue(std::move(axes)));
    }
    if (outline) {
        const auto width = number_member(outline, "width");
        if (width && *width != 0) {
            const double px = *width / platform::EMU_PER_INCH * platform::PIXELS_PER_INCH;
            const double rounded = std::round(px * 100) / 100;
            if (std::isfinite(rounded)) put("borderWidth", JsonValue(rounded));
            put("borderStyle", JsonValue(border_style(outline)));
        }
        if (const auto rgb = text_member(object_member(outline, "color"), "rgb"))
            put("borderColor", JsonValue(std::string("#").append(*rgb)));
    }
    const auto side = text_member(wrap, "wrapText");
    put("wrapText", side ? JsonValue(*side) : JsonValue());
    put("cropTop", copy_or_null(member(crop, "top")));
    put("cropRight", copy_or_null(member(crop, "right")));
    put("cropBottom", copy_or_null(member(crop, "bottom")));
    put("cropLeft", copy_or_null(member(crop, "left")));
    put("effectExtentTop", pixels(number_member(padding, "top"), false));
    put("effectExtentBottom", pixels(number_member(padding, "bottom"), false));
    put("effectExtentLeft", pixels(number_member(padding, "left"), false));
    put("effectExtentRight", pixels(number_member(padding, "right"), false));
    return attribute_value_of(JsonValue(std::move(record)));
}

AttributeMap chart_record(const JsonValue& chart) {
    const JsonValue* size = member(chart, "size");
    JsonObject record;
    record.append_sorted("chartJson", JsonValue(declaration_order_text(chart, KeptRecord::Chart)));
    record.append_sorted("chartType", copy_or_null(member(chart, "chartType")));
    record.append_sorted("height", chart_length(size, "height", 220));
    record.append_sorted("path", copy_or_null(member(chart, "path")));
    record.append_sorted("rId", copy_or_null(member(chart, "rId")));
    record.append_sorted("title", copy_or_null(member(chart, "title")));
    record.append_sorted("width", chart_length(size, "width", 320));
    return attribute_value_of(JsonValue(std::move(record)));
}

}  // namespace docx_edit::seed
