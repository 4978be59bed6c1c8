#pragma once
// Revision stamps, and the tracked changes of run and paragraph formatting:
// the properties before the change next to a copy of those after it.

#include <optional>

#include "docx_parse/model/tracked_change.hpp"
#include "ooxml_drawingml/theme/theme.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

TrackedChangeInfo read_tracked_change_info(const platform::xml::XmlElement& change);

std::optional<RunPropertyChange> read_run_property_change(
    const platform::xml::XmlElement& change, const ooxml_drawingml::Theme* theme,
    const std::optional<TextFormatting>& current);

std::optional<ParagraphPropertyChange> read_paragraph_property_change(
    const platform::xml::XmlElement& change, const ooxml_drawingml::Theme* theme,
    const std::optional<ParagraphFormatting>& current);

}  // namespace docx_parse
