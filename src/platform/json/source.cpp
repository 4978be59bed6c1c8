/*
 * Turns an Item met by Source::next into the wording used in type errors, and reads its numeric
 * kinds as a double.
 */
#include "platform/json/source.hpp"

namespace platform::json {

// Each kind goes to its own describe helper with the field that holds its value. Any other kind
// value reaches the last line and is described as null.
std::string Item::describe() const {
    switch (kind) {
        case Kind::Null:
            return describe_null();
        case Kind::Bool:
            return describe_bool(boolean);
        case Kind::Unsigned:
            return describe_unsigned(unsigned_value);
        case Kind::Negative:
            return describe_negative(negative_value);
        case Kind::Float:
            return describe_float(float_value);
        case Kind::String:
            return describe_string(text);
        case Kind::Array:
            return describe_sequence();
        case Kind::Object:
            return describe_map();
    }
    return describe_null();
}

// Integers are converted to double, which rounds magnitudes past 2^53. Every non-number kind gives
// 0.0.
double Item::to_double() const {
    switch (kind) {
        case Kind::Unsigned:
            return static_cast<double>(unsigned_value);
        case Kind::Negative:
            return static_cast<double>(negative_value);
        case Kind::Float:
            return float_value;
        default:
            return 0.0;
    }
}

}  // namespace platform::json
