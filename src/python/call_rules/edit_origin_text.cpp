#include "python/call_rules/edit_origin_text.hpp"

#include <fmt/format.h>

#include "platform/core/ascii_case.hpp"
#include "python/call_rules/quoted_text.hpp"

namespace python_call_rules {

std::expected<std::size_t, std::string> parse_edit_origin(std::string_view text) {
    // Only ASCII letters fold: a look-alike from another script stays refused.
    const std::string folded = platform::ascii_lowercase(text);
    for (std::size_t i = 0; i < EDIT_ORIGIN_TEXTS.size(); ++i) {
        if (folded == EDIT_ORIGIN_TEXTS[i]) return i;
    }
    return std::unexpected(
        fmt::format("origin must be local, agent, remote, or system, not {}", quoted_text(folded)));
}

}  // namespace python_call_rules
