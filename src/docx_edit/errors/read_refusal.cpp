#include "docx_edit/errors/read_refusal.hpp"

#include <fmt/format.h>

namespace docx_edit {

std::string_view refusal_code_text(RefusalCode code) {
    auto index = static_cast<std::size_t>(code);
    // A code outside the eight can only come from a cast gone wrong; it reads
    // as the most general refusal rather than indexing past the table.
    if (index >= REFUSAL_CODE_TEXTS.size()) return REFUSAL_CODE_TEXTS[0];
    return REFUSAL_CODE_TEXTS[index];
}

std::string ReadRefusal::message() const {
    return fmt::format("{}: {}", refusal_code_text(code), detail);
}

}  // namespace docx_edit
