/*
 * Reads one axis element into a ChartAxis by looking up each known child by its local name; a
 * missing child leaves its field absent or at its default. The type comes from the element's own
 * local name. The min, max, logBase and orientation values are read below the scaling child. When
 * there is no scaling child, first_child returns null and those fields stay unset.
 */
#include "ooxml_drawingml/chart/parse/chart_axis_reader.hpp"

#include <string>

#include "ooxml_drawingml/chart/parse/chart_formatting_reader.hpp"
#include "ooxml_drawingml/chart/parse/chart_labels_reader.hpp"

namespace ooxml_drawingml::chart {

namespace {

// Any other name, valAx included, gives "value", the field's default.
std::string axis_type(std::string_view local) {
    if (local == "dateAx") return "date";
    if (local == "catAx") return "category";
    if (local == "serAx") return "series";
    return "value";
}

// Only the four one-letter codes map to a side; any other text, or a missing axPos, leaves the
// position unset rather than kept as written.
std::optional<std::string> axis_position(const XmlElement* element) {
    const auto value = val_of(element);
    if (value == "b") return "bottom";
    if (value == "l") return "left";
    if (value == "r") return "right";
    if (value == "t") return "top";
    return std::nullopt;
}

}  // namespace

ChartAxis read_chart_axis(const XmlElement& a) {
    ChartAxis axis;
    const XmlElement* scaling = first_child(&a, "scaling");
    axis.id = val_text(first_child(&a, "axId"));
    axis.title = read_chart_text(first_child(&a, "title"));
    axis.min = val_number(first_child(scaling, "min"));
    axis.max = val_number(first_child(scaling, "max"));
    axis.axisType = axis_type(a.local_name());
    axis.position = axis_position(first_child(&a, "axPos"));
    axis.crossAxisId = val_text(first_child(&a, "crossAx"));
    // A crosses or crossBetween word outside its list is dropped, not kept.
    axis.crosses = val_one_of(first_child(&a, "crosses"), {"autoZero", "min", "max"});
    axis.crossesAt = val_number(first_child(&a, "crossesAt"));
    axis.crossBetween = val_one_of(first_child(&a, "crossBetween"), {"between", "midCat"});
    axis.majorUnit = val_number(first_child(&a, "majorUnit"));
    axis.minorUnit = val_number(first_child(&a, "minorUnit"));
    axis.logarithmicBase = val_number(first_child(scaling, "logBase"));
    // Only the exact text "maxMin" reverses the axis; a missing orientation leaves it false.
    axis.reversed = val_of(first_child(scaling, "orientation")) == "maxMin";
    if (const auto format = plain_attribute(first_child(&a, "numFmt"), "formatCode")) {
        axis.numberFormat = std::string(*format);
    }
    axis.majorTickMark = val_text(first_child(&a, "majorTickMark"));
    axis.minorTickMark = val_text(first_child(&a, "minorTickMark"));
    axis.tickLabelPosition = val_text(first_child(&a, "tickLblPos"));
    // Only the exact text "1" hides the axis; any other val, or none, leaves it shown.
    axis.hidden = val_of(first_child(&a, "delete")) == "1";
    const XmlElement* major = first_child(&a, "majorGridlines");
    const XmlElement* minor = first_child(&a, "minorGridlines");
    // The gridline element being present is enough to turn gridlines on. Its line formatting is
    // read from its own spPr and stays absent without one.
    axis.majorGridlines = major != nullptr;
    axis.minorGridlines = minor != nullptr;
    axis.majorGridlineLine = read_chart_line(first_child(major, "spPr"));
    axis.minorGridlineLine = read_chart_line(first_child(minor, "spPr"));
    axis.text = read_text_properties(first_child(&a, "txPr"));
    axis.line = read_chart_line(first_child(&a, "spPr"));
    return axis;
}

}  // namespace ooxml_drawingml::chart
