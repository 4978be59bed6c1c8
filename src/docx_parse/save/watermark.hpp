#pragma once
// A header's watermark written back as the first paragraph of its part: a
// VML picture centred on the page margins behind the text.

#include <string>

#include "docx_parse/model/watermark.hpp"

namespace docx_parse::save {

// The paragraph text; empty for a picture watermark without an image
// reference.
std::string write_watermark_paragraph(const Watermark& watermark);

}  // namespace docx_parse::save
