#include "python/call_rules/image_scope.hpp"

#include <fmt/format.h>

#include "platform/core/ascii_case.hpp"
#include "python/call_rules/quoted_text.hpp"

namespace python_call_rules {

std::expected<ImageScope, std::string> parse_image_scope(std::string_view text) {
    const std::string folded = platform::ascii_lowercase(text);
    for (std::size_t i = 0; i < IMAGE_SCOPE_TEXTS.size(); ++i) {
        if (folded == IMAGE_SCOPE_TEXTS[i]) return static_cast<ImageScope>(i);
    }
    return std::unexpected(fmt::format(
        "scope must be body, header_footer, footnotes, or endnotes, not {}", quoted_text(folded)));
}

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
            key.append(IMAGE_SCOPE_TEXTS[static_cast<std::size_t>(scope)]);
            break;
    }
    key.append(SEPARATOR).append(rel_id);
    return key;
}

}  // namespace python_call_rules
