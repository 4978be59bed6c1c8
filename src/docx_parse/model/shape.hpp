#pragma once
// A DrawingML shape, group or canvas as the document holds it: identity,
// size, outline geometry in the unit square, paint, effects, text body and,
// for groups and canvases, the scene whose nodes are mapped into the root's
// coordinates. Shapes and scene nodes nest through each other.

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/color.hpp"
#include "docx_parse/model/drawing_frame.hpp"
#include "docx_parse/model/full_paint.hpp"
#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/model/simple_paint.hpp"
#include "ooxml_drawingml/presets/geometry_path.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse {

using ooxml_drawingml::GeometryPath;
using ooxml_drawingml::GeometryPathCommand;

struct ShapeEffect {
    // "glow", "blur", "softEdge", "shadow", "reflection", "unknown"
    std::optional<std::string> kind;
    platform::Boxed<ColorValue> color;
    std::optional<double> opacity;
    std::optional<double> blurRadius;  // EMU
    std::optional<double> distance;    // EMU
    std::optional<double> direction;   // degrees
    std::optional<double> size;        // thousandths of a percent as written
    std::optional<std::string> rawName;
    bool operator==(const ShapeEffect&) const = default;
};

struct ShapeOffset {
    double x = 0;
    double y = 0;
    bool operator==(const ShapeOffset&) const = default;
};

struct ShapeTextBodyProperties {
    std::optional<std::string> vertical;
    std::optional<double> rotation;  // degrees
    std::optional<bool> upright;
    std::optional<std::string> anchor;
    std::optional<bool> anchorCenter;
    std::optional<double> columns;
    std::optional<double> columnSpacing;  // EMU
    std::optional<std::string> wrap;
    std::optional<std::string> horizontalOverflow;
    std::optional<std::string> verticalOverflow;
    RelativeRect margins;  // insets in EMU, not scaled
    std::optional<std::string> autoFit;
    std::optional<double> fontScale;             // thousandths of a percent
    std::optional<double> lineSpacingReduction;  // thousandths of a percent
    std::optional<bool> fromWordArt;
    std::optional<std::string> presetTextWarp;
    bool operator==(const ShapeTextBodyProperties&) const = default;
};

// The compact view of a text box for layout. `content` holds the box's
// blocks (or one empty paragraph per paragraph of a shape's own text).
struct ShapeTextBody {
    std::optional<bool> vertical;  // true or absent
    std::optional<double> rotation;
    std::optional<std::string> anchor;
    std::optional<bool> anchorCenter;
    std::optional<std::string> autoFit;
    std::optional<RelativeRect> margins;
    std::vector<BlockContent> content;
    std::vector<WrapperSpan> wrappers;  // around stretches of `content`
    bool operator==(const ShapeTextBody&) const;
};

struct SceneTransform {
    std::optional<double> offsetX;
    std::optional<double> offsetY;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> childOffsetX;
    std::optional<double> childOffsetY;
    std::optional<double> childWidth;
    std::optional<double> childHeight;
    std::optional<double> rotation;  // degrees
    std::optional<bool> flipH;       // true or absent
    std::optional<bool> flipV;
    bool operator==(const SceneTransform&) const = default;
};

struct Shape;

struct DrawingSceneNode {
    // "group", "canvas", "shape", "picture", "chart", "graphicFrame", "contentPart"
    std::optional<std::string> kind;
    std::optional<std::string> id;
    std::optional<std::string> name;
    platform::Boxed<Shape> shape;
    std::optional<std::vector<DrawingSceneNode>> children;
    std::optional<SceneTransform> transform;
    platform::Boxed<ShapeFillPaint> fill;
    std::optional<std::vector<ShapeEffect>> effects;
    std::optional<std::string> relationshipId;
    bool operator==(const DrawingSceneNode&) const;
};

// The readers always give version 1; a scene made only to carry a drawing's
// identity has no root.
struct DrawingScene {
    std::optional<double> version;
    platform::Boxed<DrawingSceneNode> root;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<bool> decorative;
    std::optional<bool> hidden;
    bool operator==(const DrawingScene&) const;
};

struct Shape {
    std::string type = "shape";
    std::string shapeType = "rect";
    std::optional<bool> textBox;
    std::optional<std::string> id;
    std::optional<std::string> name;
    ImageSize size;
    std::optional<ShapeOffset> offset;
    platform::Boxed<ImagePosition> position;
    platform::Boxed<ImageWrap> wrap;
    platform::Boxed<ShapeFill> fill;
    platform::Boxed<ShapeOutline> outline;
    std::optional<Transform2D> transform;
    platform::Boxed<ShapeTextBody> textBody;
    std::optional<GeometryPath> geometryPath;
    std::optional<std::vector<Shape>> children;
    std::optional<std::string> customGeometry;
    platform::Boxed<DrawingScene> scene;
    platform::Boxed<ShapeFillPaint> fillPaint;
    platform::Boxed<ShapeStrokePaint> strokePaint;
    std::optional<std::vector<ShapeEffect>> effects;
    platform::Boxed<ImagePadding> effectExtent;
    platform::Boxed<ShapeTextBodyProperties> textBodyProperties;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<bool> decorative;
    std::optional<bool> hidden;
    std::optional<double> relativeHeight;
    bool operator==(const Shape&) const = default;
};

inline bool DrawingSceneNode::operator==(const DrawingSceneNode&) const = default;
inline bool DrawingScene::operator==(const DrawingScene&) const = default;

}  // namespace docx_parse
