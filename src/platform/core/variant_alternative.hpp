#pragma once
// The error classes wrap a std::variant and construct implicitly from any of
// its alternatives, and from nothing else: a bare string must not silently
// pick whichever message-carrying variant happens to come first.

#include <type_traits>
#include <variant>

namespace platform {

template <class T, class Variant>
struct is_variant_alternative : std::false_type {};

template <class T, class... Alternatives>
struct is_variant_alternative<T, std::variant<Alternatives...>>
    : std::disjunction<std::is_same<T, Alternatives>...> {};

template <class T, class Variant>
concept VariantAlternative = is_variant_alternative<std::remove_cvref_t<T>, Variant>::value;

}  // namespace platform
