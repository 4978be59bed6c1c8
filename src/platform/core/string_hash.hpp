#pragma once
// Hashed containers keyed by std::string that are looked up by
// std::string_view: the hash and the equality take either, so a lookup
// allocates no key.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace platform {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

// A text beside its hash. Lists of these sort and bisect by hash first, so
// texts meet their equals without their bytes being compared but on a tie:
// long lists of ids or names with long common prefixes sort much faster.
using HashedText = std::pair<std::size_t, std::string_view>;
inline HashedText hashed_text(std::string_view text) noexcept { return {StringHash{}(text), text}; }

template <class Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
using StringSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

}  // namespace platform
