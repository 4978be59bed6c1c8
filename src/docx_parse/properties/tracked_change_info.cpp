#include "docx_parse/properties/tracked_change_info.hpp"

#include <cmath>
#include <string>

#include "docx_parse/properties/paragraph_properties.hpp"
#include "docx_parse/properties/row_cell_properties.hpp"
#include "docx_parse/properties/run_properties.hpp"
#include "docx_parse/properties/table_properties.hpp"
#include "docx_parse/properties/unread_children.hpp"
#include "platform/unicode/white_space.hpp"
#include "platform/xml/queries.hpp"

namespace docx_parse {

using platform::xml::XmlElement;

namespace {

std::optional<std::string> trimmed_attr(const XmlElement& element, std::string_view name) {
    auto value = element.attribute("w", name);
    if (!value) return std::nullopt;
    std::string_view trimmed = platform::unicode::trim_unicode_space(*value);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

double revision_id(const XmlElement& change) {
    auto value = change.attribute("w", "id");
    if (!value) return 0;
    auto id = platform::xml::parse_leading_number(*value);
    if (!id || *id < 0 || std::floor(*id) != *id) return 0;
    return *id + 0.0;  // -0 reads as 0
}

// The shared rule of the table, row and cell changes: the previous side
// from the first properties child of the change, the current side copied.
template <class Change, class Formatting, class ReadPrevious>
std::optional<Change> read_table_side_change(const XmlElement& change,
                                             std::string_view properties_name,
                                             const std::optional<Formatting>& current,
                                             ReadPrevious read_previous) {
    Change record;
    if (const XmlElement* previous = change.child("w", properties_name))
        record.previousFormatting = read_previous(previous);
    record.currentFormatting = current;
    if (!record.previousFormatting && !record.currentFormatting) return std::nullopt;
    record.info = read_tracked_change_info(change);
    return record;
}

}  // namespace

TrackedChangeInfo read_tracked_change_info(const XmlElement& change) {
    return TrackedChangeInfo{revision_id(change),
                             trimmed_attr(change, "author").value_or("Unknown"),
                             trimmed_attr(change, "date")};
}

std::optional<RunPropertyChange> read_run_property_change(
    const XmlElement& change, const ooxml_drawingml::Theme* theme,
    const std::optional<TextFormatting>& current) {
    RunPropertyChange record;
    if (const XmlElement* previous = change.child("w", "rPr"))
        record.previousFormatting = read_run_properties_with_effects(previous, theme);
    record.currentFormatting = current;
    if (!record.previousFormatting && !record.currentFormatting) return std::nullopt;
    TrackedChangeInfo stamp = read_tracked_change_info(change);
    std::optional<std::string> date;
    if (stamp.date) date = stamp.date->str();
    record.info =
        PropertyChangeInfo{stamp.id, stamp.author.str(), std::move(date), trimmed_attr(change, "rsid")};
    static constexpr std::string_view STAMP[] = {"id", "author", "date", "rsid"};
    record.keptAttributes = properties::kept_own_attributes(change, STAMP);
    return record;
}

std::optional<ParagraphPropertyChange> read_paragraph_property_change(
    const XmlElement& change, const ooxml_drawingml::Theme* theme,
    const std::optional<ParagraphFormatting>& current) {
    ParagraphPropertyChange record;
    if (const XmlElement* previous = change.child("w", "pPr"))
        record.previousFormatting = read_direct_paragraph_properties(*previous, theme);
    record.currentFormatting = current;
    if (!record.previousFormatting && !record.currentFormatting) return std::nullopt;
    record.info = read_tracked_change_info(change);
    return record;
}

std::optional<std::vector<TablePropertyChange>> read_table_property_changes(
    const XmlElement* tblPr, const std::optional<TableFormatting>& current) {
    if (!tblPr) return std::nullopt;
    std::vector<TablePropertyChange> changes;
    for (const XmlElement& change : tblPr->elements_matching("w", "tblPrChange"))
        if (auto record = read_table_side_change<TablePropertyChange>(change, "tblPr", current,
                                                                      &read_table_properties))
            changes.push_back(std::move(*record));
    if (changes.empty()) return std::nullopt;
    return changes;
}

std::optional<TableRowPropertyChange> read_row_property_change(
    const XmlElement& change, const std::optional<TableRowFormatting>& current) {
    return read_table_side_change<TableRowPropertyChange>(change, "trPr", current,
                                                          &read_row_properties);
}

std::optional<TableCellPropertyChange> read_cell_property_change(
    const XmlElement& change, const std::optional<TableCellFormatting>& current) {
    return read_table_side_change<TableCellPropertyChange>(change, "tcPr", current,
                                                           &read_cell_properties);
}

}  // namespace docx_parse
