/*
 * Turns the VML inside a drawing element into a horizontal rule, a picture or nothing.
 * read_vml_drawing first tries find_rule, which walks the tree with walk_vml and accepts only a
 * drawing whose sole VML shape is a rect flagged o:hr. Failing that, it walks again and builds an
 * Image from the first named VML shape that carries image data with a relationship id and is not a
 * watermark. During each walk, a NamespaceScope follows the xmlns declarations down the tree, so
 * element and Office attribute prefixes resolve against the declarations in force. When the style
 * lacks a width or height, the picture's own file header supplies one through image_header_size.
 */
#include "docx_parse/vml/vml_drawing.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/drawingml/drawing_values.hpp"
#include "docx_parse/package_parts/media.hpp"
#include "docx_parse/vml/vml_shapes.hpp"
#include "docx_parse/vml/vml_style.hpp"
#include "docx_parse/vml/vml_values.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/hash/base64.hpp"
#include "platform/unicode/white_space.hpp"
#include "platform/xml/queries.hpp"

namespace docx_parse::vml {

namespace {

using drawingml::attribute_by_local_name;
using platform::xml::XmlAttribute;
using platform::xml::XmlElement;
using platform::xml::XmlNode;

constexpr std::string_view VML_NAMESPACE = "urn:schemas-microsoft-com:vml";
constexpr std::string_view OFFICE_NAMESPACE = "urn:schemas-microsoft-com:office:office";
// Already in EMU, the same unit positive_emu returns, because read_rule uses it directly as a
// fallback for that result.
constexpr double DEFAULT_RULE_HEIGHT = 19050;

// The namespace declarations met from the outer element down: a stack of
// (prefix, uri) with the innermost last, prefix empty for the default.
class NamespaceScope {
  public:
    // mark and release pair up. Take a mark before an element's declarations are added, and
    // release to it when leaving that element, so its bindings drop out of scope.
    std::size_t mark() const { return declarations_.size(); }
    void release(std::size_t mark) { declarations_.resize(mark); }
    // The stored views point into the element's attributes, so those elements must outlive any
    // lookup made through this scope.
    void declare_from(const XmlElement& element) {
        for (const XmlAttribute& attribute : element.attributes()) {
            if (attribute.name == "xmlns") {
                declarations_.emplace_back("", attribute.value);
            } else if (attribute.name.starts_with("xmlns:")) {
                // Drops the six characters of "xmlns:", so "xmlns:v" binds the prefix "v".
                declarations_.emplace_back(attribute.name.substr(6), attribute.value);
            }
        }
    }
    std::optional<std::string_view> uri(std::string_view prefix) const {
        // Searching from the innermost end lets a nested declaration of the same prefix shadow an
        // outer one.
        for (auto it = declarations_.rbegin(); it != declarations_.rend(); ++it) {
            if (it->first == prefix) return it->second;
        }
        return std::nullopt;
    }
    // A prefix bound to `uri`, or the conventional prefix left undeclared.
    bool names(std::string_view prefix, std::string_view conventional,
               std::string_view namespace_uri) const {
        // A bound prefix must map to namespace_uri, and an unbound one passes only if it equals
        // the conventional prefix. For example, "v" with no declaration passes, "x" bound to the
        // VML URI passes, and "v" bound to another URI fails.
        const auto bound = uri(prefix);
        return bound ? *bound == namespace_uri : prefix == conventional;
    }

  private:
    std::vector<std::pair<std::string_view, std::string_view>> declarations_;
};

bool is_vml_element(const XmlElement& element, const NamespaceScope& scope) {
    // An unprefixed element is looked up under the empty prefix, so it counts as VML only when a
    // default namespace declaration in scope names the VML URI.
    return scope.names(element.prefix().value_or(""), "v", VML_NAMESPACE);
}

std::optional<std::string_view> office_attribute(const XmlElement& element,
                                                 const NamespaceScope& scope,
                                                 std::string_view local) {
    // Returns the first attribute, in attribute order, that either is unprefixed with the wanted
    // name or has that local name with a prefix naming the Office namespace.
    for (const XmlAttribute& attribute : element.attributes()) {
        if (attribute.name == local) return attribute.value;
        const auto prefix = platform::xml::prefix_of(attribute.name);
        if (!prefix || platform::xml::local_name(attribute.name) != local) continue;
        if (scope.names(*prefix, "o", OFFICE_NAMESPACE)) return attribute.value;
    }
    return std::nullopt;
}

bool office_flag(const XmlElement& element, const NamespaceScope& scope, std::string_view local) {
    const auto value = office_attribute(element, scope, local);
    // An absent attribute, and any other spelling such as "True", reads as false.
    return value == "true" || value == "t" || value == "1";
}

// Depth first from `root` (itself included), at most 256 levels and 10000
// matches; `visit` gets each element with the declarations in scope and
// returns whether it matched.
template <class Visit>
void walk_vml(const XmlElement& root, Visit&& visit) {
    NamespaceScope scope;
    std::size_t matched = 0;
    // Each frame holds the siblings still to visit at one level, plus the scope mark taken before
    // their parent declared its namespaces. The root frame's mark is 0, so popping it also clears
    // the root's declarations.
    struct Frame {
        std::span<const XmlNode> rest;
        std::size_t mark;
    };
    scope.declare_from(root);
    // The root is visited before any frame exists, and a match there counts toward the
    // MAX_VML_SHAPES cap like any other.
    if (visit(root, scope) && ++matched >= MAX_VML_SHAPES) return;
    std::vector<Frame> stack{{root.children(), 0}};
    while (!stack.empty()) {
        // top must not be used after the push_back below, which can reallocate the stack.
        Frame& top = stack.back();
        if (top.rest.empty()) {
            scope.release(top.mark);
            stack.pop_back();
            continue;
        }
        const XmlElement* element = top.rest.front().element();
        top.rest = top.rest.subspan(1);
        // Non-element nodes are skipped. An element is skipped with its whole subtree once the
        // stack holds more than MAX_VML_SHAPE_DEPTH frames. A child of the root sees a stack of 1,
        // so levels down to 256 are visited.
        if (element == nullptr || stack.size() > MAX_VML_SHAPE_DEPTH) continue;
        const std::size_t mark = scope.mark();
        // Declarations come before visit, so an element's own xmlns attributes apply to its name
        // and attributes.
        scope.declare_from(*element);
        if (visit(*element, scope) && ++matched >= MAX_VML_SHAPES) return;
        stack.push_back({element->children(), mark});
    }
}

std::optional<double> emu_of(std::optional<std::string_view> length) {
    const auto px = vml_length(length, false);
    // vml_length yields pixels. The result is nothing when either the length or its conversion to
    // EMU fails.
    return px ? px_to_emu(*px) : std::nullopt;
}

// A positive length, in EMU within bounds.
std::optional<double> positive_emu(std::optional<std::string_view> length) {
    const auto px = vml_length(length, false);
    // Zero and negative lengths count as absent, so a zero height in read_rule falls back to the
    // default.
    if (!px || *px <= 0) return std::nullopt;
    return px_to_emu(*px);
}

std::optional<HorizontalRule> read_rule(const XmlElement& outer, const XmlElement& rect,
                                        const NamespaceScope& scope) {
    const VmlStyle style = parse_vml_style(rect.attribute_named("style"));
    const bool standard = office_flag(rect, scope, "hrstd");
    // Without o:hrstd, a rule is read only when there is neither an explicit positive width nor a
    // usable hrpct. A standard rule ignores the width and may carry a percentage.
    if (!standard && positive_emu(style.find("width"))) return std::nullopt;
    HorizontalRule rule;
    const auto percent = office_attribute(rect, scope, "hrpct");
    const auto hrpct = percent ? parse_trimmed_float(*percent) : std::nullopt;
    // hrpct is used only within (0, 1000]. Unparsable or out-of-range values leave widthPercent
    // unset without rejecting the rule. A value of 500 gives widthPercent 50.
    if (hrpct && *hrpct > 0 && *hrpct <= 1000) {
        if (!standard) return std::nullopt;
        rule.widthPercent = *hrpct / 10;
    }
    // A missing or non-positive height falls back to DEFAULT_RULE_HEIGHT.
    rule.height = positive_emu(style.find("height")).value_or(DEFAULT_RULE_HEIGHT);
    // A standard rule is always left aligned, whatever o:hralign says.
    if (standard) {
        rule.alignment = "left";
    } else {
        const auto align = office_attribute(rect, scope, "hralign");
        // Only "right" and "left" are kept. Anything else, absence included, centres the rule.
        rule.alignment = align == "right" ? "right" : align == "left" ? "left" : "center";
    }
    rule.noShade = office_flag(rect, scope, "hrnoshade");
    rule.color = vml_color_text(rect.attribute_named("fillcolor"));
    // The whole outer element is serialized, not only the rect, so the rule keeps its wrapper
    // markup.
    rule.xml = outer.to_xml_string();
    return rule;
}

std::optional<HorizontalRule> find_rule(const XmlElement& outer) {
    const XmlElement* only = nullptr;
    // The walk's own scope is released as it climbs out of each element. A copy of the
    // declarations in force at the first shape is therefore kept, so read_rule can still resolve
    // its o: attributes.
    NamespaceScope only_scope;
    std::size_t found = 0;
    bool is_rule_candidate = false;
    walk_vml(outer, [&](const XmlElement& element, const NamespaceScope& scope) {
        const std::string_view local = element.local_name();
        // Only these four local names count as shapes. Other elements neither match nor
        // disqualify.
        if (local != "shape" && local != "rect" && local != "oval" && local != "roundrect") {
            return false;
        }
        if (!is_vml_element(element, scope)) return false;
        // Later shapes still increase found, so any second VML shape in the drawing rules out a
        // rule.
        if (++found == 1) {
            only = &element;
            is_rule_candidate = local == "rect" &&
                                element.child_by_local_name("imagedata") == nullptr &&
                                office_flag(element, scope, "hr");
            if (is_rule_candidate) only_scope = scope;
        }
        return true;
    });
    // Zero or several shapes, or a first shape that is not an o:hr rect without imagedata, gives
    // no rule.
    if (found != 1 || !is_rule_candidate) return std::nullopt;
    return read_rule(outer, *only, only_scope);
}

std::optional<std::string_view> image_relationship_id(const XmlElement& image_data) {
    // r:id is tried before r:embed, then any attribute whose local name is id. An empty value
    // counts as none.
    auto id = image_data.attribute_named("r:id");
    if (!id) id = image_data.attribute_named("r:embed");
    if (!id) id = attribute_by_local_name(image_data, "id");
    if (!id || id->empty()) return std::nullopt;
    return id;
}

// The bytes of a picture source: a data URL's payload, or bare Base64.
std::optional<std::vector<std::uint8_t>> source_bytes(std::string_view src) {
    std::string_view payload;
    if (src.starts_with("data:")) {
        // For a data URL, the payload after the first comma is decoded as Base64, whatever the
        // header before the comma says. No comma means no bytes.
        const std::size_t comma = src.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        payload = src.substr(comma + 1);
    } else {
        // A bare source containing a colon is taken as a URL and not decoded. So is one whose
        // first character is not a letter, digit, '+' or '/'.
        if (src.empty() || src.find(':') != std::string_view::npos) return std::nullopt;
        const char first = src.front();
        if (!platform::is_ascii_letter(first) && !platform::is_ascii_digit(first) && first != '+' &&
            first != '/') {
            return std::nullopt;
        }
        payload = src;
    }
    auto bytes = platform::hash::base64_decode(payload);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

// Reads width bytes from at with no bounds check, so callers keep at + width within b and width at
// most 4. The bytes 0x01 0x02 give 258 here and 513 from little_endian.
std::uint32_t big_endian(std::span<const std::uint8_t> b, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | b[at + i];
    return value;
}

std::uint32_t little_endian(std::span<const std::uint8_t> b, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | b[at + i];
    return value;
}

std::optional<std::pair<double, double>> jpeg_size(std::span<const std::uint8_t> b) {
    // Scanning starts after the two-byte start-of-image marker and steps one byte at a time until
    // a 0xFF marker byte is found.
    std::size_t at = 2;
    // The bound keeps b[at + 8], the last byte read from a frame header, inside the buffer.
    while (at + 9 < b.size()) {
        if (b[at] != 0xFF) {
            ++at;
            continue;
        }
        const std::uint8_t marker = b[at + 1];
        // Start-of-frame markers of the JPEG standard's 0xC0–0xCF range, minus the three codes
        // there that are not frames. Such a segment stores the height at at + 5 and the width at
        // at + 7, returned as (width, height).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            return std::pair<double, double>(big_endian(b, at + 7, 2), big_endian(b, at + 5, 2));
        }
        // Any other segment is skipped by its big-endian length, which counts its own two bytes,
        // plus the two marker bytes. A length below 2 is malformed and ends the search.
        const std::uint32_t length = big_endian(b, at + 2, 2);
        if (length < 2) return std::nullopt;
        at += length + 2;
    }
    return std::nullopt;
}

std::string relative_to(std::optional<std::string_view> value,
                        std::initializer_list<std::pair<std::string_view, std::string_view>> map,
                        std::string_view fallback) {
    // An absent value never equals a table entry, so it falls back just as an unlisted one does.
    for (const auto& [read, stored] : map) {
        if (value == read) return std::string(stored);
    }
    return std::string(fallback);
}

// A style number: trimmed decimal, blank as 0, finite within 1e12.
std::optional<double> style_number(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    const auto value = parse_trimmed_float(*text);
    // Unparsable text and magnitudes above MAX_EMU_MAGNITUDE give nothing.
    if (!value || std::abs(*value) > MAX_EMU_MAGNITUDE) return std::nullopt;
    return value;
}

void read_floating_position(const VmlStyle& style, Image& image) {
    ImagePosition position;
    const auto axis = [&](std::string_view margin, std::string_view edge) {
        PositionAxis out;
        // margin-left or margin-top fills both posOffset and offset. Only when it is absent does
        // offset come from left or top, and posOffset then stays empty.
        out.posOffset = emu_of(style.find(margin));
        out.offset = out.posOffset ? out.posOffset : emu_of(style.find(edge));
        return out;
    };
    position.horizontal = axis("margin-left", "left");
    position.horizontal.relativeTo = relative_to(
        style.find("mso-position-horizontal-relative"),
        {{"page", "page"}, {"margin", "margin"}, {"character", "character"}, {"text", "character"}},
        "column");
    position.vertical = axis("margin-top", "top");
    position.vertical.relativeTo =
        relative_to(style.find("mso-position-vertical-relative"),
                    {{"page", "page"}, {"margin", "margin"}, {"line", "line"}}, "paragraph");
    position.relativeHeight = style_number(style.find("z-index"));
    // Hidden when either visibility is "hidden" or mso-hide is "all". Both comparisons are exact
    // and case-sensitive.
    if (style.find("visibility") == "hidden" || style.find("mso-hide") == "all") {
        position.hidden = true;
    }
    image.position = std::move(position);
}

void read_size(const VmlStyle& style, Image& image) {
    auto width = vml_length(style.find("width"), false);
    auto height = vml_length(style.find("height"), false);
    // The file header is consulted only when a dimension is missing and a source is present.
    // Header sizes of zero are ignored.
    if ((!width || !height) && image.src) {
        if (const auto bytes = source_bytes(image.src->view())) {
            if (const auto intrinsic = image_header_size(*bytes);
                intrinsic && intrinsic->first > 0 && intrinsic->second > 0) {
                const auto [iw, ih] = *intrinsic;
                if (!width && !height) {
                    width = iw;
                    height = ih;
                } else if (!width) {
                    // One given side scales by the intrinsic ratio: intrinsic 200 by 100 with
                    // height 50 gives width 200 * 50 / 100 = 100. iw and ih are checked positive,
                    // so neither division is by zero.
                    width = iw * *height / ih;
                } else {
                    height = ih * *width / iw;
                }
            }
        }
    }
    // A dimension still unknown, or one whose conversion fails, becomes 0 EMU instead of staying
    // absent.
    const auto emu = [](std::optional<double> px) {
        const auto value = px ? px_to_emu(*px) : std::nullopt;
        return value.value_or(0);
    };
    image.size = {emu(width), emu(height)};
}

Image read_vml_picture(const XmlElement& shape, const XmlElement& image_data,
                       std::string_view relationship_id, const RelationshipMap* relationships,
                       const MediaCollection& media) {
    const VmlStyle style = parse_vml_style(shape.attribute_named("style"));
    Image image = new_picture_image(relationship_id);
    // Media is resolved before read_size, which needs image.src to fall back to the file's own
    // dimensions.
    ResolvedMedia resolved = resolve_media_part(relationship_id, relationships, media);
    image.src = std::move(resolved.src);
    image.mimeType = std::move(resolved.mimeType);
    image.filename = std::move(resolved.filename);
    read_size(style, image);

    const auto position = style.find("position");
    // Wrap and floating position are read only for absolutely or relatively positioned shapes.
    // Other shapes keep what new_picture_image set.
    if (position == "absolute" || position == "relative") {
        const XmlElement* wrap = shape.child_by_local_name("wrap");
        const auto type = wrap ? wrap->attribute_named("type") : std::nullopt;
        // VML "none" is stored as "inFront". A missing v:wrap child or an unlisted type gives
        // "square".
        image.wrap.type = relative_to(type,
                                      {{"none", "inFront"},
                                       {"tight", "tight"},
                                       {"through", "through"},
                                       {"topAndBottom", "topAndBottom"}},
                                      "square");
        read_floating_position(style, image);
    }
    if (const auto title = image_data.attribute_named("o:title"); title && !title->empty()) {
        image.title = std::string(*title);
    }
    // alt comes from any attribute with that local name. Empty text is dropped, and longer text is
    // cut to at most MAX_VML_ALT_BYTES bytes.
    auto alt = attribute_by_local_name(shape, "alt");
    if (alt && !alt->empty()) image.alt = std::string(cut_utf8_bytes(*alt, MAX_VML_ALT_BYTES));

    Transform2D transform;
    transform.rotation = style_number(style.find("rotation"));
    // Any x or y anywhere in the lowercased flip value sets that flip, so "xy" or "YX" sets both.
    const std::string flip = platform::ascii_lowercase(style.find("flip").value_or(""));
    if (flip.find('x') != std::string::npos) transform.flipH = true;
    if (flip.find('y') != std::string::npos) transform.flipV = true;
    // A rotation of 0 still counts as set, because only whether the optional holds a value is
    // tested.
    if (transform.rotation || transform.flipH || transform.flipV) image.transform = transform;

    ImageCrop crop{vml_crop_fraction(image_data.attribute_named("cropleft")),
                   vml_crop_fraction(image_data.attribute_named("croptop")),
                   vml_crop_fraction(image_data.attribute_named("cropright")),
                   vml_crop_fraction(image_data.attribute_named("cropbottom"))};
    // The crop is attached only when at least one of the four fractions yields a value.
    if (crop.left || crop.top || crop.right || crop.bottom) image.crop = crop;

    const auto stroked = shape.attribute_named("stroked");
    // A missing stroked attribute counts as stroked. Only "false", "f" and "0" turn the outline
    // off.
    if (stroked != "false" && stroked != "f" && stroked != "0") {
        ShapeOutline outline;
        if (const auto px = vml_length(shape.attribute_named("strokeweight"), false)) {
            outline.width = px_to_emu(*px);
        }
        if (const auto color = shape.attribute_named("strokecolor")) {
            // Leading '#' signs are stripped and the rest is kept unchanged, so "#ff0000" becomes
            // "ff0000" and a named colour stays as written.
            std::string_view rgb = *color;
            while (rgb.starts_with('#')) rgb.remove_prefix(1);
            ColorValue value;
            value.rgb = std::string(rgb);
            outline.color = std::move(value);
        }
        if (outline.width || outline.color) image.outline = std::move(outline);
    }

    const auto gain = image_data.attribute_named("gain");
    const auto black = image_data.attribute_named("blacklevel");
    const auto g = gain ? parse_leading_float(*gain) : std::nullopt;
    const auto b = black ? parse_leading_float(*black) : std::nullopt;
    // blacklevel becomes brightness and gain becomes contrast. The same pair also forms one
    // ordered brightnessContrast effect, with blacklevel as amount and gain as threshold.
    if (g || b) {
        ImageEffects effects;
        effects.brightness = b;
        effects.contrast = g;
        ImageEffect effect;
        effect.kind = "brightnessContrast";
        effect.amount = b;
        effect.threshold = g;
        effects.ordered = std::vector<ImageEffect>{std::move(effect)};
        image.effects = std::move(effects);
    }
    return image;
}

}  // namespace

std::optional<std::pair<double, double>> image_header_size(std::span<const std::uint8_t> b) {
    // 24 bytes cover the PNG and GIF fields read below. BMP additionally needs 26, since its
    // height ends at offset 25.
    if (b.size() < 24) return std::nullopt;
    // PNG reads width and height big-endian from offsets 16 and 20. GIF reads its screen size
    // little-endian from offsets 6 and 8.
    if (b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
        return std::pair<double, double>(big_endian(b, 16, 4), big_endian(b, 20, 4));
    }
    if (b[0] == 'G' && b[1] == 'I' && b[2] == 'F') {
        return std::pair<double, double>(little_endian(b, 6, 2), little_endian(b, 8, 2));
    }
    if (b[0] == 'B' && b[1] == 'M' && b.size() >= 26) {
        // BMP height is signed and is negative for rows stored top-down, so its magnitude is used.
        const auto height = static_cast<std::int32_t>(little_endian(b, 22, 4));
        return std::pair<double, double>(little_endian(b, 18, 4),
                                         std::abs(static_cast<double>(height)));
    }
    // JPEG needs a marker scan, because the frame header has no fixed offset.
    if (b[0] == 0xFF && b[1] == 0xD8) return jpeg_size(b);
    return std::nullopt;
}

VmlDrawing read_vml_drawing(const XmlElement& element, const RelationshipMap* relationships,
                            const MediaCollection& media) {
    // A rule takes precedence: any drawing accepted by find_rule never yields a picture.
    if (auto rule = find_rule(element)) return std::move(*rule);
    std::optional<Image> picture;
    walk_vml(element, [&](const XmlElement& shape, const NamespaceScope&) {
        const std::string_view name = shape.name();
        // Shapes are matched by qualified name with the literal v prefix, not through the
        // namespace scope that find_rule uses.
        if (name != "v:shape" && name != "v:roundrect" && name != "v:rect" && name != "v:oval") {
            return false;
        }
        // Every listed shape returns true, so it counts toward the walk's cap. Once a picture is
        // found, later shapes are passed over without being read.
        if (picture) return true;
        const XmlElement* image_data = shape.child_by_local_name("imagedata");
        // Shapes without image data, without a relationship id, or judged to be watermarks are
        // skipped, and the next shape gets its chance.
        if (image_data == nullptr) return true;
        const auto id = image_relationship_id(*image_data);
        if (!id) return true;
        const std::string lower_id =
            platform::ascii_lowercase(attribute_by_local_name(shape, "id").value_or(""));
        if (is_vml_watermark(shape, lower_id)) return true;
        picture = read_vml_picture(shape, *image_data, *id, relationships, media);
        return true;
    });
    if (picture) return std::move(*picture);
    // With no acceptable shape, the result is the monostate alternative.
    return std::monostate{};
}

}  // namespace docx_parse::vml
