#pragma once
// Reads of the model's typed records as the seeding takes them: the same
// absences its JSON form would show.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace docx_edit::seed {

// A record's number as its JSON form holds it: a number that is not finite
// is written as null there, so it counts as absent.
inline std::optional<double> finite_number(const std::optional<double>& value) {
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// An optional text as a view of the record's own storage.
inline std::optional<std::string_view> optional_view(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

}  // namespace docx_edit::seed
