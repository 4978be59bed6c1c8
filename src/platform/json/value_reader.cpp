/*
 * Reads one value-tree node into an optional scalar for readers that walk a tree by hand. Each
 * reader maps a null node to an empty optional and a node of its own kind to its content. Any
 * other node becomes an invalid-type error, whose found part comes from describe.
 */
#include "platform/json/value_reader.hpp"

namespace platform::json {

// Chooses the describe_* helper by the node's kind. Scalars pass their content along, while arrays
// and objects are described without their elements.
std::string describe(const Value& node) {
    switch (node.kind()) {
        case Kind::Null:
            return describe_null();
        case Kind::Bool:
            return describe_bool(node.as_bool());
        case Kind::Unsigned:
            return describe_unsigned(node.as_unsigned());
        case Kind::Negative:
            return describe_negative(node.as_negative());
        case Kind::Float:
            return describe_float(node.as_float());
        case Kind::String:
            return describe_string(node.as_string());
        case Kind::Array:
            return describe_sequence();
        case Kind::Object:
            return describe_map();
    }
    // Reached only when kind() yields a value that none of the cases name; such a node is
    // described as null.
    return describe_null();
}

std::expected<std::optional<std::string>, Error> JsonValueReader::opt_string(Value&& node) {
    if (node.is_null()) return std::optional<std::string>();
    if (!node.is_string()) return std::unexpected(invalid_type(describe(node), "a string"));
    return std::optional<std::string>(node.take_string());
}

std::expected<std::optional<double>, Error> JsonValueReader::opt_f64(const Value& node) {
    if (node.is_null()) return std::optional<double>();
    // Every node that is_number accepts is converted through to_double, so the node need not be of
    // the Float kind.
    if (!node.is_number()) return std::unexpected(invalid_type(describe(node), "f64"));
    return std::optional<double>(node.to_double());
}

std::expected<std::optional<bool>, Error> JsonValueReader::opt_bool(const Value& node) {
    if (node.is_null()) return std::optional<bool>();
    if (!node.is_bool()) return std::unexpected(invalid_type(describe(node), "a boolean"));
    return std::optional<bool>(node.as_bool());
}

}  // namespace platform::json
