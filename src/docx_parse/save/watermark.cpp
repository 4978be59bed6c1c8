/*
 * Builds the VML markup of a header watermark paragraph, for either text or a picture. Each kind
 * opens the same paragraph, run and `w:pict` frame, writes a shape type with its formula table,
 * then a shape that refers to that type. The frame is closed and the finished text returned. The
 * style fixes the size, and the shape is centred on the margins.
 */
#include "docx_parse/save/watermark.hpp"

#include <array>
#include <span>

#include <fmt/format.h>

#include "docx_parse/save/text_space.hpp"
#include "docx_parse/serializer/xml_writer.hpp"
#include "platform/core/units.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace docx_parse::save {

namespace {

using serializer::format_number;
using serializer::XmlWriter;

// `w:noProof` and `w:rPr` are closed here, so `end_frame` only has to close the three elements
// left open: `w:pict`, `w:r` and `w:p`.
void start_frame(XmlWriter& writer) {
    writer.start_element("w:p");
    writer.start_element("w:r");
    writer.start_element("w:rPr");
    writer.start_element("w:noProof");
    writer.end_element();
    writer.end_element();
    writer.start_element("w:pict");
}

// Takes the writer by rvalue, because `finish` consumes it once the frame is closed.
std::string end_frame(XmlWriter&& writer) {
    writer.end_element();  // w:pict
    writer.end_element();  // w:r
    writer.end_element();  // w:p
    return std::move(writer).finish();
}

// Writes each equation as a `v:f` in the given order. Entries refer to earlier ones by position as
// `@n`, so the order must stay as it is.
void formulas(XmlWriter& writer, std::span<const std::string_view> equations) {
    writer.start_element("v:formulas");
    for (std::string_view equation : equations) {
        writer.start_element("v:f");
        writer.attribute("eqn", equation);
        writer.end_element();
    }
    writer.end_element();
}

// Written verbatim; entries such as `mid @5 @6` refer to earlier entries by index.
constexpr std::array<std::string_view, 14> TEXT_PATH_FORMULAS = {
    "sum #0 0 10800", "prod #0 2 1",    "sum 21600 0 @1", "sum 0 0 @2",     "sum 21600 0 @3",
    "if @0 @3 0",     "if @0 21600 @1", "if @0 0 @2",     "if @0 @4 21600", "mid @5 @6",
    "mid @8 @5",      "mid @7 @8",      "mid @6 @7",      "sum @6 0 @5"};

constexpr std::array<std::string_view, 12> PICTURE_FRAME_FORMULAS = {
    "if lineDrawn pixelLineWidth 0",
    "sum @0 1 0",
    "sum 0 0 @1",
    "prod @2 1 2",
    "prod @3 21600 pixelWidth",
    "prod @3 21600 pixelHeight",
    "sum @0 0 1",
    "prod @6 1 2",
    "prod @7 21600 pixelWidth",
    "sum @8 21600 0",
    "prod @7 21600 pixelHeight",
    "sum @10 21600 0"};

std::string write_text_watermark(const TextWatermark& watermark) {
    const std::string text = platform::unicode::sanitize_utf8(watermark.text);
    std::uint64_t units = platform::unicode::utf16_length(trim_space(text));
    // Text that is empty or all white space still counts as one unit, so it gets the minimum size.
    if (units == 0) units = 1;
    // The width is 26pt per UTF-16 unit of the trimmed text, clamped to 120–468pt, and the height
    // is half the width. For example, "DRAFT" gives 5 × 26 = 130pt wide and 65pt high. Four units
    // give 104, raised to 120, and 19 units give 494, cut to 468.
    double width = 26.0 * static_cast<double>(units);
    if (width < 121) width = 120;
    if (width > 468) width = 468;
    const double height = width * 0.5;
    // Only the exact layout "diagonal" rotates the shape; any other value leaves it unrotated.
    const std::string_view rotation = watermark.layout == "diagonal" ? ";rotation:315" : "";
    const std::string style = fmt::format(
        "position:absolute;margin-left:0;margin-top:0;width:{}pt;height:{}pt{};"
        "z-index:-251658240;mso-position-horizontal:center;"
        "mso-position-horizontal-relative:margin;mso-position-vertical:center;"
        "mso-position-vertical-relative:margin",
        format_number(width), format_number(height), rotation);
    // A missing font size is written as 1pt.
    const std::string path_style = fmt::format("font-family:\"{}\";font-size:{}pt", watermark.font,
                                               format_number(watermark.fontSize.value_or(1)));

    XmlWriter writer(1600);
    start_frame(writer);
    writer.start_element("v:shapetype");
    // The shape below names this type as `#_x0000_t136`, so the two ids must stay in step.
    writer.attribute("id", "_x0000_t136");
    writer.attribute("coordsize", "21600,21600");
    writer.attribute("o:spt", "136");
    writer.attribute("adj", "10800");
    writer.attribute("path", "m@7,l@8,m@5,21600l@6,21600e");
    formulas(writer, TEXT_PATH_FORMULAS);
    writer.start_element("v:path");
    writer.attribute("textpathok", "t");
    writer.attribute("o:connecttype", "custom");
    writer.attribute("o:connectlocs", "@9,0;@10,10800;@9,21600;@11,10800");
    writer.attribute("o:connectangles", "270,180,90,0");
    writer.end_element();
    writer.start_element("v:textpath");
    writer.attribute("on", "t");
    writer.attribute("fitshape", "t");
    writer.end_element();
    writer.start_element("v:handles");
    writer.start_element("v:h");
    writer.attribute("position", "#0,bottomRight");
    writer.attribute("xrange", "6629,14971");
    writer.end_element();
    writer.end_element();
    writer.start_element("o:lock");
    writer.attribute("v:ext", "edit");
    writer.attribute("text", "t");
    writer.attribute("shapetype", "t");
    writer.end_element();
    writer.end_element();  // v:shapetype

    writer.start_element("v:shape");
    writer.attribute("id", "PowerPlusWaterMarkObject1");
    writer.attribute("o:spid", "_x0000_s2049");
    writer.attribute("type", "#_x0000_t136");
    writer.attribute("style", style);
    writer.attribute("o:allowincell", "f");
    writer.attribute("fillcolor", watermark.color);
    writer.attribute("stroked", "f");
    // Only a semitransparent watermark gets a `v:fill` at half opacity; otherwise no fill element
    // is written.
    if (watermark.semitransparent) {
        writer.start_element("v:fill");
        writer.attribute("opacity", ".5");
        writer.end_element();
    }
    writer.start_element("v:textpath");
    writer.attribute("style", path_style);
    writer.attribute("string", watermark.text);
    writer.end_element();
    writer.end_element();  // v:shape
    return end_frame(std::move(writer));
}

std::string write_picture_watermark(const PictureWatermark& watermark) {
    // Without a relationship ID the image cannot be referenced, so no paragraph is written at all.
    if (!serializer::has_text(watermark.relId)) return {};
    // A scale of 0 is treated as 1, so the picture never collapses to zero size.
    const double scale = watermark.scale == 0 ? 1 : watermark.scale;
    // A missing width defaults to 311.4pt, and a missing height takes the width, giving a square.
    // Both are scaled afterwards: 200pt by 200pt at scale 0.5 is written as 100pt by 100pt.
    const double width = watermark.widthEmu ? *watermark.widthEmu / platform::EMU_PER_POINT : 311.4;
    const double height =
        watermark.heightEmu ? *watermark.heightEmu / platform::EMU_PER_POINT : width;
    const std::string style = fmt::format(
        "position:absolute;margin-left:0;margin-top:0;width:{}pt;height:{}pt;"
        "z-index:-251657216;mso-position-horizontal:center;"
        "mso-position-horizontal-relative:margin;mso-position-vertical:center;"
        "mso-position-vertical-relative:margin",
        format_number(scale * width), format_number(scale * height));

    XmlWriter writer(1400);
    start_frame(writer);
    writer.start_element("v:shapetype");
    writer.attribute("id", "_x0000_t75");
    writer.attribute("coordsize", "21600,21600");
    writer.attribute("o:spt", "75");
    writer.attribute("o:preferrelative", "t");
    writer.attribute("path", "m@4@5l@4@11@9@11@9@5xe");
    writer.attribute("filled", "f");
    writer.attribute("stroked", "f");
    writer.start_element("v:stroke");
    writer.attribute("joinstyle", "miter");
    writer.end_element();
    formulas(writer, PICTURE_FRAME_FORMULAS);
    writer.start_element("v:path");
    writer.attribute("o:extrusionok", "f");
    writer.attribute("gradientshapeok", "t");
    writer.attribute("o:connecttype", "rect");
    writer.end_element();
    writer.start_element("o:lock");
    writer.attribute("v:ext", "edit");
    writer.attribute("aspectratio", "t");
    writer.end_element();
    writer.end_element();  // v:shapetype

    writer.start_element("v:shape");
    writer.attribute("id", "WordPictureWatermark1");
    writer.attribute("o:spid", "_x0000_s2050");
    // Refers to the `_x0000_t75` shape type written just above.
    writer.attribute("type", "#_x0000_t75");
    writer.attribute("style", style);
    writer.attribute("o:allowincell", "f");
    writer.start_element("v:imagedata");
    writer.attribute("r:id", *watermark.relId);
    writer.attribute("o:title", "watermark");
    // Washout adds two fixed image adjustments to `v:imagedata`; without it the image is
    // referenced plain.
    if (watermark.washout) {
        writer.attribute("gain", "19661f");
        writer.attribute("blacklevel", "22938f");
    }
    writer.end_element();
    writer.end_element();  // v:shape
    return end_frame(std::move(writer));
}

}  // namespace

// A text watermark goes to the text writer; any other value is read as a picture watermark.
std::string write_watermark_paragraph(const Watermark& watermark) {
    if (const auto* text = std::get_if<TextWatermark>(&watermark.value))
        return write_text_watermark(*text);
    return write_picture_watermark(std::get<PictureWatermark>(watermark.value));
}

}  // namespace docx_parse::save
