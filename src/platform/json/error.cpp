/*
 * Builds the text of every JSON error. Error::message adds a position to the detail when one is
 * known. The describe_ functions name what a reader met, and the factory functions put those
 * descriptions, with the expected form, into fixed phrasings. None of them keeps state, and each
 * call returns a fresh string or Error.
 */
#include "platform/json/error.hpp"

#include <fmt/format.h>

#include "platform/json/number_format.hpp"

namespace platform::json {

std::string Error::message() const {
    if (!has_position()) return detail;
    return fmt::format("{} at line {} column {}", detail, line, column);
}

std::string describe_null() {
    return "null";
}

std::string describe_bool(bool value) {
    return value ? "boolean `true`" : "boolean `false`";
}

std::string describe_unsigned(std::uint64_t value) {
    return fmt::format("integer `{}`", value);
}

std::string describe_negative(std::int64_t value) {
    return fmt::format("integer `{}`", value);
}

std::string describe_float(double value) {
    char buffer[FLOAT_TEXT_CAPACITY];
    // Only the n characters that format_json_float reports as written are taken from the buffer.
    const std::size_t n = format_json_float(value, buffer);
    return fmt::format("floating point `{}`", std::string_view(buffer, n));
}

std::string describe_string(std::string_view text) {
    std::string out = "string \"";
    // Nine is the eight characters of the opening text plus the closing quote. Escapes can still
    // grow the string past this.
    out.reserve(text.size() + 9);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F)
                    out += fmt::format("\\u{{{:x}}}", byte);
                else
                    out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

Error recursion_limit_exceeded() {
    return {"recursion limit exceeded"};
}

Error missing_field(std::string_view key) {
    return {fmt::format("missing field `{}`", key)};
}

Error duplicate_field(std::string_view key) {
    return {fmt::format("duplicate field `{}`", key)};
}

Error invalid_type(std::string_view found, std::string_view expected) {
    return {fmt::format("invalid type: {}, expected {}", found, expected)};
}

Error invalid_value(std::string_view found, std::string_view expected) {
    return {fmt::format("invalid value: {}, expected {}", found, expected)};
}

Error invalid_length(std::size_t length, std::string_view expected) {
    return {fmt::format("invalid length {}, expected {}", length, expected)};
}

Error unknown_variant(std::string_view name, std::string_view expected) {
    return {fmt::format("unknown variant `{}`, expected {}", name, expected)};
}

std::string variant_list(const std::string_view* names, std::size_t count) {
    // Three or more names are joined by commas after "one of": A, B and C give "one of `A`, `B`,
    // `C`".
    if (count == 0) return "no variants";
    if (count == 1) return fmt::format("`{}`", names[0]);
    if (count == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
    std::string out = "one of ";
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out += ", ";
        out += fmt::format("`{}`", names[i]);
    }
    return out;
}

std::string elements_in_sequence(std::size_t count) {
    return count == 1 ? "1 element in sequence" : fmt::format("{} elements in sequence", count);
}

}  // namespace platform::json
