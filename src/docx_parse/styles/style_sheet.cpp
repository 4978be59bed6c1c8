/*
 * Reads a styles part: the document defaults, the latent style settings, and each style element
 * into a StyleDefinition. Inheritance along basedOn is then resolved over the whole map before the
 * styles are handed back as a plain vector. Each style element and each table override block
 * counts one leaf against the parse budget. A budget failure in counting, in reading overrides or
 * in inheritance resolution ends the read with that error.
 */
#include "docx_parse/styles/style_sheet.hpp"

#include <iterator>
#include <string>

#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/paragraph_properties.hpp"
#include "docx_parse/properties/row_cell_properties.hpp"
#include "docx_parse/properties/run_properties.hpp"
#include "docx_parse/properties/table_properties.hpp"
#include "docx_parse/styles/style_inheritance.hpp"
#include "platform/core/expected.hpp"

namespace docx_parse {

namespace {

using ooxml_drawingml::Theme;
using platform::xml::XmlElement;

// Absent when the child is missing or lacks w:val; an empty w:val gives an empty string.
std::optional<std::string> child_val(const XmlElement& style, std::string_view local) {
    const XmlElement* child = style.child("w", local);
    if (child == nullptr) return std::nullopt;
    auto value = child->attribute("w", "val");
    if (!value) return std::nullopt;
    return std::string(*value);
}

std::optional<bool> read_default_attribute(const XmlElement& style) {
    auto value = style.attribute("w", "default");
    // A missing or empty attribute gives absent; any other text is judged by is_true_word.
    if (!value || value->empty()) return std::nullopt;
    return properties::is_true_word(*value);
}

// Latent style flags are true only for the exact text "1".
bool latent_flag(const XmlElement& latent, std::string_view local) {
    // A missing attribute compares unequal to "1", so it reads as false.
    return latent.attribute("w", local) == "1";
}

// Absent only without the element; missing flags read false and the numbers come from
// attribute_number.
std::optional<LatentStyles> read_latent_styles(const XmlElement* latent) {
    if (latent == nullptr) return std::nullopt;
    LatentStyles out;
    out.defLockedState = latent_flag(*latent, "defLockedState");
    out.defUIPriority = latent->attribute_number("w", "defUIPriority");
    out.defSemiHidden = latent_flag(*latent, "defSemiHidden");
    out.defUnhideWhenUsed = latent_flag(*latent, "defUnhideWhenUsed");
    out.defQFormat = latent_flag(*latent, "defQFormat");
    out.count = latent->attribute_number("w", "count");
    return out;
}

std::optional<DocDefaults> read_doc_defaults(const XmlElement* defaults, const Theme* theme) {
    if (defaults == nullptr) return std::nullopt;
    DocDefaults out;
    if (const XmlElement* r_default = defaults->child("w", "rPrDefault"))
        out.rPr = read_run_properties(r_default->child("w", "rPr"), theme);
    if (const XmlElement* p_default = defaults->child("w", "pPrDefault"))
        out.pPr = read_paragraph_properties(p_default->child("w", "pPr"), theme);
    // Absent when the element exists but neither default block yields run or paragraph properties.
    if (!out.rPr && !out.pPr) return std::nullopt;
    return out;
}

std::expected<std::optional<std::vector<TableStyleOverride>>, DocxReadError> read_table_overrides(
    const XmlElement& style, const Theme* theme, std::string_view part_name, ParseBudget& budget) {
    // Stays absent only when the style has no tblStylePr blocks. Blocks that are all skipped still
    // leave an engaged, empty vector.
    std::optional<std::vector<TableStyleOverride>> overrides;
    for (const XmlElement& block : style.elements_matching("w", "tblStylePr")) {
        // The vector is allocated at the first block, sized to every block, including those
        // skipped later for lacking a type.
        if (!overrides) {
            // The blocks are large records: room for all at once spares moves.
            const auto blocks = style.elements_matching("w", "tblStylePr");
            overrides.emplace().reserve(
                static_cast<std::size_t>(std::distance(blocks.begin(), blocks.end())));
        }
        // Counted before the type check, so skipped blocks still use up budget.
        TDX_TRY_VOID(budget.count_leaf_value(part_name));
        auto type = block.attribute("w", "type");
        if (!type || type->empty()) continue;
        TableStyleOverride entry;
        entry.type = std::string(*type);
        entry.pPr = read_paragraph_properties(block.child("w", "pPr"), theme);
        entry.rPr = read_run_properties(block.child("w", "rPr"), theme);
        entry.tblPr = read_style_table_properties(block.child("w", "tblPr"));
        entry.trPr = read_style_row_properties(block.child("w", "trPr"));
        entry.tcPr = read_style_cell_properties(block.child("w", "tcPr"));
        overrides->push_back(std::move(entry));
    }
    return overrides;
}

std::expected<StyleDefinition, DocxReadError> read_style(const XmlElement& element,
                                                         const Theme* theme,
                                                         std::string_view part_name,
                                                         ParseBudget& budget) {
    StyleDefinition style;
    style.default_ = read_default_attribute(element);
    style.styleId = std::string(element.attribute("w", "styleId").value_or(""));
    // A style with no type attribute reads as a paragraph style, so inheritance never gives it
    // table formatting.
    style.type = std::string(element.attribute("w", "type").value_or("paragraph"));
    style.name = child_val(element, "name");
    style.basedOn = child_val(element, "basedOn");
    style.next = child_val(element, "next");
    style.link = child_val(element, "link");
    style.uiPriority = properties::child_val_number(element, "uiPriority");
    style.hidden = properties::on_off_child(element, "hidden");
    style.semiHidden = properties::on_off_child(element, "semiHidden");
    style.unhideWhenUsed = properties::on_off_child(element, "unhideWhenUsed");
    style.qFormat = properties::on_off_child(element, "qFormat");
    style.personal = properties::on_off_child(element, "personal");
    style.pPr = read_paragraph_properties(element.child("w", "pPr"), theme);
    style.rPr = read_run_properties(element.child("w", "rPr"), theme);
    style.tblPr = read_style_table_properties(element.child("w", "tblPr"));
    style.trPr = read_style_row_properties(element.child("w", "trPr"));
    style.tcPr = read_style_cell_properties(element.child("w", "tcPr"));
    // The override blocks are the only part of a style read that can fail.
    style.tblStylePr = TDX_TRY(read_table_overrides(element, theme, part_name, budget));
    return style;
}

}  // namespace

std::expected<StyleMap, DocxReadError> read_styles(const XmlElement& root, const Theme* theme,
                                                   std::string_view part_name,
                                                   ParseBudget& budget) {
    StyleMap styles;
    const auto style_elements = root.elements_matching("w", "style");
    // Reserves room for every style element, even those later dropped for an empty styleId.
    styles.reserve(
        static_cast<std::size_t>(std::distance(style_elements.begin(), style_elements.end())));
    for (const XmlElement& element : style_elements) {
        TDX_TRY_VOID(budget.count_leaf_value(part_name));
        StyleDefinition style = TDX_TRY(read_style(element, theme, part_name, budget));
        // A style with no ID cannot be looked up as a parent, so it is dropped after being read
        // and counted.
        if (style.styleId.empty()) continue;
        styles.insert(std::move(style));
    }
    // Runs once, after all styles are inserted, because each chain looks its parents up across the
    // whole map.
    TDX_TRY_VOID(resolve_style_inheritance(styles, budget, part_name));
    return styles;
}

std::expected<StyleSheet, DocxReadError> read_styles_part(
    std::span<const platform::xml::XmlNode> nodes, const Theme* theme, std::string_view part_name,
    ParseBudget& budget) {
    StyleSheet sheet;
    const XmlElement* root = nodes.empty() ? nullptr : nodes.front().element();
    // An empty node list, or a first node that is not an element, gives an empty sheet without
    // using the budget.
    if (root == nullptr) return sheet;
    sheet.docDefaults = read_doc_defaults(root->child("w", "docDefaults"), theme);
    sheet.latentStyles = read_latent_styles(root->child("w", "latentStyles"));
    StyleMap styles = TDX_TRY(read_styles(*root, theme, part_name, budget));
    // The resolved definitions are moved out of the map rather than copied.
    sheet.styles = std::move(styles).take_values();
    return sheet;
}

}  // namespace docx_parse
