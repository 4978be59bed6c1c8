#pragma once
// Which registered faces paint a text: the chain filed under its face key
// (ooxml_text's split_by_face cuts the text along it).

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "docx_raster/errors/raster_error.hpp"
#include "ooxml_text/fonts/font_store.hpp"

namespace docx_raster {

// Face key text to the faces registered under it, in registration order.
using FaceMap = std::unordered_map<std::string, std::vector<ooxml_text::FontId>>;


// The non-empty chain under `key`, or the refusal naming the key.
std::expected<std::span<const ooxml_text::FontId>, RasterError> font_chain(const FaceMap& faces,
                                                                           std::string_view key);


}  // namespace docx_raster
