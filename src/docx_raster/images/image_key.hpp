#pragma once
// Where a registered image belongs, and the key it is filed under: one
// builder for registration and for painting. A relationship ID means
// something only inside the part that owns it, so the same ID registered for
// the body and for a header names two images.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace docx_raster {

enum class ImageScope : std::uint8_t { Body, HeaderFooter, Footnotes, Endnotes };

// In the order of the scopes.
inline constexpr std::array<std::string_view, 4> IMAGE_SCOPE_TEXTS{"body", "header_footer",
                                                                   "footnotes", "endnotes"};

// The key joins its pieces with U+001F, which no relationship ID carries:
// the body's key is the separator and the ID, a header or footer's "hf:",
// its part's relationship ID, the separator and the ID, a note area's its
// scope name, the separator and the ID. `part` is read for HeaderFooter only.
std::string image_key(ImageScope scope, std::string_view part, std::string_view rel_id);

}  // namespace docx_raster
