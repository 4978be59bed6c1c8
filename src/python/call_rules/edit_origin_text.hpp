#pragma once
// The texts of the four edit origins as the `origin` stamp reads and takes
// them.

#include <array>
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace python_call_rules {

// In the order of the origins: local, agent, remote, system.
inline constexpr std::array<std::string_view, 4> EDIT_ORIGIN_TEXTS{"local", "agent", "remote",
                                                                   "system"};

// The origin's position in EDIT_ORIGIN_TEXTS, matching with ASCII letters
// folded to lower case; otherwise the ValueError text.
std::expected<std::size_t, std::string> parse_edit_origin(std::string_view text);

}  // namespace python_call_rules
