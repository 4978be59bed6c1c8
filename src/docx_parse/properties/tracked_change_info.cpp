#include "docx_parse/properties/tracked_change_info.hpp"

#include <cmath>
#include <string>

#include "docx_parse/properties/paragraph_properties.hpp"
#include "docx_parse/properties/run_properties.hpp"
#include "docx_parse/properties/unicode_text.hpp"
#include "platform/xml/queries.hpp"

namespace docx_parse {

using platform::xml::XmlElement;

namespace {

std::optional<std::string> trimmed_attr(const XmlElement& element, std::string_view name) {
    auto value = element.attribute("w", name);
    if (!value) return std::nullopt;
    std::string_view trimmed = properties::trim_unicode_space(*value);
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
    record.info = PropertyChangeInfo{stamp.id, std::move(stamp.author), std::move(stamp.date),
                                     trimmed_attr(change, "rsid")};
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

}  // namespace docx_parse
