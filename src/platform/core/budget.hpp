#pragma once
// A count held against a limit, and the error that passing it gives: the one
// shape of the engine's budgets. The count stays with its owner (a field of
// a page's paint state or of a read), so one budget serves every counter of
// its kind; the sums saturate instead of wrapping.

#include <cstdint>
#include <expected>

#include "platform/core/saturating.hpp"

namespace platform {

template <class Error>
class Budget {
  public:
    // The error for a charge past `limit`.
    using Refusal = Error (*)(std::uint64_t limit);

    constexpr Budget(std::uint64_t limit, Refusal refuse) : limit_(limit), refuse_(refuse) {}

    constexpr std::uint64_t limit() const { return limit_; }

    // Whether `n` more fits beside `used`; a total equal to the limit fits.
    constexpr bool fits(std::uint64_t used, std::uint64_t n) const {
        return saturating_add(used, n) <= limit_;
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
        used = saturating_add(used, n);
        if (used > limit_) return std::unexpected(refuse_(limit_));
        return {};
    }

  private:
    std::uint64_t limit_;
    Refusal refuse_;
};

}  // namespace platform
