#pragma once
// One error type for every JSON step: the text reader, the record readers of
// all three flavours, and the writers' nested failures. A position is known
// only for errors met while reading text (line 0 means none).

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::json {

struct Error {
    std::string detail;        // the text without its position
    std::uint32_t line = 0;    // counted from 1; 0 when the error has no position
    std::uint32_t column = 0;  // counted from 1 on its line

    bool has_position() const { return line != 0; }
    // "{detail}" or "{detail} at line {line} column {column}".
    std::string message() const;
};

// What a record reader met, for the first slot of "invalid type: {}, expected {}".
// null, boolean `true`, integer `5`, floating point `1.5`, string "x", sequence, map.
std::string describe_null();
std::string describe_bool(bool value);
std::string describe_unsigned(std::uint64_t value);
std::string describe_negative(std::int64_t value);
std::string describe_float(double value);
std::string describe_string(std::string_view text);
inline std::string describe_sequence() {
    return "sequence";
}
inline std::string describe_map() {
    return "map";
}

Error missing_field(std::string_view key);
Error duplicate_field(std::string_view key);
Error invalid_type(std::string_view found, std::string_view expected);
Error invalid_value(std::string_view found, std::string_view expected);
Error invalid_length(std::size_t length, std::string_view expected);
Error unknown_variant(std::string_view name, std::string_view expected);
// Opening an array or object past the read's nesting budget.
Error recursion_limit_exceeded();

// "`A`", "`A` or `B`", "one of `A`, `B`, `C`".
std::string variant_list(const std::string_view* names, std::size_t count);
// "3 elements in sequence", "1 element in sequence".
std::string elements_in_sequence(std::size_t count);

}  // namespace platform::json
