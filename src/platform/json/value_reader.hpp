#pragma once
// Optional scalars read from single value-tree nodes, for the few readers
// that walk a tree by hand: null gives absent, a value of the right kind its
// content, anything else the invalid-type error ("a string", "f64",
// "a boolean"). Records are read through their descriptions (record.hpp).

#include <expected>
#include <optional>
#include <string>

#include "platform/json/error.hpp"
#include "platform/json/value.hpp"

namespace platform::json {

struct JsonValueReader {
    static std::expected<std::optional<std::string>, Error> opt_string(Value&& node);
    static std::expected<std::optional<double>, Error> opt_f64(const Value& node);
    static std::expected<std::optional<bool>, Error> opt_bool(const Value& node);
};

// The found part of "invalid type: {}, expected {}" for a tree node.
std::string describe(const Value& node);

}  // namespace platform::json
