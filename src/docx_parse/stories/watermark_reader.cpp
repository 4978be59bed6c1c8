/*
 * Finds a header's watermark among its VML shapes. The first shape that qualifies decides the
 * result: it becomes a text watermark when it has a textpath child and a picture watermark when it
 * has imagedata. Text marks take their string, a cleaned font family, the fill color, and whether
 * the fill opacity is below one. Picture marks resolve their relationship Id to a media entry
 * through several path guesses and take width and height from the shape's style in EMU. The
 * absolute style rotation, compared against a threshold, sets a text mark's layout.
 */
#include "docx_parse/stories/watermark_reader.hpp"

#include <array>
#include <cmath>
#include <string>

#include "docx_parse/vml/vml_shapes.hpp"
#include "docx_parse/vml/vml_style.hpp"
#include "docx_parse/vml/vml_values.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_parse {
namespace {

using platform::xml::XmlElement;

// Strips quote characters, then literal &quot; runs at either end, then control bytes, then
// Unicode space, and cuts the result to MAX_WATERMARK_FONT_BYTES. For example, 'Calibri Light'
// becomes Calibri Light. An empty result falls back to the default font.
std::string clean_font_family(std::string_view written) {
    std::string font;
    font.reserve(written.size());
    for (char c : written) {
        if (c != '"' && c != '\'') font.push_back(c);
    }
    constexpr std::string_view QUOT = "&quot;";
    std::string_view view = font;
    while (view.starts_with(QUOT)) view.remove_prefix(QUOT.size());
    while (view.ends_with(QUOT)) view.remove_suffix(QUOT.size());
    std::string visible;
    visible.reserve(view.size());
    for (char c : view) {
        const auto byte = static_cast<unsigned char>(c);
        // Drops C0 control bytes and DEL. Bytes of 0x80 and above pass through, so UTF-8 sequences
        // are kept.
        if (byte < 0x20 || byte == 0x7F) continue;
        visible.push_back(c);
    }
    const std::string_view trimmed = vml::cut_utf8_bytes(
        platform::unicode::trim_unicode_space(visible), MAX_WATERMARK_FONT_BYTES);
    if (trimmed.empty()) return std::string(DEFAULT_WATERMARK_FONT);
    return std::string(trimmed);
}

TextWatermark read_text_watermark(const XmlElement& shape, const XmlElement& textpath,
                                  std::string layout) {
    TextWatermark mark;
    // The text is capped at MAX_WATERMARK_TEXT_BYTES. A textpath without a string leaves it empty.
    if (auto text = textpath.attribute_named("string")) {
        mark.text = std::string(vml::cut_utf8_bytes(*text, MAX_WATERMARK_TEXT_BYTES));
    }
    const vml::VmlStyle path_style = vml::parse_vml_style(textpath.attribute_named("style"));
    // When the style has no font-family, the default name still goes through the cleaning.
    mark.font = clean_font_family(path_style.find("font-family").value_or(DEFAULT_WATERMARK_FONT));
    if (const XmlElement* fill = shape.child_by_local_name("fill")) {
        if (auto opacity = fill->attribute_named("opacity")) {
            const auto value = vml::parse_leading_float(*opacity);
            // An unparseable opacity counts as opaque. For example, 0.5 gives semitransparent and
            // 1 does not. Without a fill child or an opacity, the field keeps its default.
            mark.semitransparent = value && *value < 1.0;
        }
    }
    mark.color = vml::vml_color_text(shape.attribute_named("fillcolor"));
    mark.layout = std::move(layout);
    return mark;
}

// The media entry a relationship target names, tried as written, without
// leading slashes, under word/, and by file name under word/media/ and
// media/.
const MediaEntry* find_watermark_media(std::string_view target, const MediaCollection& media) {
    std::string_view stripped = target;
    while (stripped.starts_with('/')) stripped.remove_prefix(1);
    const std::size_t slash = target.rfind('/');
    const std::string_view file =
        slash == std::string_view::npos ? target : target.substr(slash + 1);
    // For the target media/image1.png the candidates are media/image1.png twice,
    // word/media/image1.png twice, and media/image1.png.
    const std::array<std::string, 5> candidates = {
        std::string(target), std::string(stripped), std::string("word/").append(stripped),
        std::string("word/media/").append(file), std::string("media/").append(file)};
    // Candidates are tried in order, each against every media key ignoring ASCII case, so an
    // earlier candidate's match wins. The cost is candidates times entries.
    for (const std::string& candidate : candidates) {
        for (const auto& [key, entry] : media.entries()) {
            if (platform::equals_ignoring_ascii_case(key, candidate)) return entry.get();
        }
    }
    return nullptr;
}

PictureWatermark read_picture_watermark(const XmlElement& image, const vml::VmlStyle& style,
                                        const RelationshipMap* relationships,
                                        const MediaCollection* media) {
    PictureWatermark mark;
    std::string_view rel_id;
    // r:id is preferred over r:embed, then a bare id. When none is present, relId stays unset.
    if (auto id = image.attribute_named("r:id")) {
        rel_id = *id;
    } else if (auto embed = image.attribute_named("r:embed")) {
        rel_id = *embed;
    } else if (auto bare = image.attribute_named("id")) {
        rel_id = *bare;
    }
    if (!rel_id.empty()) mark.relId = std::string(rel_id);
    const Relationship* relationship = relationships ? relationships->find(rel_id) : nullptr;
    if (relationship && !relationship->target.empty() && media) {
        if (const MediaEntry* entry = find_watermark_media(relationship->target, *media)) {
            mark.mediaPath = entry->path;
            mark.contentType = entry->mimeType;
            // Falls back to the base64 text when the entry has no data URL.
            mark.dataUrl = entry->dataUrl.empty() ? entry->base64 : entry->dataUrl;
        }
    }
    // Either gain or blacklevel on the image marks it washed out, whatever their values.
    mark.washout = image.attribute_named("gain").has_value() ||
                   image.attribute_named("blacklevel").has_value();
    // Style lengths are converted to pixels and then to EMU. A missing or unreadable length leaves
    // that size unset.
    auto emu_of = [&style](std::string_view key) -> std::optional<double> {
        const auto px = vml::vml_length(style.find(key), true);
        return px ? vml::px_to_emu(*px) : std::nullopt;
    };
    mark.widthEmu = emu_of("width");
    mark.heightEmu = emu_of("height");
    return mark;
}

}  // namespace

bool is_watermark_shape(const XmlElement& shape) {
    const XmlElement* textpath = shape.child_by_local_name("textpath");
    const std::string lower_id =
        platform::ascii_lowercase(shape.attribute_named("id").value_or(""));
    // A shape that is_vml_watermark rejects is still accepted when it carries a textpath.
    if (!vml::is_vml_watermark(shape, lower_id) && textpath == nullptr) return false;
    // A shape that shows neither text nor an image yields nothing, so its
    // style is not worth reading.
    return textpath != nullptr || shape.child_by_local_name("imagedata") != nullptr;
}

std::optional<Watermark> detect_watermark(const XmlElement& root,
                                          const RelationshipMap* relationships,
                                          const MediaCollection* media) {
    // The first accepted shape returns, and later shapes are not examined.
    for (const XmlElement* shape : vml::collect_vml_shapes(root)) {
        if (!is_watermark_shape(*shape)) continue;
        const XmlElement* textpath = shape->child_by_local_name("textpath");
        const XmlElement* image = shape->child_by_local_name("imagedata");
        const vml::VmlStyle style = vml::parse_vml_style(shape->attribute_named("style"));
        const auto rotation = style.find("rotation").and_then([](std::string_view v) {
            return vml::parse_leading_float(v);
        });
        // A rotation whose magnitude exceeds WATERMARK_ROTATION_THRESHOLD, in either direction,
        // gives diagonal. A missing or unparseable rotation gives horizontal.
        std::string layout = rotation && std::fabs(*rotation) > WATERMARK_ROTATION_THRESHOLD
                                 ? "diagonal"
                                 : "horizontal";
        // A textpath takes precedence when a shape has both a textpath and imagedata.
        if (textpath) return Watermark{read_text_watermark(*shape, *textpath, std::move(layout))};
        // is_watermark_shape only accepts shapes with a textpath or imagedata, so an accepted
        // shape always returns on one of these two lines.
        if (image) return Watermark{read_picture_watermark(*image, style, relationships, media)};
    }
    return std::nullopt;
}

}  // namespace docx_parse
