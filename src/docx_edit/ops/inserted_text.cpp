#include "docx_edit/ops/inserted_text.hpp"

#include <cstddef>
#include <cstdint>

#include <fmt/format.h>

#include "docx_parse/properties/unicode_text.hpp"

namespace docx_edit {

namespace {

bool is_break(char32_t c) {
    return c == U'\n' || c == U'\v' || c == U'\r' || c == U'\u2028' || c == U'\u2029';
}

// XML 1.0 admits tab, line feed and carriage return alone below U+0020;
// the two line breaks are refused before this test.
// XML 1.0 carries tab, line feed and carriage return of the C0 controls
// (the breaks are refused before this check) and no non-characters U+FFFE
// and U+FFFF.
bool is_unstorable_control(char32_t c) {
    return (c < 0x20 && c != U'\t') || c == 0xFFFE || c == 0xFFFF;
}

}  // namespace

std::expected<void, EditOpError> check_inserted_text(std::string_view text) {
    using docx_parse::properties::next_scalar;
    for (std::size_t pos = 0; pos < text.size();)
        if (is_break(next_scalar(text, pos)))
            return std::unexpected(EditOpError::BreakInInsertedText{});

    std::uint64_t offset = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next_scalar(text, pos);
        if (is_unstorable_control(c))
            return std::unexpected(
                EditOpError::UnstorableCharacter{static_cast<std::uint32_t>(c), offset});
        offset += c >= 0x10000 ? 2 : 1;
    }
    return {};
}

}  // namespace docx_edit
