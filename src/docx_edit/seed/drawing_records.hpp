#pragma once
// Pictures, shapes and charts as records of the editing document, built
// from the model's drawing records, or from their JSON form where that is
// the input. Both ways fill the same parts, so the records agree.

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/json_access.hpp"
#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/model/image.hpp"

namespace docx_edit::seed {

// The "image" record of a picture (the model's image object, or null).
AttributeMap image_record(const JsonValue& image);
AttributeMap image_record(const docx_parse::Image* image);

// The "chart" record of a chart (the model's chart object, or null); from
// the record, its declaration-order text is the one given.
AttributeMap chart_record(const JsonValue& chart);
AttributeMap chart_record(const docx_parse::Chart* chart, std::string chart_text);

// The "shape" record of a shape whose declaration-order text is given.
AttributeMap shape_record(std::string shape_text);

}  // namespace docx_edit::seed
