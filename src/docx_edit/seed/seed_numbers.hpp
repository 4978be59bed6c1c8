#pragma once
// The number rules of the seeding: a model number used as a count goes
// through a 64-bit float to an unsigned count (negative and NaN give 0,
// values beyond the range saturate), story offsets saturate at 2^32 - 1,
// and grid sums either wrap or saturate as each use says. Kept in one place
// so no offset or grid position is made by a plain cast.

#include <cmath>
#include <cstdint>

#include "docx_edit/seed/json_access.hpp"
#include "platform/core/saturating.hpp"

namespace docx_edit::seed {

// A member's count when it is a number (truncated, 0 for negatives and NaN,
// saturated above), else the fallback.
inline std::uint64_t count_member(const JsonValue* value, std::uint64_t fallback) {
    return value && value->is_number()
               ? platform::saturate_from_float<std::uint64_t>(value->to_double())
               : fallback;
}

// Columns of the merge map and of the row count add with wrap-around, as
// unsigned 64-bit sums do.
inline std::uint64_t wrapping_add(std::uint64_t a, std::uint64_t b) {
    return a + b;
}

// Nearest whole number, halves away from zero.
inline double round_half_away(double x) {
    return std::round(x);
}

}  // namespace docx_edit::seed
