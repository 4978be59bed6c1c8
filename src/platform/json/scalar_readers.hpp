/*
 * Each reader hands one node to read_value or read_content with a named codec and the default
 * nesting budget, so it refuses what that codec refuses and reports errors in the same words. The
 * value path takes the tree by rvalue and consumes it, so strings move into the result. The
 * buffered path takes a const Content and leaves it unchanged, copying what it reads. Optional
 * readers go through the two detail helpers, which turn a null node into an empty optional before
 * the codec is asked.
 */
#pragma once
// Named single-value readers over the value tree and buffered content, for
// callers that read one scalar or one list outside a record description.
// Each is its codec applied to one node (codec.hpp gives the rules and the
// expecting texts); null is refused unless the reader is an optional one.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/codec.hpp"
#include "platform/json/record.hpp"

namespace platform::json {

namespace detail {

template <class T>
std::expected<std::optional<T>, Error> read_optional_value(Value&& node, const Codec<T>& codec) {
    // Only an explicit null gives the empty optional; any other kind, such as a string where F64
    // is wanted, goes on to the codec and fails there, not silently as absent.
    if (node.is_null()) return std::optional<T>();
    // The node is moved on, so after this call the caller's tree no longer holds its strings.
    auto value = TDX_TRY(read_value(std::move(node), codec));
    return std::optional<T>(std::move(value));
}

template <class T>
std::expected<std::optional<T>, Error> read_optional_content(const Content& node,
                                                             const Codec<T>& codec) {
    // The same rule as the value path, tested through the node's kind, since buffered content is
    // read through const and never consumed.
    if (node.kind() == Kind::Null) return std::optional<T>();
    auto value = TDX_TRY(read_content(node, codec));
    return std::optional<T>(std::move(value));
}

}  // namespace detail

// Value path.
inline auto i64_from_value(Value&& v) {
    // Scalar readers on this path take the tree by rvalue, so a caller passing a named Value must
    // move it and not use it afterwards.
    return read_value(std::move(v), I64);
}
inline auto u32_from_value(Value&& v) {
    return read_value(std::move(v), U32);
}
inline auto usize_from_value(Value&& v) {
    return read_value(std::move(v), USIZE);
}
inline auto bool_from_value(Value&& v) {
    return read_value(std::move(v), BOOL);
}
inline auto f64_from_value(Value&& v) {
    return read_value(std::move(v), F64);
}
inline auto string_from_value(Value&& v) {
    return read_value(std::move(v), STR);
}
inline auto opt_string_from_value(Value&& v) {
    return detail::read_optional_value(std::move(v), STR);
}
inline auto opt_f64_from_value(Value&& v) {
    return detail::read_optional_value(std::move(v), F64);
}
inline auto opt_u8_from_value(Value&& v) {
    return detail::read_optional_value(std::move(v), U8);
}
inline auto opt_u64_from_value(Value&& v) {
    return detail::read_optional_value(std::move(v), U64);
}
inline auto opt_i64_from_value(Value&& v) {
    return detail::read_optional_value(std::move(v), I64);
}

// Buffered path.
inline auto bool_from_content(const Content& c) {
    // Content is taken by const reference, so one buffered node can be read more than once, each
    // read copying what it hands out.
    return read_content(c, BOOL);
}
inline auto u8_from_content(const Content& c) {
    return read_content(c, U8);
}
inline auto u32_from_content(const Content& c) {
    return read_content(c, U32);
}
inline auto u64_from_content(const Content& c) {
    return read_content(c, U64);
}
inline auto usize_from_content(const Content& c) {
    return read_content(c, USIZE);
}
inline auto f64_from_content(const Content& c) {
    return read_content(c, F64);
}
inline auto string_from_content(const Content& c) {
    return read_content(c, STR);
}
inline auto json_value_from_content(const Content& c) {
    return read_content(c, JSON_VALUE);
}
inline auto opt_string_from_content(const Content& c) {
    return detail::read_optional_content(c, STR);
}
inline auto opt_bool_from_content(const Content& c) {
    return detail::read_optional_content(c, BOOL);
}
inline auto opt_f64_from_content(const Content& c) {
    return detail::read_optional_content(c, F64);
}
inline auto opt_u8_from_content(const Content& c) {
    return detail::read_optional_content(c, U8);
}
inline auto opt_u32_from_content(const Content& c) {
    return detail::read_optional_content(c, U32);
}
inline auto opt_u64_from_content(const Content& c) {
    return detail::read_optional_content(c, U64);
}
inline auto opt_usize_from_content(const Content& c) {
    return detail::read_optional_content(c, USIZE);
}
inline auto opt_i64_from_content(const Content& c) {
    return detail::read_optional_content(c, I64);
}
inline auto opt_json_value_from_content(const Content& c) {
    return detail::read_optional_content(c, JSON_VALUE);
}

// Lists of buffered content: "a sequence", then each element by its kind.
inline constexpr ListCodec<Value> JSON_VALUE_LIST{JSON_VALUE};
// Elements stay as Value but each must pass JSON_NUMBER, so a list holding a string or null fails
// on that element rather than being kept as is.
inline constexpr ListCodec<Value> JSON_NUMBER_LIST{JSON_NUMBER};
// These lists are named constants because a codec is referred to by its address, and a list codec
// keeps its element codec the same way.
inline constexpr ListCodec<double> F64_LIST{F64};
inline constexpr ListCodec<std::int64_t> I64_LIST{I64};

inline auto read_json_value_list(const Content& c) {
    return read_content(c, JSON_VALUE_LIST);
}
inline auto read_opt_json_value_list(const Content& c) {
    return detail::read_optional_content(c, JSON_VALUE_LIST);
}
inline auto read_json_number_list(const Content& c) {
    return read_content(c, JSON_NUMBER_LIST);
}
inline auto read_opt_f64_list(const Content& c) {
    return detail::read_optional_content(c, F64_LIST);
}
inline auto json_values_from_content(const Content& c) {
    return read_content(c, JSON_VALUE_LIST);
}
// Returns doubles through F64, unlike read_json_number_list, which keeps each number as the Value
// it was read as.
inline auto number_list_from_content(const Content& c) {
    return read_content(c, F64_LIST);
}
inline auto i64_list_from_content(const Content& c) {
    return read_content(c, I64_LIST);
}
inline auto opt_i64_list_from_content(const Content& c) {
    return detail::read_optional_content(c, I64_LIST);
}
// List readers on the value path consume the tree like the scalar ones, moving every element's
// strings into the result.
inline auto json_values_from_value(Value&& v) {
    return read_value(std::move(v), JSON_VALUE_LIST);
}
inline auto number_list_from_value(Value&& v) {
    return read_value(std::move(v), F64_LIST);
}

}  // namespace platform::json
