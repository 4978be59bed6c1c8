#pragma once
// What every block read of one part shares: the budget, the seed, the
// part's name and theme, and the services of readers that live elsewhere
// (drawings, section properties, style and list lookups). A missing
// service is not an error: the markup it would read is kept as written.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "docx_parse/content/run_formatting_share.hpp"
#include "docx_parse/model/list_rendering.hpp"
#include "docx_parse/model/numbering.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/run.hpp"
#include "docx_parse/model/section.hpp"
#include "docx_parse/xml/para_id.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "ooxml_drawingml/theme/theme.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// Whether a story records where its last renderer broke the page before a
// paragraph: the body, notes and comments do; headers and footers, which
// repeat on every page, do not.
enum class RenderedBreaks : bool { Recorded, Ignored };

struct BlockReadContext;

// Pictures, shapes, charts and text boxes.
struct DrawingServices {
    // One `drawing`, `pict` or `object` element into run content.
    std::function<std::expected<RunContentList, DocxReadError>(
        const platform::xml::XmlElement& element, const BlockReadContext& context)>
        read_drawing_element;
    // Reads the text box of one `w:drawing` and attaches it to the content
    // item at `item_index` of the paragraph.
    std::function<std::expected<void, DocxReadError>(
        const BlockReadContext& context, Paragraph& paragraph,
        const platform::xml::XmlElement& drawing, std::size_t item_index, std::uint64_t depth)>
        read_text_box_body;
};

// A style's paragraph properties as the style sheet holds them.
struct StyleParagraphInfo {
    const ParagraphFormatting* pPr = nullptr;
    std::optional<std::string_view> basedOn;
};

// Style sheet and numbering lookups for list membership and markers.
struct ListServices {
    std::function<std::optional<StyleParagraphInfo>(std::string_view style_id)> find_style;
    std::function<std::optional<ListRendering>(std::optional<double> num_id,
                                               std::optional<double> ilvl,
                                               const NumberingDefinitions& numbering)>
        render_list_marker;
    std::function<std::optional<ListLevel>(const NumberingDefinitions& numbering, double num_id,
                                           double ilvl)>
        find_numbering_level;
};

struct BlockReadContext {
    ParseBudget* budget = nullptr;
    std::uint32_t* seed = nullptr;  // fresh textId values advance it
    std::string_view partName;
    const ooxml_drawingml::Theme* theme = nullptr;
    // The part's relationships, for hyperlink targets; none leaves links
    // without an external target.
    const RelationshipMap* relationships = nullptr;
    const NumberingDefinitions* numbering = nullptr;
    const DrawingServices* drawings = nullptr;
    const ListServices* lists = nullptr;
    // Equal run formatting read in this package, held once; none reads
    // each run's formatting into its own record.
    RunFormattingShare* formatting_share = nullptr;
    // Takes every usable paragraph ID read; none keeps no tally.
    ParaIdTally* para_ids = nullptr;
    // Paragraph-carried `w:sectPr`; without it the element is kept as XML.
    std::function<SectionProperties(const platform::xml::XmlElement& sectPr)>
        read_section_properties;
};

}  // namespace docx_parse
