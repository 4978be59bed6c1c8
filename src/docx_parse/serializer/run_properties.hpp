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

// Appends "<w:rPr>…</w:rPr>" for `formatting` to `out`, with `leading`
// (a paragraph mark's revision marks) opening its children and `trailing`
// (property changes the run writes) closing them; nothing when nothing
// would be written.
CheckResult append_run_properties(const TextFormatting* formatting, std::string_view leading,
                                  std::string_view trailing, std::string& out);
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

}  // namespace docx_parse::serializer
