#pragma once
// Pictures and charts as records of the editing document.

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/json_access.hpp"

namespace docx_edit::seed {

// The "image" record of a picture (the model's image object, or null).
AttributeMap image_record(const JsonValue& image);

// The "chart" record of a chart (the model's chart object, or null).
AttributeMap chart_record(const JsonValue& chart);

}  // namespace docx_edit::seed
