/*
 * Builds an image key from a scope prefix, the U+001F separator and the relationship ID. The
 * body's prefix is empty.
 */
#include "docx_raster/images/image_key.hpp"

namespace docx_raster {

std::string image_key(ImageScope scope, std::string_view part, std::string_view rel_id) {
    constexpr std::string_view SEPARATOR = "\x1f";
    std::string key;
    switch (scope) {
        case ImageScope::Body:
            break;
        case ImageScope::HeaderFooter:
            key.append("hf:").append(part);
            break;
        case ImageScope::Footnotes:
        case ImageScope::Endnotes:
            // The enum value indexes the scope names, so Footnotes gives "footnotes".
            key.append(IMAGE_SCOPE_TEXTS[static_cast<std::size_t>(scope)]);
            break;
    }
    key.append(SEPARATOR).append(rel_id);
    return key;
}

}  // namespace docx_raster
