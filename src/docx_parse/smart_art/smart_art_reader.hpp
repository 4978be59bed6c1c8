#pragma once
// A SmartArt graphic (a drawing whose graphic data holds `dgm:relIds`) read
// as one group `Shape`: the shapes of its diagram drawing part with their
// text when that part exists, else boxes laid out from the data part's text
// points as a hierarchy, a row of chevrons or a row of rounded rectangles.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/drawingml/drawing_read_context.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse::smart_art {

inline constexpr std::string_view NO_DATA_WARNING =
    "SmartArt diagram was skipped: no diagram data part was found.";
inline constexpr std::string_view REFUSED_LAYOUT_WARNING =
    "SmartArt diagram fallback was skipped: layout is not one of basic list, process, or "
    "hierarchy.";

// Diagram walks stop 32 levels down and after 4096 points or shape IDs.
inline constexpr int MAX_DIAGRAM_DEPTH = 32;
inline constexpr std::size_t MAX_DIAGRAM_ITEMS = 4096;

// Nothing (with a warning when the data part is missing or the layout is
// refused) or the group; fails only when a diagram part does not parse.
std::expected<std::optional<Shape>, DocxReadError> read_smart_art(
    const platform::xml::XmlElement& drawing, const drawingml::DrawingReadContext& context);

// A package path under word/ for a relationship target; nothing for a
// target with a URI scheme.
std::optional<std::string> resolve_diagram_target(std::string_view target);

struct DiagramPoint {
    std::string modelId;
    std::string text;
    bool operator==(const DiagramPoint&) const = default;
};
std::vector<DiagramPoint> collect_diagram_points(const platform::xml::XmlElement& root);

// The paragraphs of a diagram shape's `txBody` that hold text.
std::vector<BlockContent> read_diagram_text_body(const platform::xml::XmlElement& body);

}  // namespace docx_parse::smart_art
