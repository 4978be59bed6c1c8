/*
 * Reads a SmartArt drawing as one group shape. The `dm` and `lo` relationship IDs under `relIds`
 * are resolved to package paths. The first route looks for the diagram drawing part whose number
 * matches the data part. It builds a drawing scene from that part and copies each scene shape,
 * adding text and connector geometry from its markup. When that route yields no shape, the
 * fallback route needs the data part: the layout part's text picks a hierarchy, a row of chevrons
 * or a row of rounded rectangles, and the data part's text points become boxes. Refusals push a
 * warning when a warning list is given; a part that fails to parse fails the whole read.
 */
#include "docx_parse/smart_art/smart_art_reader.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "docx_parse/drawingml/drawing_values.hpp"
#include "docx_parse/drawingml/frame_reader.hpp"
#include "docx_parse/package_parts/media.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "ooxml_drawingml/colors/drawing_color.hpp"
#include "ooxml_drawingml/presets/preset_geometry.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/core/expected.hpp"
#include "platform/unicode/white_space.hpp"
#include "platform/xml/descendant_walk.hpp"

namespace docx_parse::smart_art {

namespace {

using drawingml::attribute_by_local_name;
using drawingml::find_descendant_by_local_name;
using platform::xml::XmlAttribute;
using platform::xml::XmlElement;
using platform::xml::XmlNode;

// Caps the gap between fallback boxes. The gap is 4% of the frame width, so the cap applies once
// cx exceeds 4572000: there 0.04 × 4572000 = 182880.
constexpr double MAX_GAP = 182880;  // 0.2 inch

using platform::xml::Descend;

// `root` and the elements below it in document order, at most 32 levels
// down; `visit` says whether to enter an element's children.
template <class Visit>
void walk_diagram_elements(const XmlElement& root, Visit&& visit) {
    // The root is offered to `visit` before anything below it; an answer other than Into ends the
    // walk before any child is seen.
    const Descend first = visit(root);
    if (first != Descend::Into) return;
    platform::xml::walk_descendants(root, MAX_DIAGRAM_DEPTH, [&](const XmlNode& node) {
        const XmlElement* element = node.element();
        // Text and other non-element nodes are passed over, so `visit` only ever sees elements.
        return element ? visit(*element) : Descend::Over;
    });
}

// Text and CDATA below `element` in document order, `levels` levels deep.
void append_text(const XmlElement& element, std::string& out, std::size_t levels) {
    // Every element is entered, so text nested at any depth up to `levels` is joined in document
    // order.
    platform::xml::walk_descendants(element, levels, [&](const XmlNode& node) {
        if (node.element() == nullptr) out += node.text();
        return Descend::Into;
    });
}

// The text of the `t` elements below `element` (what is not a `t` is
// searched further), at most 32 levels down.
std::string run_text(const XmlElement& element) {
    std::string text;
    // The levels left to the inner walk shrink as the `t` lies deeper. A `t` found at level 3 gets
    // 32 - 3 + 1 = 30 more levels, so a deep `t` is read no further than the outer limit allows.
    platform::xml::walk_descendants(element, MAX_DIAGRAM_DEPTH,
                                    [&](const XmlNode& node, std::size_t level) {
                                        const XmlElement* child = node.element();
                                        if (child == nullptr || child->local_name() != "t")
                                            return Descend::Into;
                                        // Returning Over after a `t` keeps a `t` nested inside it
                                        // from adding its text a second time.
                                        append_text(*child, text, MAX_DIAGRAM_DEPTH - level + 1);
                                        return Descend::Over;
                                    });
    return text;
}

// A point's text: a leaf `t` gives its text; anything else the texts of
// its element children, in order, at most 32 levels down.
std::string diagram_point_text(const XmlElement& point) {
    std::string text;
    walk_diagram_elements(point, [&](const XmlElement& element) {
        // Only a `t` without element children gives text, and only its direct text nodes (one
        // level). A `t` holding elements is entered like any other element.
        if (element.local_name() != "t" || !element.elements().empty()) return Descend::Into;
        append_text(element, text, 1);
        return Descend::Over;
    });
    return text;
}

// A run with one text item; the two other fields of RunText stay empty.
Run text_run(std::string text) {
    Run run;
    run.content.push_back(RunText{std::move(text), std::nullopt, std::nullopt});
    return run;
}

// Stores the alignment text exactly as given, and wraps each run as paragraph content of one
// paragraph block.
BlockContent diagram_paragraph(std::string_view alignment, std::vector<Run> runs) {
    Paragraph paragraph;
    ParagraphFormatting formatting;
    formatting.alignment = std::string(alignment);
    paragraph.formatting = std::move(formatting);
    paragraph.content.reserve(runs.size());
    for (Run& run : runs) paragraph.content.push_back(ParagraphContent{std::move(run)});
    return make_block(std::move(paragraph));
}

// Only `b="1"` and `i="1"` turn bold and italic on. `sz` is divided by 50, so `sz="1800"` gives
// fontSize 36. The `latin` typeface fills both the ascii and hAnsi slots.
std::optional<TextFormatting> run_formatting(const XmlElement* properties) {
    if (properties == nullptr) return std::nullopt;
    TextFormatting formatting;
    if (properties->attribute_named("b") == "1") formatting.bold = true;
    if (properties->attribute_named("i") == "1") formatting.italic = true;
    if (const auto size = drawingml::drawing_number(properties, "sz"))
        formatting.fontSize = *size / 50;
    FontFamily family;
    const auto typeface =
        [&](std::string_view child,
            std::initializer_list<std::optional<std::string> FontFamily::*> slots) {
            const XmlElement* font = properties->child_by_local_name(child);
            const auto face = font ? font->attribute_named("typeface") : std::nullopt;
            if (!face) return;
            for (auto slot : slots) family.*slot = std::string(*face);
        };
    typeface("latin", {&FontFamily::ascii, &FontFamily::hAnsi});
    typeface("ea", {&FontFamily::eastAsia});
    typeface("cs", {&FontFamily::cs});
    // A family with no slot filled is left off, so it does not count as formatting.
    if (family != FontFamily{}) formatting.fontFamily = std::move(family);
    if (const auto lang = properties->attribute_named("lang")) {
        RunLanguage language;
        language.latin = std::string(*lang);
        formatting.language = std::move(language);
    }
    if (const XmlElement* fill = properties->child_named("a:solidFill"))
        formatting.color = ooxml_drawingml::read_drawing_color(fill->children());
    // Nothing is returned when no property was read, so the run carries no empty formatting.
    if (formatting == TextFormatting{}) return std::nullopt;
    return formatting;
}

// `algn` values other than r, just and ctr, or a missing `pPr`, leave the alignment at "left".
std::optional<BlockContent> read_diagram_paragraph(const XmlElement& paragraph) {
    std::string_view alignment = "left";
    if (const XmlElement* properties = paragraph.child_by_local_name("pPr")) {
        const auto algn = properties->attribute_named("algn");
        if (algn == "r") alignment = "right";
        if (algn == "just") alignment = "both";
        if (algn == "ctr") alignment = "center";
    }
    std::vector<Run> runs;
    for (const XmlElement& child : paragraph.elements()) {
        const std::string_view local = child.local_name();
        // A line break becomes a run holding a single "\n".
        if (local == "br") {
            runs.push_back(text_run("\n"));
            continue;
        }
        // Only `r` and `fld` children give text; any other child is skipped, and a run whose text
        // is empty is dropped.
        if (local != "r" && local != "fld") continue;
        std::string text = run_text(child);
        if (text.empty()) continue;
        Run run = text_run(std::move(text));
        if (auto formatting = run_formatting(child.child_by_local_name("rPr")))
            run.formatting = std::move(*formatting);
        runs.push_back(std::move(run));
    }
    // A paragraph without runs gives nothing, so read_diagram_text_body keeps only paragraphs that
    // hold text.
    if (runs.empty()) return std::nullopt;
    return diagram_paragraph(alignment, std::move(runs));
}

// A negative extent counts as its absolute value; a missing extent or attribute counts as 0.
double extent_value(const XmlElement* extent, std::string_view name) {
    const auto value = drawingml::drawing_number(extent, name);
    return value ? std::abs(*value) : 0;
}

// The digits N of a data part named "data{N}.xml", any letter case.
std::optional<std::string> data_part_number(std::string_view data_path) {
    // The name is compared in lower case. For "word/diagrams/Data12.XML" the name is "data12.xml"
    // and the digits are "12". "data.xml" has no digits and gives nothing, as does a path with no
    // "/".
    const std::size_t slash = data_path.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string name = platform::ascii_lowercase(data_path.substr(slash + 1));
    if (!name.starts_with("data") || !name.ends_with(".xml")) return std::nullopt;
    const std::string digits = name.substr(4, name.size() - 8);
    if (name.size() < 9 || digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), platform::is_ascii_digit)) {
        return std::nullopt;
    }
    return digits;
}

// For "word/diagrams/data1.xml" it tries "word/diagrams/drawing1.xml" first. Failing that, it
// takes the first part in `parts()` order whose lower-cased path ends in "/drawing1.xml". The
// leading "/" keeps "drawing11.xml" from matching.
std::optional<std::string_view> find_drawing_part(std::string_view data_path,
                                                  const PackageXmlParts& parts) {
    const auto number = data_part_number(data_path);
    if (!number) return std::nullopt;
    const std::string exact =
        std::string(data_path.substr(0, data_path.rfind('/'))) + "/drawing" + *number + ".xml";
    if (const std::string_view* bytes = parts.find(exact)) return *bytes;
    const std::string suffix = "/drawing" + *number + ".xml";
    for (const auto& [path, bytes] : parts.parts()) {
        if (platform::ascii_lowercase(path).ends_with(suffix)) return bytes;
    }
    return std::nullopt;
}

// Accepts the root itself when it is `spTree`, else a direct `spTree` child, else the root as it
// stands.
const XmlElement* shape_tree(const XmlElement& root) {
    if (root.local_name() == "spTree") return &root;
    if (const XmlElement* tree = root.child_by_local_name("spTree")) return tree;
    return &root;
}

using ShapeIndex = std::unordered_map<std::string, const XmlElement*>;

// Maps each `sp` and `cxnSp` to the `id` of the `cNvPr` found below it. A repeated id keeps the
// later element. Indexing stops once 4096 ids are held, and shapes nested inside shapes are
// indexed too.
ShapeIndex index_diagram_shapes(const XmlElement& tree) {
    ShapeIndex ids;
    walk_diagram_elements(tree, [&](const XmlElement& element) {
        if (ids.size() >= MAX_DIAGRAM_ITEMS) return Descend::Stop;
        const std::string_view local = element.local_name();
        if (local == "sp" || local == "cxnSp") {
            const XmlElement* identity = find_descendant_by_local_name(&element, "cNvPr");
            if (const auto id =
                    identity ? attribute_by_local_name(*identity, "id") : std::nullopt) {
                ids.insert_or_assign(std::string(*id), &element);
            }
        }
        return Descend::Into;
    });
    return ids;
}

// A connector with no preset geometry is drawn as a straight connector. A direct `txBody` with
// text replaces the shape's text body; one without text leaves the body the scene gave.
void complete_from_drawing(Shape& shape, const XmlElement& element) {
    if (element.local_name() == "cxnSp" &&
        find_descendant_by_local_name(&element, "prstGeom") == nullptr) {
        shape.shapeType = "straightConnector1";
        shape.geometryPath = ooxml_drawingml::preset_geometry("straightConnector1", {}, 1);
    }
    if (const XmlElement* body = element.child_by_local_name("txBody")) {
        auto paragraphs = read_diagram_text_body(*body);
        if (!paragraphs.empty()) {
            ShapeTextBody text;
            text.content = std::move(paragraphs);
            shape.textBody = std::move(text);
        }
    }
}

// Walks the scene depth first in document order: children are pushed in reverse, so the first
// child is popped first. Each node of kind "shape" is copied and, when its id is in the index,
// completed from its markup.
std::vector<Shape> collect_diagram_shapes(const DrawingSceneNode& root, const ShapeIndex& ids) {
    std::vector<Shape> boxes;
    std::vector<const DrawingSceneNode*> stack{&root};
    while (!stack.empty()) {
        const DrawingSceneNode& node = *stack.back();
        stack.pop_back();
        if (node.kind == "shape" && node.shape) {
            Shape box = *node.shape;
            const auto found = box.id ? ids.find(*box.id) : ids.end();
            if (found != ids.end()) complete_from_drawing(box, *found->second);
            boxes.push_back(std::move(box));
        }
        if (!node.children) continue;
        for (auto it = node.children->rbegin(); it != node.children->rend(); ++it) {
            stack.push_back(&*it);
        }
    }
    return boxes;
}

ColorValue theme_color(std::string name) {
    ColorValue color;
    color.themeColor = std::move(name);
    return color;
}

// Each fallback box gets a solid accent1 fill, a dk1 outline 9525 wide and one centred paragraph
// holding the point's text.
Shape build_diagram_box(const std::string& text, std::string_view preset, double x, double y,
                        double width, double height) {
    Shape box;
    box.shapeType = std::string(preset);
    box.offset = ShapeOffset{x, y};
    box.size = {width, height};
    ShapeFill fill;
    fill.type = "solid";
    fill.color = theme_color("accent1");
    box.fill = std::move(fill);
    ShapeOutline outline;
    outline.width = 9525;
    outline.color = theme_color("dk1");
    box.outline = std::move(outline);
    std::vector<Run> runs;
    runs.push_back(text_run(text));
    ShapeTextBody body;
    body.content.push_back(diagram_paragraph("center", std::move(runs)));
    box.textBody = std::move(body);
    return box;
}

// The group has no fill and a zero-width outline, and spans the frame's extent. A scene is kept
// only on the drawing-part route.
Shape build_diagram_group(std::vector<Shape> boxes, std::optional<DrawingScene> scene, double cx,
                          double cy) {
    Shape group;
    group.size = {cx, cy};
    ShapeFill fill;
    fill.type = "none";
    group.fill = std::move(fill);
    ShapeOutline outline;
    outline.width = 0;
    group.outline = std::move(outline);
    group.children = std::move(boxes);
    group.scene = std::move(scene);
    return group;
}

enum class FallbackLayout { Refused, Hierarchy, Chevrons, List };

// Matches words anywhere in the lower-cased layout part. Refused words are checked first, so a
// layout naming both "cycle" and "process" is refused. Hierarchy wins over process. A missing
// layout part is an empty text and is refused.
FallbackLayout fallback_layout(std::optional<std::string_view> layout_bytes) {
    const std::string text = platform::ascii_lowercase(layout_bytes.value_or(""));
    const auto contains_any = [&](std::initializer_list<std::string_view> words) {
        return std::any_of(words.begin(), words.end(), [&](std::string_view word) {
            return text.find(word) != std::string::npos;
        });
    };
    if (contains_any({"cycle", "matrix", "pyramid", "radial", "venn", "target", "gear"})) {
        return FallbackLayout::Refused;
    }
    if (contains_any({"hierarchy", "organization chart", "org chart", "orgchart"})) {
        return FallbackLayout::Hierarchy;
    }
    if (contains_any({"chevron", "process"})) return FallbackLayout::Chevrons;
    if (contains_any({"basic list", "basiclist", "list"})) return FallbackLayout::List;
    return FallbackLayout::Refused;
}

// Lays the points out as equal boxes in one row, vertically centred. For cx 5486400, cy 3200400
// and three points, the gap is 182880. Each box is (5486400 - 4 × 182880) / 3 = 1584960 wide and
// 1440180 high at y 880110, with x values 182880, 1950720 and 3718560. read_smart_art calls it
// only with at least one point.
std::vector<Shape> layout_diagram_row(const std::vector<DiagramPoint>& points,
                                      std::string_view preset, double cx, double cy, double gap) {
    const double n = static_cast<double>(points.size());
    // Widths and heights never drop below 1, even when the gaps take the whole width.
    const double width = std::max((cx - gap * (n + 1)) / n, 1.0);
    const double height = std::max(0.45 * cy, 1.0);
    const double y = std::max((cy - height) * 0.5, 0.0);
    std::vector<Shape> boxes;
    boxes.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        boxes.push_back(build_diagram_box(points[i].text, preset,
                                          gap + static_cast<double>(i) * (gap + width), y, width,
                                          height));
    }
    return boxes;
}

// The first point becomes the top box: 0.38 of the width, centred, at 0.08 of the height. All
// other points share one row at 0.58 of the height. For cx 5486400 the top box is 2084832 wide at
// x 1700784. Point order alone decides which point is on top.
std::vector<Shape> layout_hierarchy(const std::vector<DiagramPoint>& points, double cx, double cy,
                                    double gap) {
    std::vector<Shape> boxes;
    boxes.push_back(build_diagram_box(points.front().text, "roundRect", (cx - 0.38 * cx) * 0.5,
                                      0.08 * cy, 0.38 * cx, 0.22 * cy));
    const double k = static_cast<double>(points.size() - 1);
    // With a single point only the top box is laid out.
    if (k == 0) return boxes;
    const double width = std::max((cx - gap * (k + 1)) / k, 1.0);
    for (std::size_t j = 1; j < points.size(); ++j) {
        boxes.push_back(build_diagram_box(points[j].text, "roundRect",
                                          gap + static_cast<double>(j - 1) * (gap + width),
                                          0.58 * cy, width, 0.22 * cy));
    }
    return boxes;
}

// Reads the `r:`-prefixed attribute from `relIds` and resolves the relationship's target. A
// missing element, attribute or relationship gives nothing.
std::optional<std::string> related_path(const XmlElement* ids, std::string_view attribute,
                                        const RelationshipMap& relationships) {
    const auto id = ids ? ids->attribute("r", attribute) : std::nullopt;
    const Relationship* relationship = id ? relationships.find(*id) : nullptr;
    if (relationship == nullptr) return std::nullopt;
    return resolve_diagram_target(relationship->target);
}

}  // namespace

std::optional<std::string> resolve_diagram_target(std::string_view target) {
    const std::size_t colon = target.find(':');
    if (colon != std::string_view::npos && colon > 0 && platform::is_ascii_letter(target[0])) {
        const std::string_view scheme = target.substr(0, colon);
        const bool is_scheme = std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return platform::is_ascii_letter(c) || platform::is_ascii_digit(c) || c == '+' ||
                   c == '-' || c == '.';
        });
        if (is_scheme) return std::nullopt;
    }
    std::string path = normalize_part_path(target);
    if (path.starts_with("word/")) return path;
    return normalize_part_path("word/" + path);
}

// Collects `pt` elements whose trimmed text is not empty and whose type is not "doc". Without a
// modelId, a point's id is its position among the points kept so far. Collection stops at 4096
// points.
std::vector<DiagramPoint> collect_diagram_points(const XmlElement& root) {
    std::vector<DiagramPoint> points;
    walk_diagram_elements(root, [&](const XmlElement& element) {
        if (points.size() >= MAX_DIAGRAM_ITEMS) return Descend::Stop;
        if (element.local_name() == "pt") {
            const std::string text(
                platform::unicode::trim_unicode_space(diagram_point_text(element)));
            if (!text.empty() && element.attribute_named("type") != "doc") {
                const auto id = element.attribute_named("modelId");
                points.push_back({id ? std::string(*id) : std::to_string(points.size()), text});
            }
        }
        return Descend::Into;
    });
    return points;
}

// Reads the `p` children by local name, in order.
std::vector<BlockContent> read_diagram_text_body(const XmlElement& body) {
    std::vector<BlockContent> paragraphs;
    for (const XmlElement& paragraph : body.elements_by_local_name("p")) {
        if (auto value = read_diagram_paragraph(paragraph)) paragraphs.push_back(std::move(*value));
    }
    return paragraphs;
}

std::expected<std::optional<Shape>, DocxReadError> read_smart_art(
    const XmlElement& drawing, const drawingml::DrawingReadContext& context) {
    // Both paths come from the same `relIds` element; when it is missing, neither path resolves.
    const XmlElement* ids = find_descendant_by_local_name(&drawing, "relIds");
    const auto data_path = related_path(ids, "dm", *context.relationships);
    const auto layout_path = related_path(ids, "lo", *context.relationships);
    const XmlElement* extent = find_descendant_by_local_name(&drawing, "extent");
    const double cx = extent_value(extent, "cx");
    const double cy = extent_value(extent, "cy");
    // When the context gives no parts, part lookups run against an empty set and find nothing.
    const PackageXmlParts empty_parts;
    const PackageXmlParts& parts = context.parts ? *context.parts : empty_parts;

    // The drawing-part route is tried first. A drawing part whose scene yields no shape box falls
    // through to the fallback route.
    if (data_path && data_path->find('/') != std::string::npos) {
        if (const auto bytes = find_drawing_part(*data_path, parts)) {
            const auto tree = TDX_TRY(read_part_tree(*bytes, "SmartArt drawing", *context.budget));
            if (tree.root() != nullptr) {
                const XmlElement& shapes = *shape_tree(*tree.root());
                DrawingScene scene = drawingml::build_drawing_scene(shapes);
                std::vector<Shape> boxes;
                if (scene.root)
                    boxes = collect_diagram_shapes(*scene.root, index_diagram_shapes(shapes));
                if (!boxes.empty()) {
                    return build_diagram_group(std::move(boxes), std::move(scene), cx, cy);
                }
            }
        }
    }

    // The fallback needs the data part at exactly its resolved path; without it the warning is
    // pushed and nothing is returned.
    const std::string_view* data = data_path ? parts.find(*data_path) : nullptr;
    if (data == nullptr) {
        if (context.warnings) context.warnings->emplace_back(NO_DATA_WARNING);
        return std::nullopt;
    }
    const std::string_view* layout = layout_path ? parts.find(*layout_path) : nullptr;
    // A missing layout part is refused like an unrecognised one and gets the same warning.
    const FallbackLayout kind = fallback_layout(layout ? std::optional(*layout) : std::nullopt);
    if (kind == FallbackLayout::Refused) {
        if (context.warnings) context.warnings->emplace_back(REFUSED_LAYOUT_WARNING);
        return std::nullopt;
    }
    // The data part is parsed only after the layout is accepted.
    const auto tree = TDX_TRY(read_part_tree(*data, "SmartArt data", *context.budget));
    if (tree.root() == nullptr) return std::nullopt;
    const std::vector<DiagramPoint> points = collect_diagram_points(*tree.root());
    // A data part with no text point gives nothing, without a warning.
    if (points.empty()) return std::nullopt;
    const double gap = std::min(0.04 * cx, MAX_GAP);
    std::vector<Shape> boxes =
        kind == FallbackLayout::Hierarchy
            ? layout_hierarchy(points, cx, cy, gap)
            : layout_diagram_row(points, kind == FallbackLayout::Chevrons ? "chevron" : "roundRect",
                                 cx, cy, gap);
    return build_diagram_group(std::move(boxes), std::nullopt, cx, cy);
}

}  // namespace docx_parse::smart_art
