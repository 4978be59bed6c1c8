/*
 * Builds an `Image` from a `w:drawing` that holds a picture and not a text box.
 * `read_picture_frame` finds the frame and reads `wp:docPr` into `DocProperties`, along with the
 * extent and effect extent. It then reads the placement: wrap, flags and position for an anchored
 * frame, or only the four distances for an inline one. Next it resolves the blip's relationship to
 * a media part, then reads the transform, crop, preset geometry, blip opacity and effects, and the
 * outline. The rotated bounds must come after the size and transform, because they are computed
 * from both. Hyperlink targets go through `is_allowed_link_target`, which lets relative targets
 * through and accepts only a short list of schemes.
 */
#include "docx_parse/image/picture_reader.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_parse/drawingml/anchor_reader.hpp"
#include "docx_parse/drawingml/drawing_values.hpp"
#include "docx_parse/drawingml/frame_reader.hpp"
#include "docx_parse/drawingml/outline_reader.hpp"
#include "docx_parse/package_parts/media.hpp"
#include "docx_parse/properties/unicode_text.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/unicode/white_space.hpp"
#include "platform/unicode/scalar_prefix.hpp"

namespace docx_parse::image {

namespace {

using drawingml::attribute_is_one;
using drawingml::child_named;
using drawingml::copied_attribute;
using drawingml::finite_number;
using drawingml::leading_number;
using platform::xml::XmlElement;

// What `wp:docPr` says of the picture.
struct DocProperties {
    // Each of these is absent when its attribute is missing or empty.
    std::optional<std::string> id, name, descr, title;
    bool decorative = false;
    bool hidden = false;
    // This is set whenever `a:hlinkClick` exists, even when its `r:id` is missing or empty and
    // `link_id` stays absent.
    bool has_link = false;
    std::optional<std::string> link_id;
    std::optional<std::string> tooltip, target_frame;
    // Only an explicit "0" on `a:hlinkClick` turns history off.
    bool history = true;
};

std::optional<std::string> non_empty(const XmlElement* element, std::string_view name) {
    auto value = copied_attribute(element, name);
    // An empty attribute is treated as absent, so "" never reaches the image's fields.
    if (value && value->empty()) return std::nullopt;
    return value;
}

DocProperties read_doc_properties(const XmlElement* doc_pr) {
    DocProperties out;
    if (doc_pr == nullptr) return out;
    out.id = non_empty(doc_pr, "id");
    out.name = non_empty(doc_pr, "name");
    out.descr = non_empty(doc_pr, "descr");
    out.title = non_empty(doc_pr, "title");
    // The picture is decorative either through the attribute "1" or through an `adec:decorative`
    // child.
    out.decorative =
        attribute_is_one(doc_pr, "decorative") || doc_pr->child_named("adec:decorative") != nullptr;
    out.hidden = attribute_is_one(doc_pr, "hidden");
    if (const XmlElement* link = doc_pr->child_named("a:hlinkClick")) {
        out.has_link = true;
        if (const auto id = link->attribute("r", "id"); id && !id->empty()) {
            out.link_id = std::string(*id);
        }
        out.tooltip = copied_attribute(link, "tooltip");
        out.target_frame = copied_attribute(link, "tgtFrame");
        out.history = link->attribute_named("history") != "0";
    }
    return out;
}

// 0 for a missing or unreadable edge; nothing when every edge is 0.
std::optional<ImagePadding> read_effect_extent(const XmlElement* extent) {
    if (extent == nullptr) return std::nullopt;
    const auto edge = [&](std::string_view name) {
        return leading_number(extent, name).value_or(0);
    };
    const double t = edge("t"), b = edge("b"), l = edge("l"), r = edge("r");
    // For example, t=0, b=0, l=12700, r=0 still gives padding, with only the left edge nonzero.
    if (t == 0 && b == 0 && l == 0 && r == 0) return std::nullopt;
    return ImagePadding{t, b, l, r};
}

std::string blip_relationship_id(const XmlElement* blip) {
    if (blip == nullptr) return {};
    // `r:embed` is preferred over `r:link`; with neither, the empty id is passed on to
    // `new_picture_image`.
    if (auto id = blip->attribute("r", "embed")) return std::string(*id);
    if (auto id = blip->attribute("r", "link")) return std::string(*id);
    return {};
}

std::optional<Transform2D> read_picture_transform(const XmlElement* properties) {
    const XmlElement* xfrm = child_named(properties, "a:xfrm");
    if (xfrm == nullptr) return std::nullopt;
    Transform2D transform;
    transform.rotation = drawingml::angle_degrees(xfrm, "rot");
    if (attribute_is_one(xfrm, "flipH")) transform.flipH = true;
    if (attribute_is_one(xfrm, "flipV")) transform.flipV = true;
    // An `a:xfrm` with no rotation and no flips gives no transform.
    if (!transform.rotation && !transform.flipH && !transform.flipV) return std::nullopt;
    return transform;
}

// An anchored picture's stacking order: blank is 0, else the whole trimmed
// text as a decimal number.
std::optional<double> picture_relative_height(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    const std::string_view trimmed = platform::unicode::trim_unicode_space(*text);
    // Empty or whitespace-only text means 0, and " 5 " is read as 5.
    if (trimmed.empty()) return 0.0;
    return drawingml::whole_decimal(trimmed);
}

void read_anchored_placement(const XmlElement& anchor, bool doc_hidden, Image& image) {
    const bool behind = attribute_is_one(&anchor, "behindDoc");
    const bool anchor_hidden = attribute_is_one(&anchor, "hidden");
    const auto relative_height = picture_relative_height(anchor.attribute_named("relativeHeight"));
    const bool use_simple = attribute_is_one(&anchor, "simplePos");
    const XmlElement* simple = anchor.child_named("wp:simplePos");
    const bool locked = anchor.child_named("a:graphicFrameLocks") != nullptr;
    const XmlElement* horizontal = anchor.child_named("wp:positionH");
    const XmlElement* vertical = anchor.child_named("wp:positionV");

    // The wrap is read before the early return below, so it is set even when no position is built.
    image.wrap = drawingml::read_wrap(drawingml::find_wrap_element(anchor), behind,
                                      drawingml::read_anchor_distances(anchor));
    // An absent attribute gives nothing, "1" gives true, and any other value, "true" included,
    // gives false.
    const auto flag = [&](std::string_view name) -> std::optional<bool> {
        const auto value = anchor.attribute_named(name);
        if (!value) return std::nullopt;
        return *value == "1";
    };
    image.layoutInCell = flag("layoutInCell");
    image.allowOverlap = flag("allowOverlap");

    // With none of these facts, the position stays unset; a hidden `docPr` alone is enough to
    // build one.
    if (horizontal == nullptr && vertical == nullptr && !relative_height && !use_simple &&
        !doc_hidden && !anchor_hidden && !locked) {
        return;
    }
    ImagePosition position;
    // A missing or unreadable axis falls back to "column" horizontally and "paragraph" vertically.
    position.horizontal =
        drawingml::read_position_h(horizontal).value_or(PositionAxis::named("column"));
    position.vertical =
        drawingml::read_position_v(vertical).value_or(PositionAxis::named("paragraph"));
    if (simple != nullptr) {
        position.simplePos =
            OptionalPoint{leading_number(simple, "x"), leading_number(simple, "y")};
    }
    position.relativeHeight = relative_height;
    // These flags are set only when true, so false stays absent.
    if (use_simple) position.useSimplePos = true;
    if (behind) position.behindDoc = true;
    if (anchor_hidden || doc_hidden) position.hidden = true;
    if (locked) position.locked = true;
    image.position = std::move(position);
}

std::optional<ImageCrop> read_crop(const XmlElement* source_rect) {
    if (source_rect == nullptr) return std::nullopt;
    const auto edge = [&](std::string_view name) -> std::optional<double> {
        const auto value = leading_number(source_rect, name);
        // A zero edge is treated as absent; any other value is divided by `PERCENT_UNITS`.
        if (!value || *value == 0) return std::nullopt;
        return *value / drawingml::PERCENT_UNITS;
    };
    ImageCrop crop{edge("l"), edge("t"), edge("r"), edge("b")};
    if (!crop.left && !crop.top && !crop.right && !crop.bottom) return std::nullopt;
    return crop;
}

std::optional<ImageEffect> read_blip_effect(const XmlElement& element) {
    const std::string_view name = element.local_name();
    ImageEffect effect;
    if (name == "lum") {
        effect.kind = "brightnessContrast";
        effect.amount = leading_number(&element, "bright");
        effect.threshold = leading_number(&element, "contrast");
    } else if (name == "blur") {
        effect.kind = "blur";
        effect.amount = leading_number(&element, "rad");
    } else if (name == "satMod" || name == "satOff") {
        effect.kind = "saturation";
        effect.amount = leading_number(&element, "val");
    } else if (name == "grayscl") {
        effect.kind = "grayscale";
    } else if (name == "biLevel") {
        effect.kind = "biLevel";
        effect.threshold = leading_number(&element, "thresh");
    } else if (name == "duotone") {
        effect.kind = "duotone";
        effect.rawName = "duotone";
    } else if (name == "clrChange") {
        effect.kind = "colorChange";
        effect.rawName = "clrChange";
    } else if (name == "alphaModFix") {
        return std::nullopt;  // it gives the opacity
    } else if (platform::ascii_lowercase(name).find("alpha") != std::string::npos) {
        effect.kind = "alpha";
        effect.amount = leading_number(&element, "amt");
    } else {
        effect.kind = "unknown";
        // An unknown name is kept, cut to `MAX_EFFECT_NAME_CHARS` characters.
        effect.rawName = platform::unicode::truncate_chars(name, MAX_EFFECT_NAME_CHARS);
    }
    return effect;
}

void read_blip(const XmlElement& blip, Image& image) {
    if (const auto amount = leading_number(blip.child_named("a:alphaModFix"), "amt")) {
        // An amount at or above `PERCENT_UNITS` leaves the opacity absent. A lower amount is
        // scaled and clamped, so a negative one gives 0.
        if (*amount < drawingml::PERCENT_UNITS) {
            image.opacity = std::clamp(*amount / drawingml::PERCENT_UNITS, 0.0, 1.0);
        }
    }
    std::vector<ImageEffect> ordered;
    std::size_t visited = 0;
    for (const XmlElement& element : blip.elements()) {
        // Every child element counts toward the cap, including those that yield no effect, such as
        // `alphaModFix`.
        if (visited++ == MAX_PICTURE_EFFECTS) break;
        if (auto effect = read_blip_effect(element)) ordered.push_back(std::move(*effect));
    }
    if (!ordered.empty()) {
        ImageEffects effects;
        effects.ordered = std::move(ordered);
        image.effects = std::move(effects);
    }
}

std::optional<ImageRotationBounds> rotation_bounds(const Image& image) {
    if (!image.transform || !image.transform->rotation || *image.transform->rotation == 0) {
        return std::nullopt;
    }
    const double angle = *image.transform->rotation * std::numbers::pi / 180;
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    const double w = image.size.width;
    const double h = image.size.height;
    // These are the bounds of the rotated box. For example, w=200, h=100 at 90° gives s=1 and c≈0,
    // so width≈100 and height≈200, with offsets (200−100)/2=50 and (100−200)/2=−50.
    const double width = std::abs(s * h) + std::abs(c * w);
    const double height = std::abs(s * w) + std::abs(c * h);
    // Turning an extent near the largest number can overflow it.
    return ImageRotationBounds{finite_number(width), finite_number(height),
                               finite_number((w - width) / 2), finite_number((h - height) / 2)};
}

// TAB, LF and CR dropped, then every leading character up to U+0020.
std::string cleaned_link_target(std::string_view target) {
    std::string out;
    for (char c : target) {
        if (c == '\t' || c == '\n' || c == '\r') continue;
        // Leading bytes up to 0x20 are dropped only while nothing has been kept yet. Bytes from
        // 0x80 up compare as unsigned and are kept.
        if (out.empty() && static_cast<unsigned char>(c) <= 0x20) continue;
        out.push_back(c);
    }
    return out;
}

void read_hyperlink(const DocProperties& doc, const RelationshipMap& relationships, Image& image) {
    if (!doc.link_id) return;
    const Relationship* relationship = relationships.find(*doc.link_id);
    if (relationship == nullptr || relationship->target.empty()) return;
    const std::string cleaned = cleaned_link_target(relationship->target);
    // The cleaned text is used only for this check. For example, " javascript:x" is cleaned to
    // "javascript:x" and rejected.
    if (cleaned.empty() || !is_allowed_link_target(cleaned)) return;
    // The image keeps the relationship's raw target, not the cleaned one.
    image.hlinkHref = relationship->target;
    ImageHyperlink link;
    link.href = relationship->target;
    link.tooltip = doc.tooltip;
    link.target = doc.target_frame;
    link.history = doc.history;
    image.hyperlink = std::move(link);
}

}  // namespace

bool is_allowed_link_target(std::string_view target) {
    const std::size_t colon = target.find(':');
    // A target with no colon, or with a colon first, counts as relative and is allowed.
    if (colon == std::string_view::npos || colon == 0) return true;
    const std::string_view scheme = target.substr(0, colon);
    // Text that does not start with a letter is not a scheme, so for example "1:foo" is allowed.
    if (!platform::is_ascii_letter(scheme.front())) return true;
    for (char c : scheme) {
        const bool allowed = platform::is_ascii_letter(c) || platform::is_ascii_digit(c) ||
                             c == '+' || c == '-' || c == '.';
        if (!allowed) return true;  // not a scheme: a path holding a colon
    }
    // Schemes are compared without regard to case, so "HTTPS:" passes. "C:\docs" is rejected,
    // because "C" reads as a scheme.
    const std::string lower = platform::ascii_lowercase(scheme);
    return lower == "http" || lower == "https" || lower == "mailto" || lower == "tel" ||
           lower == "ftp";
}

std::optional<Image> read_picture_frame(const XmlElement& drawing,
                                        const RelationshipMap* relationships,
                                        const MediaCollection& media) {
    // Text boxes give nothing here.
    if (drawingml::drawing_has_text_box(drawing)) return std::nullopt;
    const drawingml::DrawingFrame found = drawingml::find_drawing_frame(drawing);
    if (found.frame == nullptr) return std::nullopt;
    const XmlElement& frame = *found.frame;

    const XmlElement* extent = frame.child_named("wp:extent");
    const auto effect_extent = read_effect_extent(frame.child_named("wp:effectExtent"));
    const DocProperties doc = read_doc_properties(frame.child_named("wp:docPr"));
    const XmlElement* picture = child_named(found.graphic_data, "pic:pic");
    const XmlElement* blip_fill = child_named(picture, "pic:blipFill");
    const XmlElement* blip = child_named(blip_fill, "a:blip");
    const XmlElement* properties = child_named(picture, "pic:spPr");

    // The image is built from the blip's relationship id, which is empty when there is no blip.
    Image image = new_picture_image(blip_relationship_id(blip));
    // A missing extent gives 0 on each axis.
    image.size = {leading_number(extent, "cx").value_or(0),
                  leading_number(extent, "cy").value_or(0)};
    if (found.anchored) {
        read_anchored_placement(frame, doc.hidden, image);
    } else {
        // An inline frame takes only its four distances from the frame's own attributes and gets
        // no position.
        image.wrap.distT = leading_number(&frame, "distT");
        image.wrap.distB = leading_number(&frame, "distB");
        image.wrap.distL = leading_number(&frame, "distL");
        image.wrap.distR = leading_number(&frame, "distR");
    }

    image.id = doc.id;
    image.name = doc.name;
    image.alt = doc.descr;
    image.title = doc.title;
    if (doc.decorative) image.decorative = true;
    ResolvedMedia resolved = resolve_media_part(image.rId, relationships, media);
    image.src = std::move(resolved.src);
    image.mimeType = std::move(resolved.mimeType);
    image.filename = std::move(resolved.filename);
    // The effect extent is stored both as padding and as `effectExtent`.
    image.padding = effect_extent;
    image.transform = read_picture_transform(properties);
    image.crop = read_crop(child_named(blip_fill, "a:srcRect"));
    if (const auto preset = copied_attribute(child_named(properties, "a:prstGeom"), "prst");
        preset && !preset->empty() && *preset != "rect") {
        image.shapeType = preset;
    }
    if (blip != nullptr) read_blip(*blip, image);
    // The outline is read only when `pic:pic` exists.
    if (picture != nullptr) image.outline = drawingml::read_line_outline(properties);
    // This must come after the size and transform are set, since the bounds are computed from
    // them.
    image.rotationBounds = rotation_bounds(image);
    image.effectExtent = effect_extent;
    // Without relationships the link id cannot be resolved, so no hyperlink is set.
    if (relationships != nullptr) read_hyperlink(doc, *relationships, image);
    return image;
}

}  // namespace docx_parse::image
