#pragma once
// The number rules of the seeding: a model number used as a count goes
// through a 64-bit float to an unsigned count (negative and NaN give 0,
// values beyond the range saturate), story offsets saturate at 2^32 - 1,
// and grid sums either wrap or saturate as each use says. Kept in one place
// so no offset or grid position is made by a plain cast.

#include <cmath>
#include <cstdint>
#include <limits>

#include "docx_edit/seed/json_access.hpp"

namespace docx_edit::seed {

// A count from a float: truncated, 0 for negatives and NaN, saturated above.
inline std::uint64_t saturating_count(double x) {
    if (!(x > 0)) return 0;
    if (x >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(x);
}

// A member's count when it is a number, else the fallback.
inline std::uint64_t count_member(const JsonValue* value, std::uint64_t fallback) {
    return value && value->is_number() ? saturating_count(value->to_double()) : fallback;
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
