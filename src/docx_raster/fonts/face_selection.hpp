#pragma once
// Which registered faces paint a text: the chain filed under its face key,
// and the text cut into runs that one face of the chain paints.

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

struct FaceSegment {
    std::size_t start = 0;  // UTF-8 byte offsets, end exclusive
    std::size_t end = 0;
    ooxml_text::FontId font = 0;

    friend bool operator==(const FaceSegment&, const FaceSegment&) = default;
};

// The non-empty chain under `key`, or the refusal naming the key.
std::expected<std::span<const ooxml_text::FontId>, RasterError> font_chain(const FaceMap& faces,
                                                                           std::string_view key);

// Each character goes to the first face with a real glyph for it, or to the
// last face when none has one; neighbouring segments differ in face.
// `chain` must not be empty.
std::vector<FaceSegment> split_by_face(const ooxml_text::FontStore& store,
                                       std::span<const ooxml_text::FontId> chain,
                                       std::string_view text);

}  // namespace docx_raster
