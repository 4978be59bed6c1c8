#pragma once
// The number texts of our JSON outputs. Both float forms start from the
// shortest digit string that reads back as the same double (std::to_chars);
// they differ only in the layout around those digits.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::json {

// Large enough for any text written by the formatters below.
inline constexpr std::size_t FLOAT_TEXT_CAPACITY = 32;

// The float form of the compact writers and the value-tree printer: plain
// decimal while the first digit's exponent lies in [-5, 15] (an integral value
// keeps ".0": 7.0, 1000000000000000.0, -0.0), exponent form otherwise (1e-6,
// 1.5e+16); NaN and infinities are written null. Returns the length.
std::size_t format_json_float(double value, char* out);

// The ECMAScript Number-to-String form used by canonical JSON: 0 for both
// zeros, integers without a fraction up to 1e21, exponent form beyond
// (1e+21, 1e-7). The value must be finite. Returns the length.
std::size_t format_ecmascript_number(double value, char* out);

// Every digit of a finite integral value's exact decimal expansion, "-"
// first when negative: 1e23 gives 99999999999999991611392, -0.0 gives 0.
std::string format_integral_digits(double value);

// The shortest round-trip digits laid out without an exponent, however far
// from the point: 1e-7 gives 0.0000001, 2.5 gives 2.5, 1e21 gives
// 1000000000000000000000. The value must be finite.
std::string format_plain_shortest(double value);

// Decimal digits of an integer.
std::size_t format_unsigned(std::uint64_t value, char* out);
std::size_t format_signed(std::int64_t value, char* out);

}  // namespace platform::json
