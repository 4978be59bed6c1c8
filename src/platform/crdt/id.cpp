/*
 * Keeps, per client, lists of removed clock ranges. add() grows the last range when the new one
 * starts where it ends, normalize() sorts and merges the lists, and contains() scans one client's
 * list.
 */
#include "platform/crdt/id.hpp"

#include <algorithm>

namespace platform::crdt {

void DeleteSet::add(Id start, std::uint64_t length) {
    if (length == 0) return;
    auto& list = ranges_[start.client];
    // Only the last range is checked, so content removed clock after clock stays one range: (5,3)
    // then (8,2) becomes (5,5); any other start appends a new pair.
    if (!list.empty() && list.back().first + list.back().second == start.clock) {
        list.back().second += length;
        return;
    }
    list.emplace_back(start.clock, length);
}

void DeleteSet::normalize() {
    for (auto& [client, list] : ranges_) {
        std::sort(list.begin(), list.end());
        std::vector<std::pair<std::uint64_t, std::uint64_t>> joined;
        joined.reserve(list.size());
        for (const auto& r : list) {
            // The >= also joins ranges that only touch, so (2,3) and (5,1) become (2,4); max keeps
            // a range lying inside the previous one from shrinking it.
            if (!joined.empty() && joined.back().first + joined.back().second >= r.first) {
                const auto end =
                    std::max(joined.back().first + joined.back().second, r.first + r.second);
                joined.back().second = end - joined.back().first;
                continue;
            }
            joined.push_back(r);
        }
        list = std::move(joined);
    }
}

bool DeleteSet::contains(Id id) const {
    const auto it = ranges_.find(id.client);
    if (it == ranges_.end()) return false;
    for (const auto& [clock, length] : it->second)
        if (id.clock >= clock && id.clock - clock < length) return true;
    return false;
}

}  // namespace platform::crdt
