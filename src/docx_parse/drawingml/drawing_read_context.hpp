#pragma once
// What the drawing readers may consult while one story is read: the
// relationships of the part that holds the drawing, the parse budget, the
// package's media, parsed charts and XML parts, and the warnings list.

#include <string>
#include <vector>

#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/model/media.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/relationships.hpp"

namespace docx_parse::drawingml {

struct DrawingReadContext {
    // The holding part's relationships; null for a part without them.
    const RelationshipMap* relationships = nullptr;
    ParseBudget* budget = nullptr;
    const MediaCollection* media = nullptr;
    const ChartMap* charts = nullptr;
    // The package's XML parts by normalised path, in archive order.
    const PackageXmlParts* parts = nullptr;
    std::vector<std::string>* warnings = nullptr;
};

}  // namespace docx_parse::drawingml
