#pragma once
// The two rules most merge fields follow.

#include <optional>

namespace docx_parse::merge_rules {

// A set derived field replaces the base field whole.
template <class T>
void set_wins(std::optional<T>& base, const std::optional<T>& derived) {
    if (derived) base = derived;
}

// The common frame of every record merge: absent on both sides gives absent,
// one side gives a copy of it, both sides call `fields` on a copy of the base.
template <class T, class Fields>
std::optional<T> merge_frame(const std::optional<T>& base, const std::optional<T>& derived,
                             Fields&& fields) {
    if (!derived) return base;
    if (!base) return derived;
    T result = *base;
    fields(result, *derived);
    return result;
}

// Per field: start from the base record, or from an empty one.
template <class T>
T start_from(const std::optional<T>& base) {
    return base ? *base : T{};
}

}  // namespace docx_parse::merge_rules
