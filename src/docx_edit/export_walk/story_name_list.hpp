#pragma once
// The editing document's story names as the walk reads them: sorted by
// their bytes, so each kind of story (notes, headers and footers, the
// stories below one story) is one range of them. A long document holds a
// story per table cell; the names are read in place from the document's
// keys into one list, instead of a copy of each in a node of its own that
// every export made and freed.

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace docx_edit::walk {

class StoryNameList {
  public:
    StoryNameList() = default;
    // Each name must stay readable while the list lives, as the editing
    // document's keys are while it is unchanged.
    explicit StoryNameList(std::vector<std::string_view> names) : names_(std::move(names)) {
        std::ranges::sort(names_);
        names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
    }

    bool contains(std::string_view name) const {
        return std::ranges::binary_search(names_, name);
    }
    // The names beginning with the prefix, in byte order.
    std::span<const std::string_view> starting_with(std::string_view prefix) const {
        const auto first = std::ranges::lower_bound(names_, prefix);
        const auto last = std::find_if_not(
            first, names_.end(), [prefix](std::string_view name) { return name.starts_with(prefix); });
        return {first, last};
    }
    std::size_t size() const { return names_.size(); }

  private:
    std::vector<std::string_view> names_;  // sorted, each once
};

}  // namespace docx_edit::walk
