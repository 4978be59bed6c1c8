/*
 * Writes JSON values as text in several forms. json_scalar_to_text and json_value_text give
 * JSON-like text whose numbers use ECMAScript number formatting, with NaN, Infinity and -Infinity
 * written out. json_value_to_text is the JSON library's own to_text. The two attribute forms write
 * strings unquoted and integral numbers as plain digits. The recursive writers join items with
 * bare commas and no spaces.
 */
#include "docx_edit/seed/value_texts.hpp"

#include <cmath>
#include <variant>

#include "platform/json/number_format.hpp"
#include "platform/json/text_writer.hpp"

namespace docx_edit::seed {

namespace json = platform::json;

namespace {

void append_script_number(std::string& out, double value) {
    // NaN and the infinities are written as ECMAScript's String writes them, since they bypass the
    // formatter.
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    char buffer[json::FLOAT_TEXT_CAPACITY];
    out.append(buffer, json::format_ecmascript_number(value, buffer));
}

void append_content_text(std::string& out, const json::Content& value) {
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                out += "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::string>) {
                json::append_escaped_string(out, v);
            } else if constexpr (std::is_same_v<T, json::Content::Sequence>) {
                out += '[';
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (i) out += ',';
                    append_content_text(out, v[i]);
                }
                out += ']';
            } else if constexpr (std::is_same_v<T, json::Content::Map>) {
                out += '{';
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (i) out += ',';
                    json::append_escaped_string(out, v[i].key);
                    out += ':';
                    append_content_text(out, v[i].value);
                }
                out += '}';
            } else {
                // Any other alternative is cast to double and written as a number.
                append_script_number(out, static_cast<double>(v));
            }
        },
        value.storage());
}

void append_value_text(std::string& out, const json::Value& value) {
    switch (value.kind()) {
        case json::Kind::Null:
            out += "null";
            return;
        case json::Kind::Bool:
            out += value.as_bool() ? "true" : "false";
            return;
        case json::Kind::Unsigned:
        case json::Kind::Negative:
        case json::Kind::Float:
            // All three number kinds pass through double. For example, an Unsigned 2^53 + 1 is
            // written as 9007199254740992.
            append_script_number(out, value.to_double());
            return;
        case json::Kind::String:
            json::append_escaped_string(out, value.as_string());
            return;
        case json::Kind::Array: {
            out += '[';
            bool first = true;
            for (const json::Value& element : value.as_array()) {
                if (!first) out += ',';
                first = false;
                append_value_text(out, element);
            }
            out += ']';
            return;
        }
        case json::Kind::Object: {
            out += '{';
            bool first = true;
            // Members are written in the object's stored order, with keys escaped.
            for (const json::Member& m : value.as_object()) {
                if (!first) out += ',';
                first = false;
                json::append_escaped_string(out, m.key);
                out += ':';
                append_value_text(out, m.value);
            }
            out += '}';
            return;
        }
    }
}

// The number as the JSON text writer writes it, from the kind it is held in.
std::string writer_number_text(const json::Value& number) {
    json::TextWriter writer(32);
    writer.value(number);
    return std::string(writer.text());
}

std::string integer_digits(double value) {
    // Integral and within 2^53 in magnitude: exact in an int64.
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buffer[24];
    return std::string(buffer, json::format_signed(static_cast<std::int64_t>(value), buffer));
}

}  // namespace

std::string json_scalar_to_text(const json::Content& value) {
    std::string out;
    append_content_text(out, value);
    return out;
}

std::string json_value_text(const json::Value& value) {
    std::string out;
    append_value_text(out, value);
    return out;
}

std::string json_value_to_text(const json::Value& value) {
    return json::to_text(value);
}

std::string json_scalar_to_attribute_text(const json::Value& value) {
    switch (value.kind()) {
        case json::Kind::Null:
            return "null";
        case json::Kind::Bool:
            return value.as_bool() ? "true" : "false";
        case json::Kind::String:
            // Strings come back as they are, without quotes or escapes. Arrays and objects come
            // back as the library's JSON text.
            return std::string(value.as_string());
        case json::Kind::Array:
        case json::Kind::Object:
            return json_value_to_text(value);
        default:
            break;
    }
    const double x = value.to_double();
    // 9007199254740991 is 2^53 - 1. Integral values up to it print as digits, e.g. 42.0 gives
    // "42", while 1e20 goes to the writer. NaN fails the comparison and reaches the writer too.
    if (std::fabs(x) <= 9007199254740991.0 && std::trunc(x) == x) return integer_digits(x);
    return writer_number_text(value);
}

std::string number_to_attribute_text(const json::Value& number) {
    // A non-number gives an empty text.
    if (!number.is_number()) return {};
    const double x = number.to_double();
    // This bound is tighter than json_scalar_to_attribute_text's: 999999999999999.0 gives its
    // digits, but 1e15 itself goes to the writer.
    if (std::isfinite(x) && std::fabs(x) < 1e15 && std::trunc(x) == x) return integer_digits(x);
    return writer_number_text(number);
}

}  // namespace docx_edit::seed
