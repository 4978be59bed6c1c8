#pragma once
// What a `w:pict` or `w:object` shows that the model holds: a horizontal
// rule (a VML rectangle marked as a rule) or a picture (a VML shape with
// image data). Everything else of VML gives nothing here.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <variant>

#include "docx_parse/model/horizontal_rule.hpp"
#include "docx_parse/model/image.hpp"
#include "docx_parse/model/media.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse::vml {

inline constexpr std::size_t MAX_VML_ALT_BYTES = 4096;

using VmlDrawing = std::variant<std::monostate, HorizontalRule, Image>;

VmlDrawing read_vml_drawing(const platform::xml::XmlElement& element,
                            const RelationshipMap* relationships, const MediaCollection& media);

// The pixel size the header of a PNG, GIF, BMP or JPEG file states; nothing
// for other data or a header that does not say.
std::optional<std::pair<double, double>> image_header_size(std::span<const std::uint8_t> bytes);

}  // namespace docx_parse::vml
