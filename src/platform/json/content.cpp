/*
 * Converts between the value tree and buffered content in both directions. A single template,
 * convert, serves both the owned and the const source: when owned, strings, keys and children are
 * moved out of the source instead of copied. A nesting budget bounds only the descent into arrays
 * and objects, so scalars never fail. The public wrappers choose either an unbounded budget or the
 * caller's budget, and to_value rebuilds an object from entries in content order.
 */
#include "platform/json/content.hpp"

#include <type_traits>

namespace platform::json {

// Compares the whole variant, so two maps holding the same entries in another order, or one with a
// repeated key, are unequal.
bool operator==(const Content& a, const Content& b) {
    return a.data_ == b.data_;
}

namespace {

// For Owned it yields a Value&& so the recursive call moves from the child; otherwise it yields a
// const Value& and the child is copied.
template <bool Owned>
decltype(auto) pass_on(Value& v) {
    if constexpr (Owned)
        return std::move(v);
    else
        return static_cast<const Value&>(v);
}

// One level per call; `levels` is what is left of the budget, or SIZE_MAX
// where the caller knows the value is bounded already.
template <class V>
std::expected<Content, Error> convert(V&& value, std::size_t levels) {
    // V is const Value& for the const overloads, which makes owned false. It is Value for the
    // rvalue overloads, which makes owned true.
    constexpr bool owned = !std::is_const_v<std::remove_reference_t<V>>;
    switch (value.kind()) {
        case Kind::Null:
            return Content();
        case Kind::Bool:
            return Content(value.as_bool());
        case Kind::Unsigned:
            return Content(value.as_unsigned());
        case Kind::Negative:
            return Content(value.as_negative());
        case Kind::Float:
            return Content(value.as_float());
        case Kind::String:
            if constexpr (owned)
                return Content(value.take_string());
            else
                return Content(std::string(value.as_string()));
        default:
            break;
    }
    // Checked only after scalars are handled. With levels 2, [[1]] fails: the outer array passes
    // with 2, then the inner array arrives with 1 and is refused. With levels 2, [1] succeeds.
    if (levels <= 1) return std::unexpected(recursion_limit_exceeded());
    if (value.kind() == Kind::Array) {
        Content::Sequence seq;
        seq.reserve(value.as_array().size());
        for (auto&& e : value.as_array()) {
            // The const_cast lets one loop serve both modes; only the owned instantiation moves
            // from e, and that one comes from a non-const source.
            auto element = convert(pass_on<owned>(const_cast<Value&>(e)), levels - 1);
            // The first failing child aborts the conversion, and the partly built sequence is
            // dropped.
            if (!element) return std::unexpected(std::move(element).error());
            seq.push_back(std::move(*element));
        }
        return Content(std::move(seq));
    }
    Content::Map map;
    map.reserve(value.as_object().size());
    for (auto&& m : value.as_object()) {
        auto member = convert(pass_on<owned>(const_cast<Value&>(m.value)), levels - 1);
        if (!member) return std::unexpected(std::move(member).error());
        std::string key;
        if constexpr (owned)
            key = std::move(m.key);
        else
            key = m.key;
        map.push_back(ContentEntry{std::move(key), std::move(*member)});
    }
    return Content(std::move(map));
}

// With SIZE_MAX the budget cannot shrink to 1 for any tree that fits in memory.
constexpr std::size_t UNBOUNDED = static_cast<std::size_t>(-1);

}  // namespace

// The unbounded conversions serve values the caller built or read within a
// budget already.
Content to_content(Value&& value) {
    // The dereference is unchecked because the only error convert produces is the nesting limit,
    // which UNBOUNDED never reaches.
    return *convert(std::move(value), UNBOUNDED);
}

Content to_content(const Value& value) {
    return *convert(value, UNBOUNDED);
}

std::expected<Content, Error> to_content_within(Value&& value, std::size_t levels) {
    return convert(std::move(value), levels);
}

std::expected<Content, Error> to_content_within(const Value& value, std::size_t levels) {
    return convert(value, levels);
}

Value to_value(Content&& content) {
    switch (content.kind()) {
        case Kind::Null:
            return Value();
        case Kind::Bool:
            return Value(std::get<bool>(content.storage()));
        case Kind::Unsigned:
            return Value(std::get<std::uint64_t>(content.storage()));
        case Kind::Negative:
            return Value(std::get<std::int64_t>(content.storage()));
        case Kind::Float:
            return Value(std::get<double>(content.storage()));
        case Kind::String:
            return Value(std::string_view(std::get<std::string>(content.storage())));
        case Kind::Array: {
            Array array;
            array.reserve(content.as_sequence().size());
            for (auto& e : content.as_sequence()) array.push_back(to_value(std::move(e)));
            return Value(std::move(array));
        }
        case Kind::Object: {
            Members members;
            members.reserve(content.as_map().size());
            for (auto& e : content.as_map())
                members.push_back(Member{std::move(e.key), to_value(std::move(e.value))});
            return Value(Object::from_unsorted(std::move(members)));
        }
    }
    return Value();
}

Value to_value(const Content& content) {
    // The whole tree is copied once, so the moving overload can serve both.
    Content copy = content;
    return to_value(std::move(copy));
}

}  // namespace platform::json
