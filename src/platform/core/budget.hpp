#pragma once
// A count held against a limit, and the error that passing it gives: the one
// shape of the engine's budgets. The count stays with its owner (a field of
// a page's paint state or of a read), so one budget serves every counter of
// its kind; the sums saturate instead of wrapping.

#include <cstdint>
#include <expected>

#include "platform/core/saturating.hpp"

namespace platform {

// The two rules of every budget, for counters that keep their own refusal
// (one that names the part read, or a walk that stops instead of failing).
// Whether `n` more fits beside `used`; a total equal to the limit fits, and
// a total past 64 bits never does, whatever the limit.
constexpr bool fits_within(std::uint64_t used, std::uint64_t n, std::uint64_t limit) {
    return n <= limit && used <= limit - n;
}
// Adds `n` whatever the total, for a count that stays raised; whether the
// total is still within the limit.
constexpr bool count_within(std::uint64_t& used, std::uint64_t n, std::uint64_t limit) {
    used = saturating_add(used, n);
    return used <= limit;
}

// Takes what it can of `n` from an amount that only goes down, for work that
// is cut instead of refused; how much was taken.
constexpr std::uint64_t take_within(std::uint64_t& left, std::uint64_t n) {
    const std::uint64_t taken = n < left ? n : left;
    left -= taken;
    return taken;
}

template <class Error>
class Budget {
  public:
    // The error for a charge past `limit`.
    using Refusal = Error (*)(std::uint64_t limit);

    constexpr Budget(std::uint64_t limit, Refusal refuse) : limit_(limit), refuse_(refuse) {}

    constexpr std::uint64_t limit() const { return limit_; }

    // Whether `n` more fits beside `used`; a total equal to the limit fits.
    constexpr bool fits(std::uint64_t used, std::uint64_t n) const {
        return fits_within(used, n, limit_);
    }

    // Adds `n` when the total fits; otherwise `used` is left as it was.
    std::expected<void, Error> charge(std::uint64_t& used, std::uint64_t n) const {
        if (!fits(used, n)) return std::unexpected(refuse_(limit_));
        used += n;
        return {};
    }

    // Adds `n` whatever the total, for a count that stays raised; the
    // refusal once the total is past the limit.
    std::expected<void, Error> count(std::uint64_t& used, std::uint64_t n) const {
        if (!count_within(used, n, limit_)) return std::unexpected(refuse_(limit_));
        return {};
    }

  private:
    std::uint64_t limit_;
    Refusal refuse_;
};

}  // namespace platform
