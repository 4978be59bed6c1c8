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

// The common frame of every record merge, in place: absent on both sides
// gives absent, a derived value alone is copied, both sides call `fields`
// on the base, which thus needs no copy.
template <class Opt, class Fields>
void merge_frame_into(Opt& base, const Opt& derived, Fields&& fields) {
    if (!derived) return;
    if (!base) {
        base = derived;
        return;
    }
    fields(*base, *derived);
}

// Per field: start from the base record, or from an empty one.
template <class Opt>
typename Opt::value_type start_from(const Opt& base) {
    return base ? *base : typename Opt::value_type{};
}

}  // namespace docx_parse::merge_rules
