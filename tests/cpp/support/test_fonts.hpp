#pragma once
// The faces the tests carry in tests/data/fonts: DejaVu Sans regular and
// bold. A missing file throws, so the test that needs it fails instead of
// passing without having painted anything.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/corpus.hpp"

namespace testing_support {

inline constexpr std::string_view DEJAVU_SANS = "DejaVuSans.ttf";
inline constexpr std::string_view DEJAVU_SANS_BOLD = "DejaVuSans-Bold.ttf";

inline std::vector<std::byte> font_file(std::string_view name) {
    const std::string bytes = data_file("fonts/" + std::string(name));
    const auto* first = reinterpret_cast<const std::byte*>(bytes.data());
    return {first, first + bytes.size()};
}

}  // namespace testing_support
