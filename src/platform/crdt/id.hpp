#pragma once
// Identities of content: every unit a client adds gets the next clock of
// that client, so (client, clock) names one character, record or map entry
// for the life of the document.

#include <compare>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace platform::crdt {

struct Id {
    std::uint64_t client = 0;
    std::uint64_t clock = 0;
    auto operator<=>(const Id&) const = default;
};

// Client to the next clock not yet used by that client.
using StateVector = std::map<std::uint64_t, std::uint64_t>;

// Client to ascending, non-overlapping [clock, clock + length) ranges of
// removed content.
class DeleteSet {
  public:
    void add(Id start, std::uint64_t length);
    bool empty() const { return ranges_.empty(); }
    bool contains(Id id) const;
    // Sorts and joins touching ranges; add() leaves them unordered.
    void normalize();
    const std::map<std::uint64_t, std::vector<std::pair<std::uint64_t, std::uint64_t>>>& ranges()
        const {
        return ranges_;
    }

  private:
    std::map<std::uint64_t, std::vector<std::pair<std::uint64_t, std::uint64_t>>> ranges_;
};

}  // namespace platform::crdt
