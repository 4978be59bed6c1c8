#pragma once
// What text may be inserted into a paragraph.

#include <string_view>

#include "docx_edit/errors/edit_op_error.hpp"
#include "platform/core/expected.hpp"

namespace docx_edit {

// Refuses paragraph and line breaks (U+000A, U+000B, U+000D, U+2028,
// U+2029) with BreakInInsertedText, then every other control character
// below U+0020 except tab, which no document part can carry, naming the
// character and its UTF-16 offset in the text.
std::expected<void, EditOpError> check_inserted_text(std::string_view text);

}  // namespace docx_edit
