#include "docx_parse/section/section_properties.hpp"

#include <initializer_list>
#include <string>
#include <unordered_set>
#include <utility>

#include "docx_parse/properties/borders.hpp"
#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/run_properties.hpp"
#include "docx_parse/properties/unread_children.hpp"
#include "docx_parse/section/note_properties.hpp"
#include "platform/xml/queries.hpp"

namespace docx_parse {

namespace {

using platform::xml::XmlElement;

enum class Sign : bool { NonNegative = false, Allowed = true };

std::optional<double> measure(const XmlElement* element, std::string_view local,
                              Sign sign = Sign::NonNegative) {
    if (element == nullptr) return std::nullopt;
    auto value = element->attribute("w", local);
    if (!value) return std::nullopt;
    return properties::parse_twips_measure(*value, sign == Sign::Allowed);
}

std::optional<double> number(const XmlElement* element, std::string_view local) {
    if (element == nullptr) return std::nullopt;
    return element->attribute_number("w", local);
}

std::optional<std::string> text(const XmlElement* element, std::string_view local) {
    if (element == nullptr) return std::nullopt;
    auto value = element->attribute("w", local);
    if (!value) return std::nullopt;
    return std::string(*value);
}

// w:equalWidth knows both truth values; w:sep only ever records true.
std::optional<bool> strict_flag(const XmlElement& element, std::string_view local,
                                bool accept_false) {
    auto value = element.attribute("w", local);
    if (!value) return std::nullopt;
    if (properties::is_true_word(*value)) return true;
    if (accept_false && (*value == "0" || *value == "false")) return false;
    return std::nullopt;
}

void read_columns(const XmlElement& cols, SectionProperties& out) {
    out.columnCount = number(&cols, "num");
    out.columnSpace = measure(&cols, "space");
    out.equalWidth = strict_flag(cols, "equalWidth", true);
    out.separator = strict_flag(cols, "sep", false);
    std::vector<Column> columns;
    for (const XmlElement& col : cols.elements_matching("w", "col"))
        columns.push_back(Column{measure(&col, "w"), measure(&col, "space")});
    if (columns.empty()) return;
    if (!out.columnCount) out.columnCount = static_cast<double>(columns.size());
    out.columns = std::move(columns);
}

PageBorders read_page_borders(const XmlElement& borders) {
    PageBorders out;
    out.top = read_border_spec(borders.child("w", "top"));
    out.bottom = read_border_spec(borders.child("w", "bottom"));
    out.left = read_border_spec(borders.child("w", "left"));
    out.right = read_border_spec(borders.child("w", "right"));
    out.display =
        properties::attribute_choice(borders, "display", {"allPages", "firstPage", "notFirstPage"});
    out.offsetFrom = properties::attribute_choice(borders, "offsetFrom", {"page", "text"});
    out.zOrder = properties::attribute_choice(borders, "zOrder", {"front", "back"});
    return out;
}

SectionBackground read_background(const XmlElement& background) {
    SectionBackground out;
    if (auto color = background.attribute("w", "color"); color && *color != "auto") {
        ColorValue value;
        value.rgb = std::string(*color);
        out.color = std::move(value);
    }
    out.themeColor = text(&background, "themeColor");
    out.themeTint = text(&background, "themeTint");
    out.themeShade = text(&background, "themeShade");
    return out;
}

// What the section reader takes from a `sectPr`.
constexpr std::string_view SECTION_PROPERTY_NAMES[] = {"pgSz",
                                                       "pgMar",
                                                       "cols",
                                                       "footnoteColumns",
                                                       "type",
                                                       "vAlign",
                                                       "bidi",
                                                       "headerReference",
                                                       "footerReference",
                                                       "titlePg",
                                                       "evenAndOddHeaders",
                                                       "lnNumType",
                                                       "pgNumType",
                                                       "pgBorders",
                                                       "background",
                                                       "footnotePr",
                                                       "endnotePr",
                                                       "docGrid",
                                                       "paperSrc"};

void append_missing_types(const std::optional<std::vector<StoryReference>>& previous,
                          std::optional<std::vector<StoryReference>>& current) {
    if (!previous) return;
    std::unordered_set<std::string> own_types;
    if (current)
        for (const StoryReference& reference : *current) own_types.insert(reference.type);
    for (const StoryReference& reference : *previous) {
        if (own_types.contains(reference.type)) continue;
        if (!current) current.emplace();
        current->push_back(reference);
    }
}

}  // namespace

SectionProperties read_section_properties(const XmlElement& sect_pr) {
    SectionProperties out;

    if (const XmlElement* size = sect_pr.child("w", "pgSz")) {
        out.pageWidth = measure(size, "w");
        out.pageHeight = measure(size, "h");
        out.orientation = properties::attribute_choice(*size, "orient", {"portrait", "landscape"});
    }
    if (const XmlElement* margins = sect_pr.child("w", "pgMar")) {
        // Word lets the text run into the top or bottom margin area, so only
        // those two margins may be negative.
        out.marginTop = measure(margins, "top", Sign::Allowed);
        out.marginBottom = measure(margins, "bottom", Sign::Allowed);
        out.marginLeft = measure(margins, "left");
        out.marginRight = measure(margins, "right");
        out.headerDistance = measure(margins, "header");
        out.footerDistance = measure(margins, "footer");
        out.gutter = measure(margins, "gutter");
    }
    if (const XmlElement* cols = sect_pr.child("w", "cols")) read_columns(*cols, out);
    if (const XmlElement* footnote_columns = sect_pr.child_by_local_name("footnoteColumns")) {
        if (auto count = number(footnote_columns, "val"); count && *count > 0)
            out.footnoteColumns = count;
    }
    out.sectionStart = read_choice_val(
        sect_pr, "type", {"continuous", "nextPage", "oddPage", "evenPage", "nextColumn"});
    out.verticalAlign = read_choice_val(sect_pr, "vAlign", {"top", "center", "both", "bottom"});
    out.bidi = properties::on_off_child(sect_pr, "bidi");
    out.headerReferences = read_story_references(sect_pr, "headerReference");
    out.footerReferences = read_story_references(sect_pr, "footerReference");
    out.titlePg = properties::on_off_child(sect_pr, "titlePg");
    out.evenAndOddHeaders = properties::on_off_child(sect_pr, "evenAndOddHeaders");

    if (const XmlElement* lines = sect_pr.child("w", "lnNumType")) {
        out.lineNumbers = LineNumbering{
            number(lines, "start"), number(lines, "countBy"), measure(lines, "distance"),
            properties::attribute_choice(*lines, "restart",
                                         {"continuous", "newPage", "newSection"})};
    }
    if (const XmlElement* pages = sect_pr.child("w", "pgNumType")) {
        out.pageNumbering =
            PageNumberingProperties{number(pages, "start"), text(pages, "fmt"),
                                    number(pages, "chapStyle"), text(pages, "chapSep")};
    }
    if (const XmlElement* borders = sect_pr.child("w", "pgBorders"))
        out.pageBorders = read_page_borders(*borders);
    if (const XmlElement* background = sect_pr.child("w", "background"))
        out.background = read_background(*background);
    out.footnotePr =
        read_optional_note_properties(sect_pr.child("w", "footnotePr"), NoteKind::Footnote);
    out.endnotePr =
        read_optional_note_properties(sect_pr.child("w", "endnotePr"), NoteKind::Endnote);
    if (const XmlElement* grid = sect_pr.child("w", "docGrid")) {
        out.docGrid =
            DocumentGrid{properties::attribute_choice(
                             *grid, "type", {"default", "lines", "linesAndChars", "snapToChars"}),
                         number(grid, "linePitch"), number(grid, "charSpace")};
    }
    if (const XmlElement* paper = sect_pr.child("w", "paperSrc")) {
        out.paperSrcFirst = number(paper, "first");
        out.paperSrcOther = number(paper, "other");
    }
    properties::UnreadChildren unread(sect_pr, SECTION_PROPERTY_NAMES);
    unread.keep_unless(out.sectionStart.has_value(), "type");
    unread.keep_unless(out.verticalAlign.has_value(), "vAlign");
    out.extraElements = unread.take();
    return out;
}

std::optional<std::vector<StoryReference>> read_story_references(const XmlElement& sect_pr,
                                                                 std::string_view local_name) {
    std::vector<StoryReference> references;
    for (const XmlElement& element : sect_pr.elements_matching("w", local_name)) {
        auto type = element.attribute("w", "type");
        std::string_view kind = "default";
        if (type == "first" || type == "even") kind = *type;
        references.push_back(StoryReference{
            std::string(kind), std::string(element.attribute("r", "id").value_or(""))});
    }
    if (references.empty()) return std::nullopt;
    return references;
}

SectionProperties default_section_properties() {
    SectionProperties out;
    out.pageWidth = 12240;
    out.pageHeight = 15840;
    out.orientation = "portrait";
    out.marginTop = 1440;
    out.marginBottom = 1440;
    out.marginLeft = 1440;
    out.marginRight = 1440;
    out.headerDistance = 720;
    out.footerDistance = 720;
    out.gutter = 0;
    out.columnCount = 1;
    out.columnSpace = 720;
    out.equalWidth = true;
    out.sectionStart = "nextPage";
    out.verticalAlign = "top";
    return out;
}

void inherit_story_references(std::span<SectionProperties> sections) {
    for (std::size_t i = 1; i < sections.size(); ++i) {
        append_missing_types(sections[i - 1].headerReferences, sections[i].headerReferences);
        append_missing_types(sections[i - 1].footerReferences, sections[i].footerReferences);
    }
}

}  // namespace docx_parse
