#pragma once
// `w:rPr` from a run's formatting, and the small element helpers the other
// property writers share with it.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "docx_parse/model/color.hpp"
#include "docx_parse/model/text_formatting.hpp"
#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/xml_writer.hpp"
#include "platform/core/boxed.hpp"
#include "platform/core/shareable_box.hpp"

namespace docx_parse::serializer {

// Appends "<w:rPr>…</w:rPr>" for `formatting` to `out`, with `trailing`
// (property changes the run writes) closing its children; nothing when
// nothing would be written.
CheckResult append_run_properties(const TextFormatting* formatting, std::string_view trailing,
                                  std::string& out);
// "<w:rPr>…</w:rPr>", or the empty text when nothing would be written.
WriteResult write_run_properties(const TextFormatting* formatting);
inline WriteResult write_run_properties(const std::optional<TextFormatting>& formatting) {
    return write_run_properties(formatting ? &*formatting : nullptr);
}
// Held in a box, shared or not, the record is written where it stands.
template <class Box>
requires(std::is_same_v<Box, platform::Boxed<TextFormatting>> ||
         std::is_same_v<Box, platform::ShareableBox<TextFormatting>>) WriteResult
write_run_properties(const Box& formatting) {
    return write_run_properties(formatting ? &*formatting : nullptr);
}

// The attributes of the run element a run's formatting keeps (under "r");
// write_run_properties leaves them to the run's writer.
std::span<const RawAttribute> run_element_attributes(const TextFormatting* formatting);

// "<w:rPr>`children`</w:rPr>" with the attributes `formatting` kept for the
// list itself; the empty text when there are neither.
std::string run_properties_element(std::string_view children, const TextFormatting* formatting);

// `children` added at the end of the properties `properties` (as
// write_run_properties writes them, or empty), which they then make when
// there were none.
std::string with_property_children(std::string properties, std::string_view children);

// One `w:shd`; nothing for an absent record.
void write_shading(XmlWriter& writer, const std::optional<ShadingProperties>& shading);
// The empty element with `w:val` rounded, only when the number is present.
void write_rounded_val_element(XmlWriter& writer, std::string_view name,
                               const std::optional<double>& value);
// The bare element for true, `w:val="0"` for false, nothing when absent.
void write_on_off(XmlWriter& writer, std::string_view name, const std::optional<bool>& flag);
// An empty element with one `w:val`, only when the text is present and not
// empty.
void write_val_element(XmlWriter& writer, std::string_view name,
                       std::optional<std::string_view> value);
// The attribute, only when the text is present and not empty.
void write_text_attribute(XmlWriter& writer, std::string_view name,
                          const std::optional<std::string>& value);

// The children of "<w:rPr …>…</w:rPr>", or nothing for any other text.
std::string_view run_properties_inner(std::string_view text);

}  // namespace docx_parse::serializer
