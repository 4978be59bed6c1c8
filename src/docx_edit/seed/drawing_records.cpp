/*
 * Builds the attribute records that pictures, charts and shapes carry in the editing document.
 * Both image_record overloads fill one PictureParts, from a JSON object or from a model Image, and
 * only picture_record turns those parts into the record: it converts EMU lengths to CSS pixels,
 * derives the float and display words from the wrap settings, and builds the transform and border
 * values. Charts take the same route through ChartParts and chart_record_of, keeping the chart's
 * declaration-order text as "chartJson"; shapes carry only their given text. Missing JSON members,
 * and numbers or objects of another kind, become null parts rather than failures.
 */
#include "docx_edit/seed/drawing_records.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "docx_edit/seed/declaration_order.hpp"
#include "docx_edit/seed/record_access.hpp"
#include "platform/core/units.hpp"
#include "platform/json/codec.hpp"

namespace docx_edit::seed {

namespace {

namespace model = docx_parse;

// Gives null unless the member is a JSON object, so a missing or mistyped group such as "size"
// reads as absent and every read from it below yields nothing.
const JsonValue* object_member(const JsonValue* value, std::string_view key) {
    const JsonValue* found = member(value, key);
    return found && found->is_object() ? found : nullptr;
}

// A member that is missing or is not a JSON number gives nullopt, so a string such as "12" counts
// as absent and is not parsed.
std::optional<double> number_member(const JsonValue* value, std::string_view key) {
    const JsonValue* found = member(value, key);
    if (!found || !found->is_number()) return std::nullopt;
    return found->to_double();
}

JsonValue number_value(const std::optional<double>& value) {
    return value ? platform::json::F64.to_value(*value) : JsonValue();
}

JsonValue text_value(const std::optional<std::string>& value) {
    return value ? JsonValue(*value) : JsonValue();
}

JsonValue flag_value(const std::optional<bool>& value) {
    return value ? JsonValue(*value) : JsonValue();
}

// EMU to CSS pixels: divided first, multiplied second.
JsonValue pixels(std::optional<double> emu, bool zero_counts) {
    // zero_counts decides whether a zero length survives: the wrap distances pass true and give 0
    // px, while sizes and effect extents pass false, so a zero there becomes null just like an
    // absent value.
    if (!emu || (!zero_counts && *emu == 0)) return {};
    // An emu equal to EMU_PER_INCH gives PIXELS_PER_INCH; the order of the two steps decides how
    // the double rounds, so swapping them can change the last digit written.
    const double px = *emu / platform::EMU_PER_INCH * platform::PIXELS_PER_INCH;
    return std::isfinite(px) ? JsonValue(px) : JsonValue();
}

// The shortest fixed-point digits that read back to the same double.
std::string plain_number(double value) {
    // Fixed notation with no precision gives the shortest round-trip digits and never an exponent:
    // 90.0 gives "90" and 1e21 gives all twenty-two digits; the longest fixed form of any double,
    // a tiny subnormal, stays under 330 characters.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

// A frame's position on one axis, as the picture record copies it.
struct AxisParts {
    // Copied or taken as they stand, with null where the source lacks them; posOffset is not
    // converted to pixels.
    JsonValue alignment;
    JsonValue pos_offset;
    JsonValue relative_to;
};

// What a picture's record is made of, read from the model's image record or
// from its JSON form.
struct PictureParts {
    // These views borrow from the image or JSON being read, so a PictureParts must not outlive its
    // source.
    std::string_view src;
    // "alt", "title", "rId", "hlinkHref", "shapeType", "opacity",
    // "layoutInCell", "allowOverlap", copied as they stand.
    std::array<JsonValue, 8> copied;
    // Width, height, distances, outline width and padding hold EMU here; picture_record converts
    // them to pixels.
    std::optional<double> width;
    std::optional<double> height;
    std::optional<std::string_view> wrap_type;
    std::optional<std::string_view> wrap_text;
    std::array<std::optional<double>, 4> distances;  // top, bottom, left, right
    // Set whenever the source has a position, even with no axes, so the record then holds a
    // "position" object whose axes are null.
    bool has_position = false;
    // Kept apart from horizontal because wrap_words needs it as a string, while horizontal holds
    // JSON copies.
    std::optional<std::string_view> horizontal_alignment;
    std::optional<AxisParts> horizontal;
    std::optional<AxisParts> vertical;
    JsonValue relative_height;
    std::optional<double> rotation;
    bool flip_h = false;
    bool flip_v = false;
    // Set for any outline, so a colour alone still yields "borderColor" without a width or style.
    bool has_outline = false;
    std::optional<double> outline_width;
    std::optional<std::string_view> outline_style;
    std::optional<std::string_view> outline_rgb;
    std::array<JsonValue, 4> crop;                  // top, right, bottom, left
    std::array<std::optional<double>, 4> padding;  // top, bottom, left, right
};

// Index i here names the value at index i of PictureParts::copied, so the model overload must list
// its values in this same order.
constexpr std::array<std::string_view, 8> PICTURE_COPIED_KEYS = {
    "alt", "title", "rId", "hlinkHref", "shapeType", "opacity", "layoutInCell", "allowOverlap"};

// Rotation appears only when nonzero and comes before the flips, all joined by single spaces:
// rotation 45 with flipH gives "rotate(45deg) scaleX(-1)", and no pieces give null.
JsonValue transform_text(const PictureParts& parts) {
    std::vector<std::string> pieces;
    if (parts.rotation && *parts.rotation != 0)
        pieces.push_back("rotate(" + plain_number(*parts.rotation) + "deg)");
    if (parts.flip_h) pieces.emplace_back("scaleX(-1)");
    if (parts.flip_v) pieces.emplace_back("scaleY(-1)");
    if (pieces.empty()) return {};
    std::string text = pieces[0];
    for (std::size_t i = 1; i < pieces.size(); ++i) text += " " + pieces[i];
    return JsonValue(text);
}

struct WrapWords {
    std::string_view css_float = "none";
    std::string_view display_mode = "block";
};

// Square, tight and through wrapping float the picture away from the side the text keeps: wrapText
// "left" floats it right and "right" floats it left; with no side, a "left" or "right" horizontal
// alignment is used, and any other case, "center" say, stays a block.
WrapWords wrap_words(const PictureParts& parts) {
    const auto type = parts.wrap_type;
    const auto side = parts.wrap_text;
    const auto alignment = parts.horizontal_alignment;
    // An empty optional never equals a literal, so a missing type passes every test and ends with
    // the none and block defaults.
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

// The two dot presets become dotted, the dash family dashed, and any other style, a missing one
// included, solid.
const char* border_style(std::optional<std::string_view> style) {
    if (style == "dot" || style == "sysDot") return "dotted";
    for (std::string_view dashed : {"dash", "lgDash", "dashDot", "sysDash", "lgDashDot",
                                    "sysDashDot", "lgDashDotDot", "sysDashDotDot"})
        if (style == dashed) return "dashed";
    return "solid";
}

// A missing axis gives null. Keys are appended in ascending order, as every append_sorted call in
// this file does.
JsonValue position_axis_record(const std::optional<AxisParts>& axis) {
    if (!axis) return {};
    JsonObject record;
    record.append_sorted("alignment", axis->alignment);
    record.append_sorted("posOffset", axis->pos_offset);
    record.append_sorted("relativeTo", axis->relative_to);
    return JsonValue(std::move(record));
}

// put uses insert_or_assign, so the order of puts does not matter and a repeated key keeps the
// last value.
AttributeMap picture_record(const PictureParts& parts) {
    const WrapWords words = wrap_words(parts);
    JsonObject record;
    auto put = [&](std::string_view key, JsonValue value) {
        record.insert_or_assign(std::string(key), std::move(value));
    };
    put("src", JsonValue(parts.src));
    for (std::size_t i = 0; i < PICTURE_COPIED_KEYS.size(); ++i)
        put(PICTURE_COPIED_KEYS[i], parts.copied[i]);
    put("width", pixels(parts.width, false));
    put("height", pixels(parts.height, false));
    // A missing wrap type is written as an empty string, not null.
    put("wrapType", JsonValue(parts.wrap_type.value_or("")));
    put("displayMode", JsonValue(words.display_mode));
    put("cssFloat", JsonValue(words.css_float));
    put("transform", transform_text(parts));
    put("distTop", pixels(parts.distances[0], true));
    put("distBottom", pixels(parts.distances[1], true));
    put("distLeft", pixels(parts.distances[2], true));
    put("distRight", pixels(parts.distances[3], true));
    if (parts.has_position) {
        JsonObject axes;
        axes.append_sorted("horizontal", position_axis_record(parts.horizontal));
        axes.append_sorted("relativeHeight", parts.relative_height);
        axes.append_sorted("vertical", position_axis_record(parts.vertical));
        put("position", JsonValue(std::move(axes)));
    }
    // Width and style are written only for a nonzero width; the width is rounded to hundredths, so
    // 1.33333 px becomes 1.33, and is dropped when not finite while the style is still written.
    if (parts.has_outline) {
        const auto width = parts.outline_width;
        if (width && *width != 0) {
            const double px = *width / platform::EMU_PER_INCH * platform::PIXELS_PER_INCH;
            const double rounded = std::round(px * 100) / 100;
            if (std::isfinite(rounded)) put("borderWidth", JsonValue(rounded));
            put("borderStyle", JsonValue(border_style(parts.outline_style)));
        }
        // The RGB text gains a "#" prefix, so "1F4E79" becomes "#1F4E79", and is written even
        // without a width.
        if (parts.outline_rgb)
            put("borderColor", JsonValue(std::string("#").append(*parts.outline_rgb)));
    }
    put("wrapText", parts.wrap_text ? JsonValue(*parts.wrap_text) : JsonValue());
    // Crop values go out exactly as given, with no pixel conversion.
    put("cropTop", parts.crop[0]);
    put("cropRight", parts.crop[1]);
    put("cropBottom", parts.crop[2]);
    put("cropLeft", parts.crop[3]);
    // Like width and height, a zero effect extent becomes null.
    put("effectExtentTop", pixels(parts.padding[0], false));
    put("effectExtentBottom", pixels(parts.padding[1], false));
    put("effectExtentLeft", pixels(parts.padding[2], false));
    put("effectExtentRight", pixels(parts.padding[3], false));
    return attribute_value_of(JsonValue(std::move(record)));
}

// A missing axis gives nullopt; within a present axis, each missing member becomes null.
std::optional<AxisParts> json_axis(const JsonValue* axis) {
    if (!axis) return std::nullopt;
    return AxisParts{copy_or_null(member(axis, "alignment")),
                     copy_or_null(member(axis, "posOffset")),
                     copy_or_null(member(axis, "relativeTo"))};
}

// alignment and posOffset become null when absent; relativeTo is always written.
AxisParts record_axis(const model::PositionAxis& axis) {
    return AxisParts{text_value(axis.alignment), number_value(axis.posOffset),
                     JsonValue(axis.relativeTo)};
}

// The chart's display length in CSS pixels, or the default.
JsonValue chart_length(std::optional<double> emu, double fallback) {
    // A missing or zero length takes the fallback, so a chart without a size shows at 320 by 220
    // pixels from its callers; a non-finite result gives null.
    const double px =
        emu && *emu != 0 ? *emu / platform::EMU_PER_INCH * platform::PIXELS_PER_INCH : fallback;
    return std::isfinite(px) ? JsonValue(px) : JsonValue();
}

struct ChartParts {
    std::string text;  // its declaration-order text
    JsonValue chart_type;
    std::optional<double> width;
    std::optional<double> height;
    JsonValue path;
    JsonValue relationship;
    JsonValue title;
};

// Takes the parts by value so the text and JSON values move into the record.
AttributeMap chart_record_of(ChartParts parts) {
    JsonObject record;
    record.append_sorted("chartJson", JsonValue(std::move(parts.text)));
    record.append_sorted("chartType", std::move(parts.chart_type));
    record.append_sorted("height", chart_length(parts.height, 220));
    record.append_sorted("path", std::move(parts.path));
    record.append_sorted("rId", std::move(parts.relationship));
    record.append_sorted("title", std::move(parts.title));
    record.append_sorted("width", chart_length(parts.width, 320));
    return attribute_value_of(JsonValue(std::move(record)));
}

}  // namespace

// A non-object input reads every member as missing, giving src "", an empty wrapType, block
// display, no float and nulls elsewhere; a null model image yields the same record.
AttributeMap image_record(const JsonValue& image) {
    const JsonValue* picture = image.is_object() ? &image : nullptr;
    const JsonValue* size = object_member(picture, "size");
    const JsonValue* wrap = object_member(picture, "wrap");
    const JsonValue* position = object_member(picture, "position");
    const JsonValue* outline = object_member(picture, "outline");
    const JsonValue* crop = object_member(picture, "crop");
    const JsonValue* padding = object_member(picture, "padding");
    const JsonValue* transform = object_member(picture, "transform");

    PictureParts parts;
    parts.src = text_member(picture, "src").value_or("");
    for (std::size_t i = 0; i < PICTURE_COPIED_KEYS.size(); ++i)
        parts.copied[i] = copy_or_null(member(picture, PICTURE_COPIED_KEYS[i]));
    parts.width = number_member(size, "width");
    parts.height = number_member(size, "height");
    parts.wrap_type = text_member(wrap, "type");
    parts.wrap_text = text_member(wrap, "wrapText");
    parts.distances = {number_member(wrap, "distT"), number_member(wrap, "distB"),
                       number_member(wrap, "distL"), number_member(wrap, "distR")};
    // Any "position" member counts here, while outline needs an object.
    parts.has_position = member(picture, "position") != nullptr;
    parts.horizontal_alignment = text_member(object_member(position, "horizontal"), "alignment");
    parts.horizontal = json_axis(member(position, "horizontal"));
    parts.vertical = json_axis(member(position, "vertical"));
    parts.relative_height = copy_or_null(member(position, "relativeHeight"));
    parts.rotation = number_member(transform, "rotation");
    // Flips go through truthy, so any truthy value turns them on.
    parts.flip_h = truthy(member(transform, "flipH"));
    parts.flip_v = truthy(member(transform, "flipV"));
    parts.has_outline = outline != nullptr;
    parts.outline_width = number_member(outline, "width");
    parts.outline_style = text_member(outline, "style");
    parts.outline_rgb = text_member(object_member(outline, "color"), "rgb");
    parts.crop = {copy_or_null(member(crop, "top")), copy_or_null(member(crop, "right")),
                  copy_or_null(member(crop, "bottom")), copy_or_null(member(crop, "left"))};
    parts.padding = {number_member(padding, "top"), number_member(padding, "bottom"),
                     number_member(padding, "left"), number_member(padding, "right")};
    return picture_record(parts);
}

AttributeMap image_record(const model::Image* image) {
    if (!image) return image_record(JsonValue());
    PictureParts parts;
    parts.src = image->src ? image->src->view() : std::string_view();
    // Same order as PICTURE_COPIED_KEYS; rId is always written, the optional values become null
    // when absent.
    parts.copied = {text_value(image->alt),         text_value(image->title),
                    JsonValue(image->rId),          text_value(image->hlinkHref),
                    text_value(image->shapeType),   number_value(image->opacity),
                    flag_value(image->layoutInCell), flag_value(image->allowOverlap)};
    parts.width = finite_number(image->size.width);
    parts.height = finite_number(image->size.height);
    parts.wrap_type = image->wrap.type;
    parts.wrap_text = optional_view(image->wrap.wrapText);
    parts.distances = {finite_number(image->wrap.distT), finite_number(image->wrap.distB),
                       finite_number(image->wrap.distL), finite_number(image->wrap.distR)};
    // Position, transform, outline, crop and padding are read only when the model holds them;
    // otherwise the defaults leave them out of the record.
    if (const auto& position = image->position) {
        parts.has_position = true;
        parts.horizontal_alignment = optional_view(position->horizontal.alignment);
        parts.horizontal = record_axis(position->horizontal);
        parts.vertical = record_axis(position->vertical);
        parts.relative_height = number_value(position->relativeHeight);
    }
    if (const auto& transform = image->transform) {
        parts.rotation = finite_number(transform->rotation);
        parts.flip_h = transform->flipH.value_or(false);
        parts.flip_v = transform->flipV.value_or(false);
    }
    if (const auto& outline = image->outline) {
        parts.has_outline = true;
        parts.outline_width = finite_number(outline->width);
        parts.outline_style = optional_view(outline->style);
        if (outline->color) parts.outline_rgb = optional_view(outline->color->rgb);
    }
    if (const auto& crop = image->crop)
        parts.crop = {number_value(crop->top), number_value(crop->right),
                      number_value(crop->bottom), number_value(crop->left)};
    if (const auto& padding = image->padding)
        parts.padding = {finite_number(padding->top), finite_number(padding->bottom),
                         finite_number(padding->left), finite_number(padding->right)};
    return picture_record(parts);
}

// The text comes from declaration_order_text, which uses the chart codec or falls back to
// key-order text; a size that is not an object counts as no size, so both lengths fall back.
AttributeMap chart_record(const JsonValue& chart) {
    const JsonValue* size = member(chart, "size");
    const JsonValue* box = size && size->is_object() ? size : nullptr;
    return chart_record_of(ChartParts{declaration_order_text(chart, KeptRecord::Chart),
                                   copy_or_null(member(chart, "chartType")),
                                   number_member(box, "width"), number_member(box, "height"),
                                   copy_or_null(member(chart, "path")),
                                   copy_or_null(member(chart, "rId")),
                                   copy_or_null(member(chart, "title"))});
}

// A null chart takes the JSON path with JSON null, and chart_text is not used.
AttributeMap chart_record(const model::Chart* chart, std::string chart_text) {
    if (!chart) return chart_record(JsonValue());
    const std::optional<model::ImageSize>& size = chart->size;
    return chart_record_of(ChartParts{std::move(chart_text), JsonValue(chart->chartType),
                                   size ? finite_number(size->width) : std::nullopt,
                                   size ? finite_number(size->height) : std::nullopt,
                                   text_value(chart->path), text_value(chart->rId),
                                   text_value(chart->title)});
}

AttributeMap shape_record(std::string shape_text) {
    JsonObject record;
    record.append_sorted("shapeJson", JsonValue(std::move(shape_text)));
    return attribute_value_of(JsonValue(std::move(record)));
}

}  // namespace docx_edit::seed
