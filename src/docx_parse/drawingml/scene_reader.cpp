/*
 * Turns DrawingML groups, canvases and shape trees into scene nodes placed in the root's
 * coordinates. read_scene_node chooses a reader by the element's local name. A group composes its
 * own mapping onto the enclosing Affine with compose_group_transform and passes the result to each
 * child, so every level multiplies into one transform. Shapes are read with read_shape and then
 * moved, turned and scaled by that Affine. One `examined` counter is shared across the whole walk
 * and, with the depth, bounds how much is read.
 */
#include "docx_parse/drawingml/scene_reader.hpp"

#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_parse/drawingml/effects_reader.hpp"
#include "docx_parse/drawingml/fill_reader.hpp"
#include "docx_parse/drawingml/shape_reader.hpp"

namespace docx_parse::drawingml {

namespace {

constexpr double DEGREES_TO_RADIANS = std::numbers::pi / 180;

double degrees(double radians) {
    return radians / DEGREES_TO_RADIANS;
}

// Groups scale their children again at every level, so a placed number can
// overflow. An optional one is then absent; a required extent counts as
// unreadable, and so as 0.
double finite_or_zero(double value) {
    return std::isfinite(value) ? value : 0;
}

// `rot` in degrees, 0 when missing or unreadable.
double own_rotation(const XmlElement* xfrm) {
    return angle_degrees(xfrm, "rot").value_or(0);
}

// A rotation by `theta` degrees, clockwise on a page whose y axis points down.
struct Rotation {
    double cos_t = 1, sin_t = 0;
    explicit Rotation(double theta)
        : cos_t(std::cos(theta * DEGREES_TO_RADIANS)),
          sin_t(std::sin(theta * DEGREES_TO_RADIANS)) {}
    // For theta 90, (1, 0) becomes (0, 1): the x axis turns onto the downward y axis.
    std::pair<double, double> operator()(double x, double y) const {
        return {cos_t * x - sin_t * y, sin_t * x + cos_t * y};
    }
};

struct Point {
    std::optional<double> x, y;
};

Point usable_point(const XmlElement* xfrm, std::string_view child, std::string_view x_name,
                   std::string_view y_name) {
    const XmlElement* element = child_local(xfrm, child);
    return {drawing_number(element, x_name), drawing_number(element, y_name)};
}

// The element's own cNvPr child is preferred. Otherwise the first non-visual wrapper child found
// decides: its first cNvPr descendant is returned even when that is null, and later wrappers are
// not tried.
const XmlElement* first_identity(const XmlElement& element) {
    if (const XmlElement* own = element.child_by_local_name("cNvPr")) return own;
    for (const XmlElement& child : element.elements()) {
        const std::string_view name = child.local_name();
        if (name == "nvSpPr" || name == "cNvSpPr" || name == "nvPicPr" || name == "nvGrpSpPr" ||
            name == "cNvGrpSpPr" || name == "nvGraphicFramePr") {
            return find_descendant_by_local_name(&child, "cNvPr");
        }
    }
    return nullptr;
}

// `r:id` (or a bare `id`), else `r:embed` (or a bare `embed`).
std::optional<std::string> relationship_id_on(const XmlElement& element) {
    auto id = element.attribute("r", "id");
    if (!id) id = element.attribute("r", "embed");
    return id ? std::optional<std::string>(*id) : std::nullopt;
}

// Fills a group or canvas node: first its own box in root coordinates, then its children under the
// group's composed transform, then its fill and effects.
void read_group(const XmlElement& element, const Affine& enclosing, std::size_t& examined,
                int depth, DrawingSceneNode& node) {
    const XmlElement* xfrm = find_group_xfrm(element);
    // `own` maps the group's child space to the root and is what the children receive. The group's
    // own box is placed with `enclosing` instead, because its offset and extent are written in the
    // parent's child space.
    const Affine own = compose_group_transform(enclosing, xfrm);
    const Point offset = usable_point(xfrm, "off", "x", "y");
    const Point extent = usable_point(xfrm, "ext", "cx", "cy");
    const Point child_offset = usable_point(xfrm, "chOff", "x", "y");
    const Point child_extent = usable_point(xfrm, "chExt", "cx", "cy");
    SceneTransform transform;
    const ShapeOffset origin = enclosing.apply(offset.x.value_or(0), offset.y.value_or(0));
    transform.offsetX = finite_number(origin.x);
    transform.offsetY = finite_number(origin.y);
    // hypot(a, b) is how far `enclosing` stretches a unit step along x, whatever its rotation. For
    // example, an enclosing scale of 2 with no turn has a=2 and b=0, so a group 100 wide records
    // 200.
    if (extent.x) transform.width = finite_number(*extent.x * std::hypot(enclosing.a, enclosing.b));
    if (extent.y)
        transform.height = finite_number(*extent.y * std::hypot(enclosing.c, enclosing.d));
    transform.childOffsetX = child_offset.x;
    transform.childOffsetY = child_offset.y;
    transform.childWidth = child_extent.x;
    transform.childHeight = child_extent.y;
    transform.rotation = finite_number(enclosing.rotation_degrees() + own_rotation(xfrm));
    // A mirroring enclosing transform is recorded as a horizontal flip, so it cancels the group's
    // own flipH. flipV is taken only from the group itself.
    if (attribute_is_one(xfrm, "flipH") != enclosing.mirrors()) transform.flipH = true;
    if (attribute_is_one(xfrm, "flipV")) transform.flipV = true;
    node.transform = transform;

    std::vector<DrawingSceneNode> children;
    // Every child element is offered, non-visual and property elements included. Those return
    // nothing but still count toward `examined`.
    for (const XmlElement& child : element.elements()) {
        if (auto read = read_scene_node(child, own, examined, depth + 1)) {
            children.push_back(std::move(*read));
        }
    }
    node.children = std::move(children);

    const XmlElement* properties = element.child_by_local_name("grpSpPr");
    if (properties == nullptr) properties = element.child_by_local_name("spPr");
    const XmlElement* style = element.child_by_local_name("style");
    node.fill = read_fill_paint(properties, style);
    node.effects = read_shape_effects(properties, style);
}

// The shape's own box turned about its centre, then carried into the root.
void read_placed_shape(const XmlElement& element, const Affine& enclosing, DrawingSceneNode& node) {
    Shape shape = read_shape(element);
    const Point offset = usable_point(find_group_xfrm(element), "off", "x", "y");
    const double ox = offset.x.value_or(0);
    const double oy = offset.y.value_or(0);
    const double w = shape.size.width;
    const double h = shape.size.height;
    const Transform2D own = shape.transform.value_or(Transform2D{});
    const double theta = own.rotation.value_or(0);
    const double fx = own.flipH == true ? -1 : 1;
    const double fy = own.flipV == true ? -1 : 1;
    const Rotation turn(theta);
    // q is the box's top-left corner relative to its centre after flipping and turning. For w 4
    // and h 2 with no turn or flip, q is (-2, -1) and the corner is (ox, oy). With flipH, q is (2,
    // -1), the right-hand edge, where the flipped box's origin lies.
    const auto [qx, qy] = turn(-fx * w / 2, -fy * h / 2);
    const ShapeOffset corner = enclosing.apply(ox + w / 2 + qx, oy + h / 2 + qy);
    // Takes a vector along one of the shape's axes, turns it by the shape's own rotation, applies
    // `enclosing`'s linear part and measures the length. That length is the scale the enclosing
    // groups apply along that axis. With an enclosing uniform scale of 0.5, linear(1, 0) is 0.5
    // and the width halves.
    const auto linear = [&](double x, double y) {
        const auto [rx, ry] = turn(x, y);
        return std::hypot(enclosing.a * rx + enclosing.c * ry, enclosing.b * rx + enclosing.d * ry);
    };

    Transform2D placed;
    placed.rotation = finite_number(theta + enclosing.rotation_degrees());
    // As for groups, a mirroring enclosing transform toggles flipH and leaves flipV alone.
    if ((own.flipH == true) != enclosing.mirrors()) placed.flipH = true;
    if (own.flipV == true) placed.flipV = true;
    // A corner that overflowed leaves the shape without an offset, instead of carrying infinity or
    // NaN into the model.
    const bool placed_finite = std::isfinite(corner.x) && std::isfinite(corner.y);
    shape.offset = placed_finite ? std::optional<ShapeOffset>(corner) : std::nullopt;
    shape.size = {finite_or_zero(w * linear(fx, 0)), finite_or_zero(h * linear(0, fy))};
    shape.transform = placed;

    SceneTransform transform;
    transform.offsetX = finite_number(corner.x);
    transform.offsetY = finite_number(corner.y);
    transform.width = shape.size.width;
    transform.height = shape.size.height;
    transform.rotation = placed.rotation;
    transform.flipH = placed.flipH;
    transform.flipV = placed.flipV;
    node.transform = transform;
    node.shape = std::move(shape);
}

// A graphic frame records only where its child-space origin lands, plus its rotation and
// mirroring; no width or height is set. Without chOff or chExt, that origin is the frame's flipped
// and turned top-left corner, the same corner read_placed_shape computes.
void read_graphic_frame(const XmlElement& element, const Affine& enclosing,
                        DrawingSceneNode& node) {
    const Affine own = compose_group_transform(enclosing, find_group_xfrm(element));
    SceneTransform transform;
    transform.offsetX = finite_number(own.e);
    transform.offsetY = finite_number(own.f);
    transform.rotation = finite_number(own.rotation_degrees());
    if (own.mirrors()) transform.flipH = true;
    node.transform = transform;
}

}  // namespace

// The result applies `first` and then this: this transform's linear part acts on first's (e, f)
// before this transform's own (e, f) is added.
Affine Affine::after(const Affine& first) const {
    return {a * first.a + c * first.b,     b * first.a + d * first.b,
            a * first.c + c * first.d,     b * first.c + d * first.d,
            a * first.e + c * first.f + e, b * first.e + d * first.f + f};
}

ShapeOffset Affine::apply(double x, double y) const {
    return {a * x + c * y + e, b * x + d * y + f};
}

double Affine::rotation_degrees() const {
    return degrees(std::atan2(b, a));
}

// The first properties element found decides. If grpSpPr exists but has no xfrm, spPr is not tried
// and null is returned. A bare xfrm child is returned as it is.
const XmlElement* find_group_xfrm(const XmlElement& parent) {
    const XmlElement* found = parent.child_by_local_name("grpSpPr");
    if (found == nullptr) found = parent.child_by_local_name("spPr");
    if (found == nullptr) found = parent.child_by_local_name("xfrm");
    if (found == nullptr || found->local_name() == "xfrm") return found;
    return found->child_by_local_name("xfrm");
}

Affine compose_group_transform(const Affine& enclosing, const XmlElement* xfrm) {
    if (xfrm == nullptr) return enclosing;
    const Point offset = usable_point(xfrm, "off", "x", "y");
    const Point extent = usable_point(xfrm, "ext", "cx", "cy");
    const Point child_offset = usable_point(xfrm, "chOff", "x", "y");
    const Point child_extent = usable_point(xfrm, "chExt", "cx", "cy");
    const double ox = offset.x.value_or(0);
    const double oy = offset.y.value_or(0);
    // A missing extent defaults to 1, and a missing child extent to the extent, so an xfrm without
    // chExt scales by 1. A zero child extent becomes 1 so the scale never divides by zero.
    const double w = extent.x.value_or(1);
    const double h = extent.y.value_or(1);
    const double x0 = child_offset.x.value_or(0);
    const double y0 = child_offset.y.value_or(0);
    double cw = child_extent.x.value_or(w);
    double ch = child_extent.y.value_or(h);
    if (cw == 0) cw = 1;
    if (ch == 0) ch = 1;
    const double fx = attribute_is_one(xfrm, "flipH") ? -1 : 1;
    const double fy = attribute_is_one(xfrm, "flipV") ? -1 : 1;
    const Rotation turn(own_rotation(xfrm));

    // Child space into the frame, then flipped and turned about the centre.
    const double sx = w / cw;
    const double sy = h / ch;
    const double cx = ox + w / 2;
    const double cy = oy + h / 2;
    const auto [ax, bx] = turn(fx * sx, 0);
    const auto [cx_lin, dy_lin] = turn(0, fy * sy);
    // A child point p lands at ox + (p − x0)·sx in the frame; subtracting the centre, flipping,
    // turning and adding the centre back gives this translation. Example: off (100, 0), ext (200,
    // 100), chOff (0, 0), chExt (400, 200) give sx 0.5 and centre (200, 50). Then tx = 100 − 0 −
    // 200 = −100, so e is 100, f is 0, and child point (400, 200) maps to (300, 100), the frame's
    // far corner.
    const auto [tx, ty] = turn(fx * (ox - x0 * sx - cx), fy * (oy - y0 * sy - cy));
    const Affine own{ax, bx, cx_lin, dy_lin, tx + cx, ty + cy};
    return enclosing.after(own);
}

// Each kind is searched through the whole subtree before the next kind is tried. A chart found
// without an id ends the search with nothing, rather than falling back to a blip.
std::optional<std::string> graphic_frame_relationship_id(const XmlElement& element) {
    const XmlElement* target = find_descendant_by_local_name(&element, "chart");
    if (target == nullptr) target = find_descendant_by_local_name(&element, "blip");
    if (target == nullptr) target = find_descendant_by_local_name(&element, "contentPart");
    if (target == nullptr) return std::nullopt;
    return relationship_id_on(*target);
}

std::optional<DrawingSceneNode> read_scene_node(const XmlElement& element, const Affine& enclosing,
                                                std::size_t& examined, int depth) {
    // Limits are checked before counting, so a refused element is not counted. Any accepted
    // element is counted, even if its kind then turns out to be unknown.
    if (depth >= MAX_SCENE_DEPTH || examined >= MAX_SCENE_ELEMENTS) return std::nullopt;
    ++examined;
    DrawingSceneNode node;
    const XmlElement* identity = first_identity(element);
    node.id = copied_attribute(identity, "id");
    node.name = copied_attribute(identity, "name");
    const std::string_view name = element.local_name();
    if (name == "sp" || name == "wsp" || name == "cxnSp") {
        node.kind = "shape";
        read_placed_shape(element, enclosing, node);
    } else if (name == "grpSp" || name == "wgp" || name == "spTree" || name == "wpc") {
        node.kind = name == "wpc" ? "canvas" : "group";
        read_group(element, enclosing, examined, depth, node);
    } else if (name == "pic") {
        node.kind = "picture";
        node.relationshipId = graphic_frame_relationship_id(element);
    } else if (name == "graphicFrame") {
        node.kind = find_descendant_by_local_name(&element, "chart") ? "chart" : "graphicFrame";
        node.relationshipId = graphic_frame_relationship_id(element);
        read_graphic_frame(element, enclosing, node);
    } else if (name == "contentPart") {
        node.kind = "contentPart";
        // A content part usually names its part on itself rather than on a
        // descendant; that id is taken when no descendant carries one.
        node.relationshipId = graphic_frame_relationship_id(element);
        if (!node.relationshipId) node.relationshipId = relationship_id_on(element);
    } else {
        return std::nullopt;
    }
    return node;
}

}  // namespace docx_parse::drawingml
