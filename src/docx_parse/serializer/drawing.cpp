/*
 * Writes the `w:drawing` markup for pictures and shapes. Each public writer first builds the inner
 * `a:graphic` text (a picture's blip, or a shape's geometry, fill, outline and optional text box),
 * then gathers id, name, size, wrap, position and flags into a Frame. write_frame chooses
 * `wp:anchor` for a floating wrap and `wp:inline` otherwise, and inserts the graphic unchanged.
 * When the model gives no id, one is drawn from the context's allocator, so the order of calls
 * decides which drawing gets which id. A text box's blocks are written through write_block, so its
 * errors and nesting come from the block writer.
 */
#include "docx_parse/serializer/drawing.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "docx_parse/serializer/block.hpp"
#include "docx_parse/serializer/wrappers.hpp"
#include "docx_parse/serializer/xml_writer.hpp"

namespace docx_parse::serializer {

namespace {

constexpr std::string_view DRAWINGML_MAIN = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr std::string_view DRAWINGML_PICTURE =
    "http://schemas.openxmlformats.org/drawingml/2006/picture";
constexpr std::string_view WORDPROCESSING_SHAPE =
    "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
// Where a floating drawing sits in the z-order when the model does not say.
constexpr std::string_view DEFAULT_RELATIVE_HEIGHT = "251658240";

// An absent flag counts as false.
bool is_set(const std::optional<bool>& flag) {
    return flag.value_or(false);
}

// A rounded attribute, only when the value is present.
void write_rounded_attribute(XmlWriter& w, std::string_view name,
                             const std::optional<double>& value) {
    if (value) w.attribute(name, format_integral_number(value));
}

void write_decimal(XmlWriter& w, std::string_view name, std::uint32_t value) {
    w.attribute(name, fmt::format("{}", value));
}

// A DrawingML angle (60000ths of a degree) from degrees.
std::optional<double> drawing_angle(const std::optional<double>& degrees) {
    if (!degrees) return std::nullopt;
    // For example, 90 degrees becomes 5400000.
    return *degrees * 60000;
}

void write_transform(XmlWriter& w, const std::optional<Transform2D>& transform,
                     const ImageSize& size) {
    w.start_element("a:xfrm");
    if (transform) {
        // A zero or absent rotation writes no `rot`. A rotation of 45 writes "2700000".
        if (transform->rotation && *transform->rotation != 0)
            w.attribute("rot", format_integral_number(drawing_angle(transform->rotation)));
        if (is_set(transform->flipH)) w.attribute("flipH", "1");
        if (is_set(transform->flipV)) w.attribute("flipV", "1");
    }
    w.start_element("a:off");
    // The offset is always the origin; where the drawing sits is written by the frame's position
    // elements.
    w.attribute("x", "0");
    w.attribute("y", "0");
    w.end_element();
    w.start_element("a:ext");
    w.attribute("cx", format_integral_number(size.width));
    w.attribute("cy", format_integral_number(size.height));
    w.end_element();
    w.end_element();
}

// An rgb value wins over a theme colour; a colour with neither writes
// nothing.
void write_drawing_color(XmlWriter& w, const ColorValue& color) {
    if (has_text(color.rgb)) {
        std::string rgb = *color.rgb;
        // Every '#' is removed, so "#FF0000" is written as "FF0000".
        std::erase(rgb, '#');
        w.start_element("a:srgbClr");
        w.attribute("val", rgb);
        w.end_element();
        return;
    }
    if (!has_text(color.themeColor)) return;
    w.start_element("a:schemeClr");
    w.attribute("val", *color.themeColor);
    // When both are set, the tint wins and the shade is dropped.
    if (has_text(color.themeTint)) {
        w.start_element("a:tint");
        w.attribute("val", *color.themeTint);
        w.end_element();
    } else if (has_text(color.themeShade)) {
        w.start_element("a:shade");
        w.attribute("val", *color.themeShade);
        w.end_element();
    }
    w.end_element();
}

void write_solid_fill(XmlWriter& w, const ColorValue& color) {
    w.start_element("a:solidFill");
    write_drawing_color(w, color);
    w.end_element();
}

void write_line_end(XmlWriter& w, std::string_view name, const LineEnd& end) {
    w.start_element(name);
    w.attribute("type", end.type);
    if (has_text(end.width)) w.attribute("w", *end.width);
    if (has_text(end.length)) w.attribute("len", *end.length);
    w.end_element();
}

// A solid line is the default: an outline that says only that writes no
// `a:ln` at all.
void write_outline(XmlWriter& w, const ShapeOutline& outline) {
    // Only a style that is present and not "solid" counts as a dash; for example, "dash" writes
    // `a:prstDash` with val "dash".
    const bool dashed = has_text(outline.style) && *outline.style != "solid";
    if (!outline.width && !outline.color && !dashed && !outline.headEnd && !outline.tailEnd &&
        !has_text(outline.cap))
        return;
    w.start_element("a:ln");
    // The width is written with format_number, not rounded as the extents are.
    if (outline.width) w.attribute("w", format_number(*outline.width));
    if (has_text(outline.cap)) w.attribute("cap", *outline.cap);
    if (outline.color) write_solid_fill(w, *outline.color);
    if (dashed) {
        w.start_element("a:prstDash");
        w.attribute("val", *outline.style);
        w.end_element();
    }
    if (outline.headEnd) write_line_end(w, "a:headEnd", *outline.headEnd);
    if (outline.tailEnd) write_line_end(w, "a:tailEnd", *outline.tailEnd);
    w.end_element();
}

void write_extent(XmlWriter& w, const ImageSize& size) {
    w.start_element("wp:extent");
    w.attribute("cx", format_integral_number(size.width));
    w.attribute("cy", format_integral_number(size.height));
    w.end_element();
}

void write_effect_extent(XmlWriter& w, const ImagePadding* padding) {
    const ImagePadding none;
    // With no padding, a default-constructed ImagePadding supplies all four edges.
    const ImagePadding& p = padding != nullptr ? *padding : none;
    w.start_element("wp:effectExtent");
    w.attribute("l", format_integral_number(p.left));
    w.attribute("t", format_integral_number(p.top));
    w.attribute("r", format_integral_number(p.right));
    w.attribute("b", format_integral_number(p.bottom));
    w.end_element();
}

// The readers keep the written offset in `posOffset`; a record built
// elsewhere may carry it in `offset`. Either is the offset to write, so an
// anchored drawing never jumps to the origin.
void write_position_axis(XmlWriter& w, std::string_view name, const PositionAxis& axis) {
    w.start_element(name);
    w.attribute("relativeFrom", axis.relativeTo);
    // An alignment takes the place of an offset; an axis never writes both.
    if (has_text(axis.alignment)) {
        w.start_element("wp:align");
        w.write_text(*axis.alignment);
        w.end_element();
    } else {
        w.start_element("wp:posOffset");
        // `posOffset` is used when it tests true; otherwise `offset` is written.
        w.write_text(format_integral_number(axis.posOffset ? axis.posOffset : axis.offset));
        w.end_element();
    }
    w.end_element();
}

void write_positions(XmlWriter& w, const platform::Boxed<ImagePosition>& position) {
    // With no position, the drawing is placed relative to the column horizontally and the
    // paragraph vertically.
    if (position) {
        write_position_axis(w, "wp:positionH", position->horizontal);
        write_position_axis(w, "wp:positionV", position->vertical);
        return;
    }
    write_position_axis(w, "wp:positionH", PositionAxis::named("column"));
    write_position_axis(w, "wp:positionV", PositionAxis::named("paragraph"));
}

// The model's polygon points are not written: a fixed square that the
// application refines on its next layout.
void write_wrap_polygon(XmlWriter& w, std::string_view name, std::string_view wrap_text) {
    static constexpr std::array<std::array<std::uint32_t, 2>, 4> LINE_TO = {
        {{0, 21600}, {21600, 21600}, {21600, 0}, {0, 0}}};
    w.start_element(name);
    w.attribute("wrapText", wrap_text);
    w.start_element("wp:wrapPolygon");
    w.attribute("edited", "0");
    w.start_element("wp:start");
    write_decimal(w, "x", 0);
    write_decimal(w, "y", 0);
    w.end_element();
    // The last point goes back to the start, so the outline closes.
    for (const auto& [x, y] : LINE_TO) {
        w.start_element("wp:lineTo");
        write_decimal(w, "x", x);
        write_decimal(w, "y", y);
        w.end_element();
    }
    w.end_element();
    w.end_element();
}

void write_wrap(XmlWriter& w, const ImageWrap& wrap) {
    // An absent or empty `wrapText` becomes "bothSides".
    const std::string_view wrap_text =
        has_text(wrap.wrapText) ? std::string_view(*wrap.wrapText) : "bothSides";
    if (wrap.type == "square") {
        w.start_element("wp:wrapSquare");
        w.attribute("wrapText", wrap_text);
        w.end_element();
    } else if (wrap.type == "tight") {
        write_wrap_polygon(w, "wp:wrapTight", wrap_text);
    } else if (wrap.type == "through") {
        write_wrap_polygon(w, "wp:wrapThrough", wrap_text);
    } else if (wrap.type == "topAndBottom") {
        w.start_element("wp:wrapTopAndBottom");
        w.end_element();
    } else {
        w.start_element("wp:wrapNone");
        w.end_element();
    }
}

void write_distances(XmlWriter& w, const ImageWrap* wrap) {
    const ImageWrap none;
    // With no wrap, the four distances are still written, taken from a default ImageWrap.
    const ImageWrap& d = wrap != nullptr ? *wrap : none;
    w.attribute("distT", format_integral_number(d.distT));
    w.attribute("distB", format_integral_number(d.distB));
    w.attribute("distL", format_integral_number(d.distL));
    w.attribute("distR", format_integral_number(d.distR));
}

// What the frame takes from the picture or shape it holds.
struct Frame {
    std::string id;
    std::string name;
    const ImageSize& size;
    const ImageWrap* wrap;  // null: inline without distances
    const platform::Boxed<ImagePosition>& position;
    std::optional<double> relative_height;
    const ImagePadding* effect_extent;  // null: all zero
    std::string_view layout_in_cell;
    std::string_view allow_overlap;
    const std::optional<std::string>* description;  // pictures only
    bool hidden;
    bool picture;
};

std::string write_frame(const Frame& frame, std::string_view graphic) {
    // A shape with no wrap, or a wrap of type "inline", is written inline.
    const bool floating = frame.wrap != nullptr && frame.wrap->type != "inline";
    // The buffer is reserved as the graphic's length plus room for the frame's own markup.
    XmlWriter w(graphic.size() + 640);
    w.start_element("w:drawing");
    if (floating) {
        w.start_element("wp:anchor");
        write_distances(w, frame.wrap);
        w.attribute("simplePos", "0");
        // A present relative height is rounded; otherwise the default z-order value is used.
        w.attribute("relativeHeight", frame.relative_height
                                          ? format_integral_number(frame.relative_height)
                                          : std::string(DEFAULT_RELATIVE_HEIGHT));
        w.attribute("behindDoc", frame.wrap->type == "behind" ? "1" : "0");
        w.attribute("locked", "0");
        w.attribute("layoutInCell", frame.layout_in_cell);
        w.attribute("allowOverlap", frame.allow_overlap);
        w.start_element("wp:simplePos");
        w.attribute("x", "0");
        w.attribute("y", "0");
        w.end_element();
        write_positions(w, frame.position);
        write_extent(w, frame.size);
        write_effect_extent(w, frame.effect_extent);
        write_wrap(w, *frame.wrap);
    } else {
        w.start_element("wp:inline");
        write_distances(w, frame.wrap);
        write_extent(w, frame.size);
        write_effect_extent(w, frame.effect_extent);
    }
    w.start_element("wp:docPr");
    w.attribute("id", frame.id);
    w.attribute("name", frame.name);
    // Only pictures pass a description, and `descr` is written only when it has text.
    if (frame.description != nullptr && has_text(*frame.description))
        w.attribute("descr", **frame.description);
    if (frame.hidden) w.attribute("hidden", "1");
    w.end_element();
    w.start_element("wp:cNvGraphicFramePr");
    // Pictures lock their aspect ratio; shapes get an empty `wp:cNvGraphicFramePr`.
    if (frame.picture) {
        w.start_element("a:graphicFrameLocks");
        w.attribute("xmlns:a", DRAWINGML_MAIN);
        w.attribute("noChangeAspect", "1");
        w.end_element();
    }
    w.end_element();
    // The graphic follows docPr and the frame properties. The two closing calls then end the
    // anchor or inline element and `w:drawing`.
    w.write_raw(graphic);
    w.end_element();
    w.end_element();
    return std::move(w).finish();
}

// The first of the picture's own names, for messages.
std::string picture_label(const Image& image) {
    // The order is name, title, filename, alt, id. A picture with only a filename "a.png" is
    // labelled `picture "a.png"`.
    for (const auto* text : {&image.name, &image.title, &image.filename, &image.alt, &image.id})
        if (has_text(*text)) return fmt::format("picture \"{}\"", **text);
    return "a picture without a name";
}

// `a:graphic` and its `a:graphicData` for the kind of graphic `uri` names.
void start_graphic(XmlWriter& w, std::string_view uri) {
    w.start_element("a:graphic");
    w.attribute("xmlns:a", DRAWINGML_MAIN);
    w.start_element("a:graphicData");
    w.attribute("uri", uri);
}

std::string write_picture_graphic(const Image& image, std::string_view id) {
    XmlWriter w(1024);
    start_graphic(w, DRAWINGML_PICTURE);
    w.start_element("pic:pic");
    w.attribute("xmlns:pic", DRAWINGML_PICTURE);

    w.start_element("pic:nvPicPr");
    w.start_element("pic:cNvPr");
    w.attribute("id", id);
    // Without a filename the name comes from the id; id "7" gives "image7".
    w.attribute("name", has_text(image.filename) ? *image.filename : fmt::format("image{}", id));
    w.end_element();
    w.start_element("pic:cNvPicPr");
    w.end_element();
    w.end_element();

    w.start_element("pic:blipFill");
    w.start_element("a:blip");
    w.attribute("r:embed", image.rId);
    // Opacity below 1 is written in 100000ths with a floor of 0. For example, 0.5 gives 50000,
    // -0.2 gives 0, and 1 or more writes nothing.
    if (image.opacity && *image.opacity < 1) {
        w.start_element("a:alphaModFix");
        w.attribute("amt", format_integral_number(std::max(*image.opacity, 0.0) * 100000));
        w.end_element();
    }
    w.end_element();
    if (image.crop) {
        const ImageCrop& crop = *image.crop;
        const std::array<std::pair<std::string_view, const std::optional<double>*>, 4> sides = {
            {{"l", &crop.left}, {"t", &crop.top}, {"r", &crop.right}, {"b", &crop.bottom}}};
        // `a:srcRect` appears only when some side is non-zero, and zero sides are left out. A left
        // crop of 0.1 writes l="10000".
        const bool any = std::any_of(sides.begin(), sides.end(), [](const auto& side) {
            return side.second->value_or(0) != 0;
        });
        if (any) {
            w.start_element("a:srcRect");
            for (const auto& [name, side] : sides)
                if (side->value_or(0) != 0)
                    w.attribute(name, format_integral_number(**side * 100000));
            w.end_element();
        }
    }
    w.start_element("a:stretch");
    w.start_element("a:fillRect");
    w.end_element();
    w.end_element();
    w.end_element();

    w.start_element("pic:spPr");
    write_transform(w, image.transform, image.size);
    w.start_element("a:prstGeom");
    // With no shape type the geometry is "rect".
    w.attribute("prst", has_text(image.shapeType) ? std::string_view(*image.shapeType) : "rect");
    w.start_element("a:avLst");
    w.end_element();
    w.end_element();
    if (image.outline) write_outline(w, *image.outline);
    w.end_element();

    w.end_element();
    w.end_element();
    w.end_element();
    return std::move(w).finish();
}

void write_shape_fill(XmlWriter& w, const platform::Boxed<ShapeFill>& fill) {
    // A missing fill, or a fill of type "none", is written explicitly as `a:noFill`.
    if (!fill || fill->type == "none") {
        w.start_element("a:noFill");
        w.end_element();
        return;
    }
    if (fill->type == "solid") {
        // A solid fill without a colour writes nothing.
        if (fill->color) write_solid_fill(w, *fill->color);
        return;
    }
    // Any other type, or a gradient without its data, writes no fill element.
    if (fill->type != "gradient" || !fill->gradient) return;
    const GradientFill& gradient = *fill->gradient;
    w.start_element("a:gradFill");
    w.start_element("a:gsLst");
    for (const GradientStop& stop : gradient.stops) {
        w.start_element("a:gs");
        w.attribute("pos", format_number(stop.position));
        write_drawing_color(w, stop.color);
        w.end_element();
    }
    w.end_element();
    // Only linear gradients get `a:lin`, with the angle in 60000ths of a degree and 0 when none is
    // given.
    if (gradient.type == "linear") {
        w.start_element("a:lin");
        w.attribute("ang", format_number(drawing_angle(gradient.angle).value_or(0)));
        w.attribute("scaled", "1");
        w.end_element();
    }
    w.end_element();
}

std::string_view vertical_text(const Shape& shape) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> KINDS = {{
        {"vertical", "vert"},
        {"horizontal", "horz"},
        {"vertical270", "vert270"},
        {"wordArtVertical", "wordArtVert"},
        {"eastAsianVertical", "eaVert"},
        {"mongolianVertical", "mongolianVert"},
    }};
    // A named direction in the body properties is looked up first. A name not in the table falls
    // through to the body's plain vertical flag. The caller must make sure `textBody` is present.
    if (shape.textBodyProperties && shape.textBodyProperties->vertical)
        for (auto [kind, value] : KINDS)
            if (kind == *shape.textBodyProperties->vertical) return value;
    return is_set(shape.textBody->vertical) ? "vert" : "horz";
}

std::string_view text_anchor(const std::optional<std::string>& anchor) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> ANCHORS = {{
        {"top", "t"},
        {"middle", "ctr"},
        {"bottom", "b"},
        {"justified", "just"},
        {"distributed", "dist"},
    }};
    if (anchor)
        for (auto [name, value] : ANCHORS)
            if (name == *anchor) return value;
    // An empty result tells the caller to leave out `anchor`.
    return {};
}

void write_body_properties(XmlWriter& w, const Shape& shape) {
    const ShapeTextBody& body = *shape.textBody;
    const ShapeTextBodyProperties* properties =
        shape.textBodyProperties ? &*shape.textBodyProperties : nullptr;
    w.start_element("wps:bodyPr");
    // `rot` is always written, and is 0 when the body gives no rotation.
    w.attribute("rot", format_integral_number(drawing_angle(body.rotation).value_or(0)));
    w.attribute("vert", vertical_text(shape));
    if (properties != nullptr && has_text(properties->wrap)) w.attribute("wrap", *properties->wrap);
    if (auto anchor = text_anchor(body.anchor); !anchor.empty()) w.attribute("anchor", anchor);
    if (is_set(body.anchorCenter)) w.attribute("anchorCtr", "1");
    if (body.margins) {
        write_rounded_attribute(w, "lIns", body.margins->left);
        write_rounded_attribute(w, "tIns", body.margins->top);
        write_rounded_attribute(w, "rIns", body.margins->right);
        write_rounded_attribute(w, "bIns", body.margins->bottom);
    }
    // With no autoFit, or an unknown value, no autofit element is written.
    const std::string_view fit = body.autoFit ? std::string_view(*body.autoFit) : "";
    if (fit == "normal") {
        w.start_element("a:normAutofit");
        if (properties != nullptr) {
            // The scaling values are written only when the body properties are present; otherwise
            // `a:normAutofit` is empty.
            write_rounded_attribute(w, "fontScale", properties->fontScale);
            write_rounded_attribute(w, "lnSpcReduction", properties->lineSpacingReduction);
        }
        w.end_element();
    } else if (fit == "shape") {
        w.start_element("a:spAutoFit");
        w.end_element();
    } else if (fit == "none") {
        w.start_element("a:noAutofit");
        w.end_element();
    }
    w.end_element();
}

// A text box's blocks, written as in the body. A box must hold at least
// one block to be valid markup, so an empty box gets an empty paragraph, as
// an empty table cell does.
WriteResult write_text_box_content(const ShapeTextBody& body, SerializerContext& context) {
    std::string out = "<wps:txbx><w:txbxContent>";
    WrapperWriter wrappers(body.wrappers, body.content.size());
    // `i` runs one past the last block so that wrappers after the final block are written.
    for (std::size_t i = 0;; ++i) {
        TDX_TRY_VOID(wrappers.before(i, out));
        if (i == body.content.size()) break;
        out += TDX_TRY(write_block(body.content[i], context));
    }
    if (body.content.empty()) out += "<w:p/>";
    out += "</w:txbxContent></wps:txbx>";
    return out;
}

WriteResult write_shape_graphic(const Shape& shape, SerializerContext& context) {
    const bool text_box = is_text_box(shape);
    XmlWriter w(1024);
    start_graphic(w, WORDPROCESSING_SHAPE);
    w.start_element("wps:wsp");
    w.start_element("wps:cNvSpPr");
    if (text_box) w.attribute("txBox", "1");
    w.end_element();

    w.start_element("wps:spPr");
    write_transform(w, shape.transform, shape.size);
    w.start_element("a:prstGeom");
    // An empty shape type and "textBox" both fall back to "rect".
    const bool preset = !shape.shapeType.empty() && shape.shapeType != "textBox";
    w.attribute("prst", preset ? std::string_view(shape.shapeType) : "rect");
    w.start_element("a:avLst");
    w.end_element();
    w.end_element();
    // A fill element is always written, so a shape without a fill is marked `a:noFill`.
    write_shape_fill(w, shape.fill);
    if (shape.outline) write_outline(w, *shape.outline);
    w.end_element();

    if (shape.textBody) {
        // Text boxes always get their content, an empty one getting one empty paragraph. Other
        // shapes get content only when they hold blocks. Body properties always follow the
        // content.
        if (text_box || !shape.textBody->content.empty())
            w.write_raw(TDX_TRY(write_text_box_content(*shape.textBody, context)));
        write_body_properties(w, shape);
    } else {
        // Every shape carries body properties; without them the markup is
        // not a shape an application accepts.
        w.start_element("wps:bodyPr");
        w.end_element();
    }

    w.end_element();
    w.end_element();
    w.end_element();
    return std::move(w).finish();
}

}  // namespace

bool is_text_box(const Shape& shape) {
    // An explicit textBox flag wins over the shape type.
    if (shape.textBox) return *shape.textBox;
    return shape.shapeType == "textBox";
}

WriteResult write_picture_drawing(const Image& image, SerializerContext& context) {
    // A picture without a relationship id cannot point at its image, so this fails with the
    // picture's label.
    if (image.rId.empty())
        return std::unexpected(
            save_error(fmt::format("{} has no image relationship", picture_label(image))));
    // A generated id advances the shared allocator, so pictures without ids get numbers in the
    // order they are written.
    std::string id = has_text(image.id) ? *image.id : context.ids.next_drawing_id();
    std::string name;
    // The name is the first non-empty of name, title and filename. Failing all three, id "12"
    // gives "Picture 12".
    for (const auto* text : {&image.name, &image.title, &image.filename})
        if (name.empty() && has_text(*text)) name = **text;
    if (name.empty()) name = fmt::format("Picture {}", id);
    const std::string graphic = write_picture_graphic(image, id);
    // Padding wins over the effect extent; with neither, all edges are zero.
    const ImagePadding* extent = image.padding        ? &*image.padding
                                 : image.effectExtent ? &*image.effectExtent
                                                      : nullptr;
    const Frame frame{
        .id = std::move(id),
        .name = std::move(name),
        .size = image.size,
        .wrap = &image.wrap,
        .position = image.position,
        .relative_height = image.position ? image.position->relativeHeight : std::nullopt,
        .effect_extent = extent,
        .layout_in_cell = is_set(image.layoutInCell) ? "1" : "0",
        .allow_overlap = is_set(image.allowOverlap) ? "1" : "0",
        .description = &image.alt,
        .hidden = is_set(image.decorative),
        .picture = true,
    };
    return write_frame(frame, graphic);
}

WriteResult write_shape_drawing(const Shape& shape, SerializerContext& context) {
    // The graphic is written before the id is drawn, so any ids drawn while writing this shape's
    // text box come before its own.
    const std::string graphic = TDX_TRY(write_shape_graphic(shape, context));
    std::string id = has_text(shape.id) ? *shape.id : context.ids.next_drawing_id();
    std::string name = has_text(shape.name)
                           ? *shape.name
                           : fmt::format("{} {}", is_text_box(shape) ? "TextBox" : "Shape", id);
    // A relative height on the position wins over the shape's own.
    std::optional<double> relative_height = shape.position && shape.position->relativeHeight
                                                ? shape.position->relativeHeight
                                                : shape.relativeHeight;
    const Frame frame{
        .id = std::move(id),
        .name = std::move(name),
        .size = shape.size,
        .wrap = shape.wrap ? &*shape.wrap : nullptr,
        .position = shape.position,
        .relative_height = relative_height,
        .effect_extent = nullptr,
        .layout_in_cell = "1",
        .allow_overlap = "1",
        .description = nullptr,
        .hidden = false,
        .picture = false,
    };
    return write_frame(frame, graphic);
}

}  // namespace docx_parse::serializer
