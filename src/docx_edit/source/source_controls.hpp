#pragma once
// The package's content controls as the source scan records them, keyed by
// their part and properties markup, and the binding of listed controls to
// these occurrences that the snapshot keeps.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace docx_edit {

// (source part path, properties markup without its placeholder flag).
using ControlSourceKey = std::pair<std::string, std::string>;

// Keys of thousands of controls share long markup prefixes, so an ordered
// lookup compared most of each key at every level; tables found by a key
// alone hash it.
struct ControlSourceKeyHash {
    std::size_t operator()(const ControlSourceKey& key) const {
        const std::size_t part = std::hash<std::string>{}(key.first);
        return part ^ (std::hash<std::string>{}(key.second) + 0x9E3779B97F4A7C15ull + (part << 6) +
                       (part >> 2));
    }
};

// What the source scan records of a package control's content: the
// qualified names of what is not plain text (at most eight, in the order
// met), and whether it holds tracked changes, anything but text, or
// properties the model reads otherwise than the source.
struct ControlContentFacts {
    std::vector<std::string> names;
    bool tracked = false;
    bool non_text = false;
    bool properties_mismatch = false;
    friend bool operator==(const ControlContentFacts&, const ControlContentFacts&) = default;
};

// One source control of a key: its text (the paraId of its paragraph, or of
// the first paragraph of a block control's content) and its content facts.
struct SourceControlOccurrence {
    std::optional<std::string> text;
    ControlContentFacts details;
};

// A listed control's identity to (its key, the occurrence's position).
using ControlBindings = std::map<std::string, std::pair<ControlSourceKey, std::size_t>>;

}  // namespace docx_edit
