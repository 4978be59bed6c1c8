#pragma once
// The watermark behind every page: a large faint text, or a picture, fitted
// to the page it is drawn on. build_watermark is declared with the seams;
// these are its two kinds.

#include <optional>

#include "docx_layout/display_build/display_build_seams.hpp"

namespace docx_layout {

// None for an empty text.
std::optional<TextRunPrimitive> text_watermark(const TextWatermarkIn& watermark,
                                               const PageIn& page);

// None without a source, or with an empty one.
std::optional<ImagePrimitive> picture_watermark(const PictureWatermarkIn& watermark,
                                                const PageIn& page);

}  // namespace docx_layout
