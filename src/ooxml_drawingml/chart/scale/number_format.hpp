#pragma once
// Numbers written as chart labels: through a spreadsheet number format code
// (sections, colour and currency brackets, digit placeholders, one decimal
// point, thousands grouping, percent, literal text), and the default texts
// used where there is no code or the code asks for more than this subset.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ooxml_drawingml::chart {

// The value through the code, or nothing when the value is not finite, the
// code is empty or uses a construct outside the subset (dates, times,
// scientific notation, conditions, locale tags), or the number is too large
// to be written with the digits the code asks for.
std::optional<std::string> format_number_with_code(std::string_view code, double value);

// No decimals when |value| >= 100 or the value is within 0.01 of a whole
// number, else one; the binary value rounded to nearest, ties to even.
std::string default_number_text(double value);

// The fraction as a percentage: 0.25 gives "25%", 0.125 gives "12.5%".
std::string default_percent_text(double fraction);

// The literal text of a section before the first number character (prefix)
// and after it (suffix), quotes and escapes resolved.
std::pair<std::string, std::string> split_literal_affixes(std::string_view section);

// "1234567.5" gives "1,234,567.5".
std::string group_thousands(std::string_view number);

}  // namespace ooxml_drawingml::chart
