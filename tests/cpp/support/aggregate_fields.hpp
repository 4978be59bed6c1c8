/*
 * Counts a record's fields at compile time and hands each one, by reference, to a visitor in
 * declaration order. count_fields keeps adding a placeholder to a brace initialiser until the
 * record no longer accepts one, and field_count_v caches that count. for_each_field then picks,
 * through a chain of if constexpr arms, the single arm whose structured binding declares exactly
 * that many names. Nothing runs at count time; only the chosen arm reaches code generation, so the
 * cost at run time is one call of the visitor per field.
 */
#pragma once
// Visits the fields of a plain aggregate in declaration order, without naming
// them: the field count is found by trying brace initialisers of growing
// length, and the fields are bound with a structured binding of that size.
// Tests use it to walk whole records generically, so a field added later is
// covered without touching the walker.

#include <cstddef>
#include <type_traits>
#include <utility>

namespace testing_support {

namespace detail {

// Converts to anything; only ever named in unevaluated braces.
struct AnyField {
    // The template parameter is deduced from whatever type the initialiser slot asks for, so one
    // placeholder fits an int, a string or a nested record alike.
    template <class T>
    operator T() const;  // NOLINT(google-explicit-constructor)
};

// Given holds one AnyField per slot already known to be accepted; each level of recursion tries
// one more, so the depth reaches one past the field count.
template <class T, class... Given>
constexpr std::size_t count_fields() {
    // Aggregate initialisation accepts fewer initialisers than fields, so every try succeeds until
    // one too many; for struct { int a; std::string b; } the tries with one and two placeholders
    // compile, the third fails, and the count is 2.
    if constexpr (requires { T{Given{}..., AnyField{}}; }) {
        // A recursive call with the longer pack rather than a loop, since each try needs its own
        // brace list of a different length.
        return count_fields<T, Given..., AnyField>();
    } else {
        // The first length that fails means the previous pack was the last one accepted, so its
        // size is the field count.
        return sizeof...(Given);
    }
}

}  // namespace detail

// Equals the number of TDX_FIELDS arms below; raising it without adding arms of matching length
// would pass the static_assert and then reach no arm.
inline constexpr std::size_t MAX_VISITED_FIELDS = 64;

// Counting starts from an empty pack, so the first try is T{AnyField{}}; a record with no fields
// refuses even that and counts as 0.
template <class T>
inline constexpr std::size_t field_count_v = detail::count_fields<T>();

// Calls visit(field) for each field of `value`, in order.
template <class T, class Visit>
void for_each_field(T& value, Visit&& visit) {
    // const is removed for counting because the brace tries build a T; the binding below still
    // sees value as declared, so a const record yields const references.
    constexpr std::size_t N = field_count_v<std::remove_const_t<T>>;
    // The count itself is not capped, so a record wider than the arms reaches this check rather
    // than silently visiting nothing.
    static_assert(N <= MAX_VISITED_FIELDS, "record has more fields than the walker binds");
    // A fold over the comma operator evaluates its operands left to right, which keeps the visits
    // in declaration order; the parameters are references, so a visitor can change fields of a
    // non-const record.
    auto all = [&](auto&... fields) { (visit(fields), ...); };
    if constexpr (N == 0) {
        return;
    }
// clang-format off
#define TDX_FIELDS(n, ...)                  \
    else if constexpr (N == n) {            \
        auto& [__VA_ARGS__] = value;        \
        all(__VA_ARGS__);                   \
    }
// Each arm binds names f0 up to f(n-1) to the record's fields and passes them all to one visitor
// call; only the arm whose n equals N is instantiated, since a structured binding with a different
// number of names would not compile for that record.
TDX_FIELDS(1, f0)
TDX_FIELDS(2, f0, f1)
TDX_FIELDS(3, f0, f1, f2)
TDX_FIELDS(4, f0, f1, f2, f3)
TDX_FIELDS(5, f0, f1, f2, f3, f4)
TDX_FIELDS(6, f0, f1, f2, f3, f4, f5)
TDX_FIELDS(7, f0, f1, f2, f3, f4, f5, f6)
TDX_FIELDS(8, f0, f1, f2, f3, f4, f5, f6, f7)
TDX_FIELDS(9, f0, f1, f2, f3, f4, f5, f6, f7, f8)
TDX_FIELDS(10, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9)
TDX_FIELDS(11, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10)
TDX_FIELDS(12, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11)
TDX_FIELDS(13, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12)
TDX_FIELDS(14, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13)
TDX_FIELDS(15, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14)
TDX_FIELDS(16, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15)
TDX_FIELDS(17, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16)
TDX_FIELDS(18, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17)
TDX_FIELDS(19, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18)
TDX_FIELDS(20, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19)
TDX_FIELDS(21, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20)
TDX_FIELDS(22, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21)
TDX_FIELDS(23, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22)
TDX_FIELDS(24, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23)
TDX_FIELDS(25, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24)
TDX_FIELDS(26, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25)
TDX_FIELDS(27, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26)
TDX_FIELDS(28, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27)
TDX_FIELDS(29, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28)
TDX_FIELDS(30, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29)
TDX_FIELDS(31, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30)
TDX_FIELDS(32, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31)
TDX_FIELDS(33, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32)
TDX_FIELDS(34, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33)
TDX_FIELDS(35, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34)
TDX_FIELDS(36, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35)
TDX_FIELDS(37, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36)
TDX_FIELDS(38, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37)
TDX_FIELDS(39, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38)
TDX_FIELDS(40, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39)
TDX_FIELDS(41, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40)
TDX_FIELDS(42, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41)
TDX_FIELDS(43, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42)
TDX_FIELDS(44, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43)
TDX_FIELDS(45, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44)
TDX_FIELDS(46, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45)
TDX_FIELDS(47, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46)
TDX_FIELDS(48, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47)
TDX_FIELDS(49, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48)
TDX_FIELDS(50, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49)
TDX_FIELDS(51, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50)
TDX_FIELDS(52, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51)
TDX_FIELDS(53, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, \
           f52)
TDX_FIELDS(54, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, \
           f52, f53)
TDX_FIELDS(55, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, \
           f52, f53, f54)
TDX_FIELDS(56, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, \
           f52, f53, f54, f55)
TDX_FIELDS(57, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, \
           f52, f53, f54, f55, f56)
TDX_FIELDS(58, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, \
           f52, f53, f54, f55, f56, f57)
TDX_FIELDS(59, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, \
           f52, f53, f54, f55, f56, f57, f58)
TDX_FIELDS(60, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, \
           f52, f53, f54, f55, f56, f57, f58, f59)
TDX_FIELDS(61, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, \
           f52, f53, f54, f55, f56, f57, f58, f59, f60)
TDX_FIELDS(62, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, \
           f52, f53, f54, f55, f56, f57, f58, f59, f60, f61)
TDX_FIELDS(63, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, \
           f52, f53, f54, f55, f56, f57, f58, f59, f60, f61, f62)
TDX_FIELDS(64, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, \
           f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, \
           f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, \
           f52, f53, f54, f55, f56, f57, f58, f59, f60, f61, f62, f63)
#undef TDX_FIELDS
    // clang-format on
}

}  // namespace testing_support
