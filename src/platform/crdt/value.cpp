#include "platform/crdt/value.hpp"

#include <algorithm>

namespace platform::crdt {

Attrs normalized_attrs(Attrs attrs) {
    std::stable_sort(attrs.begin(), attrs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Attrs out;
    out.reserve(attrs.size());
    for (auto& entry : attrs) {
        if (!out.empty() && out.back().first == entry.first) {
            out.back().second = std::move(entry.second);
            continue;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace platform::crdt
