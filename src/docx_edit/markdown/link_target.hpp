#pragma once
// Which hyperlink targets the Markdown renderer writes as links: once every
// layer of character references and percent escapes is undone and blanks and
// controls are dropped, only internal anchors and the http, https and mailto
// schemes pass. A target whose decoding does not settle within eight passes
// is refused, so no encoding depth hides a scheme.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace docx_edit::markdown {

inline constexpr int MAX_LINK_DECODING_PASSES = 8;

// The destination to write for a passing target, built from the target as
// given with parentheses, angle brackets, backslashes, bars, controls and
// white space percent-encoded; nothing for a refused target.
std::optional<std::string> safe_link_target(std::string_view href);

struct NamedReference {
    char32_t character;
    std::size_t length;  // bytes of the name
};
// The longest of the recognised names that starts `text` (the text after an
// "&"), tried from `max_length` letters and digits down to two, ASCII case
// ignored.
std::optional<NamedReference> named_character_reference(std::string_view text,
                                                        std::size_t max_length);

}  // namespace docx_edit::markdown
