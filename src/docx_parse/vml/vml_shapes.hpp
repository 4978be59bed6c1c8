#pragma once
// Finding the VML shapes of a story and telling a watermark shape apart.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/xml/element.hpp"

namespace docx_parse::vml {

inline constexpr std::size_t MAX_VML_SHAPES = 10000;
inline constexpr std::size_t MAX_VML_SHAPE_DEPTH = 256;

// Every element named exactly "v:shape" in document order, `root` itself
// included, at most 256 levels below it and at most 10000 of them.
std::vector<const platform::xml::XmlElement*> collect_vml_shapes(
    const platform::xml::XmlElement& root);

// `lower_id` is the shape's id attribute in ASCII lower case.
bool is_vml_watermark(const platform::xml::XmlElement& shape, std::string_view lower_id);

}  // namespace docx_parse::vml
