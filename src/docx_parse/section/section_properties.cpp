#include "docx_parse/section/section_properties.hpp"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <utility>

#include "docx_parse/properties/borders.hpp"
#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/first_children.hpp"
#include "docx_parse/properties/unread_children.hpp"
#include "docx_parse/section/note_properties.hpp"
#include "platform/xml/queries.hpp"
#include "platform/xml/raw_writer.hpp"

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

// A measure is held in twips and a count as a number; one written
// otherwise ("35.40pt", "1in", "0x10", "abc") goes back as it stood.
void keep_measures(properties::KeptAttributeList& kept, const XmlElement& element,
                   std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) kept.keep_number(element, name);
}

platform::Boxed<std::vector<RawAttribute>> kept_column_attributes(const XmlElement& col) {
    properties::KeptAttributeList kept;
    kept.keep_unread(col, {"w", "space"});
    keep_measures(kept, col, {"w", "space"});
    std::vector<KeptAttributes> taken = kept.take();
    if (taken.empty()) return std::nullopt;
    return std::move(taken.front().attributes);
}

void read_columns(const XmlElement& cols, SectionProperties& out,
                  properties::KeptAttributeList& kept) {
    keep_measures(kept, cols, {"num", "space"});
    out.columnCount = number(&cols, "num");
    out.columnSpace = measure(&cols, "space");
    out.equalWidth = properties::strict_bool(cols, "equalWidth");
    // w:sep only ever records true.
    out.separator = properties::strict_true(cols, "sep");
    std::vector<Column> columns;
    std::vector<PlacedRawXml> others;
    for (const XmlElement& child : cols.elements()) {
        if (child.is("w", "col")) {
            columns.push_back(Column{measure(&child, "w"), measure(&child, "space"),
                                     kept_column_attributes(child)});
            continue;
        }
        PlacedRawXml& kept_child =
            others.emplace_back(PlacedRawXml{static_cast<std::uint32_t>(columns.size()), {}, {}});
        platform::xml::write_raw_xml(child, kept_child.xml);
    }
    if (!others.empty()) out.columnsExtraElements = std::move(others);
    if (columns.empty()) return;
    if (!out.columnCount) {
        out.columnCount = static_cast<double>(columns.size());
        if (!cols.attribute("w", "num")) out.columnCountCounted = true;
    }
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
enum class Child : std::uint8_t {
    PgSz,
    PgMar,
    Cols,
    FootnoteColumns,
    Type,
    VAlign,
    Bidi,
    HeaderReference,
    FooterReference,
    TitlePg,
    EvenAndOddHeaders,
    LnNumType,
    PgNumType,
    PgBorders,
    Background,
    FootnotePr,
    EndnotePr,
    DocGrid,
    PaperSrc,
    Count
};

constexpr properties::ChildNames<Child> SECTION_PROPERTY_NAMES{
    {Child::PgSz, "pgSz"},
    {Child::PgMar, "pgMar"},
    {Child::Cols, "cols"},
    {Child::FootnoteColumns, "footnoteColumns"},
    {Child::Type, "type"},
    {Child::VAlign, "vAlign"},
    {Child::Bidi, "bidi"},
    {Child::HeaderReference, "headerReference"},
    {Child::FooterReference, "footerReference"},
    {Child::TitlePg, "titlePg"},
    {Child::EvenAndOddHeaders, "evenAndOddHeaders"},
    {Child::LnNumType, "lnNumType"},
    {Child::PgNumType, "pgNumType"},
    {Child::PgBorders, "pgBorders"},
    {Child::Background, "background"},
    {Child::FootnotePr, "footnotePr"},
    {Child::EndnotePr, "endnotePr"},
    {Child::DocGrid, "docGrid"},
    {Child::PaperSrc, "paperSrc"},
};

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
    properties::FirstChildren<Child> children(sect_pr, SECTION_PROPERTY_NAMES);

    properties::KeptAttributeList kept;
    // The element's own attributes (its revision marks among them): the
    // record reads none of them.
    kept.keep_own_attributes(sect_pr);
    if (const XmlElement* size = children[Child::PgSz]) {
        out.pageWidth = measure(size, "w");
        out.pageHeight = measure(size, "h");
        out.orientation = properties::attribute_name<PageOrientationName>(*size, "orient");
        kept.keep_unread(*size, {"w", "h", "orient"});
        keep_measures(kept, *size, {"w", "h"});
    }
    if (const XmlElement* margins = children[Child::PgMar]) {
        // Word lets the text run into the top or bottom margin area, so only
        // those two margins may be negative.
        out.marginTop = measure(margins, "top", Sign::Allowed);
        out.marginBottom = measure(margins, "bottom", Sign::Allowed);
        out.marginLeft = measure(margins, "left");
        out.marginRight = measure(margins, "right");
        out.headerDistance = measure(margins, "header");
        out.footerDistance = measure(margins, "footer");
        out.gutter = measure(margins, "gutter");
        const std::initializer_list<std::string_view> sides = {"top",    "bottom", "left",  "right",
                                                               "header", "footer", "gutter"};
        kept.keep_unread(*margins, sides);
        keep_measures(kept, *margins, sides);
    }
    if (const XmlElement* cols = children[Child::Cols]) read_columns(*cols, out, kept);
    if (const XmlElement* footnote_columns = children[Child::FootnoteColumns]) {
        if (auto count = number(footnote_columns, "val"); count && *count > 0)
            out.footnoteColumns = count;
    }
    out.sectionStart = children.val_name<SectionStartName>(Child::Type);
    out.verticalAlign = children.val_name<PageVerticalAlignName>(Child::VAlign);
    out.bidi = children.toggle(Child::Bidi);
    if (const XmlElement* bidi = children[Child::Bidi]) kept.keep_toggle(*bidi);
    // Every reference counts, not only the first of each name.
    if (children[Child::HeaderReference])
        out.headerReferences = read_story_references(sect_pr, "headerReference");
    if (children[Child::FooterReference])
        out.footerReferences = read_story_references(sect_pr, "footerReference");
    out.titlePg = children.toggle(Child::TitlePg);
    out.evenAndOddHeaders = children.toggle(Child::EvenAndOddHeaders);
    if (const XmlElement* title = children[Child::TitlePg]) kept.keep_toggle(*title);
    if (const XmlElement* even = children[Child::EvenAndOddHeaders]) kept.keep_toggle(*even);

    if (const XmlElement* lines = children[Child::LnNumType]) {
        out.lineNumbers = LineNumbering{
            number(lines, "start"), number(lines, "countBy"), measure(lines, "distance"),
            properties::attribute_choice(*lines, "restart",
                                         {"continuous", "newPage", "newSection"})};
        kept.keep_unread(*lines, {"start", "countBy", "distance", "restart"});
        keep_measures(kept, *lines, {"start", "countBy", "distance"});
    }
    if (const XmlElement* pages = children[Child::PgNumType]) {
        out.pageNumbering =
            PageNumberingProperties{number(pages, "start"), text(pages, "fmt"),
                                    number(pages, "chapStyle"), text(pages, "chapSep")};
        kept.keep_unread(*pages, {"start", "fmt", "chapStyle", "chapSep"});
        keep_measures(kept, *pages, {"start", "chapStyle"});
    }
    if (const XmlElement* borders = children[Child::PgBorders])
        out.pageBorders = read_page_borders(*borders);
    if (const XmlElement* background = children[Child::Background])
        out.background = read_background(*background);
    out.footnotePr = read_optional_note_properties(children[Child::FootnotePr], NoteKind::Footnote);
    out.endnotePr = read_optional_note_properties(children[Child::EndnotePr], NoteKind::Endnote);
    if (const XmlElement* grid = children[Child::DocGrid]) {
        static constexpr std::string_view NO_CHILDREN[] = {""};
        out.docGrid =
            DocumentGrid{properties::attribute_choice(
                             *grid, "type", {"default", "lines", "linesAndChars", "snapToChars"}),
                         number(grid, "linePitch"), number(grid, "charSpace"),
                         properties::UnreadChildren(*grid, NO_CHILDREN).take()};
        kept.keep_unread(*grid, {"type", "linePitch", "charSpace"});
        // A grid type the record does not know stays as written.
        if (!out.docGrid->type) kept.keep_attribute(*grid, "type");
        keep_measures(kept, *grid, {"linePitch", "charSpace"});
    }
    if (const XmlElement* paper = children[Child::PaperSrc]) {
        out.paperSrcFirst = number(paper, "first");
        out.paperSrcOther = number(paper, "other");
        kept.keep_unread(*paper, {"first", "other"});
        keep_measures(kept, *paper, {"first", "other"});
    }
    properties::UnreadChildren unread(sect_pr, children.take_unread());
    unread.keep_unless(out.sectionStart.has_value(), children[Child::Type]);
    unread.keep_unless(out.verticalAlign.has_value(), children[Child::VAlign]);
    out.extraElements = unread.take();
    kept.keep_foreign_attributes(sect_pr, unread);
    out.keptAttributes = kept.take_boxed();
    return out;
}

std::optional<std::vector<StoryReference>> read_story_references(const XmlElement& sect_pr,
                                                                 std::string_view local_name) {
    std::vector<StoryReference> references;
    for (const XmlElement& element : sect_pr.elements_matching("w", local_name)) {
        auto type = element.attribute("w", "type");
        std::string_view kind = "default";
        if (type == "first" || type == "even") kind = *type;
        StoryReference reference{
            std::string(kind), std::string(element.attribute("r", "id").value_or("")), {}};
        // Any other type reads as the default one but is written back as it
        // stood ("odd", say), with the attributes the record has no field for.
        std::vector<RawAttribute> kept;
        for (const auto& attribute : element.attributes()) {
            // A declaration is the part's markup, written again where the save needs it.
            if (attribute.name == "r:id" || attribute.name.starts_with("xmlns")) continue;
            if (attribute.name == "w:type" && attribute.value == kind) continue;
            kept.push_back({std::string(attribute.name), std::string(attribute.value)});
        }
        if (!kept.empty()) reference.keptAttributes = std::move(kept);
        references.push_back(std::move(reference));
    }
    if (references.empty()) return std::nullopt;
    return references;
}

SectionProperties default_section_properties() {
    SectionProperties out;
    out.pageWidth = 12240;
    out.pageHeight = 15840;
    out.orientation = PageOrientation::Portrait;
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
    out.sectionStart = SectionStart::NextPage;
    out.verticalAlign = PageVerticalAlign::Top;
    return out;
}

void inherit_story_references(std::span<SectionProperties> sections) {
    for (std::size_t i = 1; i < sections.size(); ++i) {
        append_missing_types(sections[i - 1].headerReferences, sections[i].headerReferences);
        append_missing_types(sections[i - 1].footerReferences, sections[i].footerReferences);
    }
}

}  // namespace docx_parse
