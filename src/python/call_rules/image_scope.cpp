/*
 * Reads the register_image scope text into an ImageScope, folding ASCII letters to lower case, or
 * returns the ValueError message.
 */
#include "python/call_rules/image_scope.hpp"

#include <fmt/format.h>

#include "platform/core/ascii_case.hpp"
#include "python/call_rules/quoted_text.hpp"

namespace python_call_rules {

std::expected<ImageScope, std::string> parse_image_scope(std::string_view text) {
    const std::string folded = platform::ascii_lowercase(text);
    for (std::size_t i = 0; i < docx_raster::IMAGE_SCOPE_TEXTS.size(); ++i) {
        // The match index is cast straight to ImageScope, so IMAGE_SCOPE_TEXTS must list the
        // scopes in enum order.
        if (folded == docx_raster::IMAGE_SCOPE_TEXTS[i]) return static_cast<ImageScope>(i);
    }
    return std::unexpected(fmt::format(
        "scope must be body, header_footer, footnotes, or endnotes, not {}", quoted_text(folded)));
}

}  // namespace python_call_rules
