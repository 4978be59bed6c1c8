#pragma once
// The two rules most merge fields follow.

#include <optional>

namespace docx_parse::merge_rules {

// The optional-like fields are std::optional or platform::Boxed.

// A set derived field replaces the base field whole.
template <class Opt>
void set_wins(Opt& base, const Opt& derived) {
    if (derived) base = derived;
}

// The common frame of every record merge: absent on both sides gives absent,
// one side gives a copy of it, both sides call `fields` on a copy of the base.
template <class Opt, class Fields>
Opt merge_frame(const Opt& base, const Opt& derived, Fields&& fields) {
    if (!derived) return base;
    if (!base) return derived;
    typename Opt::value_type result = *base;
    fields(result, *derived);
    return result;
}

// Per field: start from the base record, or from an empty one.
template <class Opt>
typename Opt::value_type start_from(const Opt& base) {
    return base ? *base : typename Opt::value_type{};
}

}  // namespace docx_parse::merge_rules
