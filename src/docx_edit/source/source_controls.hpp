#pragma once
// The package's content controls as the source scan records them, keyed by
// their part and properties markup, and the binding of listed controls to
// these occurrences that the snapshot keeps.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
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

// Per key, the source controls in document order. Found by key alone, so
// hashed like every table of these keys.
using ControlFacts =
    std::unordered_map<ControlSourceKey, std::vector<SourceControlOccurrence>, ControlSourceKeyHash>;

// The source occurrence a listed control was bound to: its position among
// its key's occurrences and its content facts.
struct BoundOccurrence {
    std::size_t position = 0;
    ControlContentFacts details;
};

// Each bound control's identity with its occurrence, kept in the order the
// binding's listing met the controls. A later listing of the unchanged
// document meets them in that order and reads them one after another: a
// hashed lookup per control of a long document missed the cache more than
// the rest of the control cost. The table stands in where the order breaks.
class ControlBindings {
  public:
    // Binds the identity, replacing an earlier binding of it; in listing
    // order.
    void add(const std::string& identity, BoundOccurrence occurrence);
    std::size_t size() const { return bound_.size(); }
    bool empty() const { return bound_.empty(); }
    // The identity's occurrence; throws std::out_of_range when unbound.
    const BoundOccurrence& at(const std::string& identity) const;
    // The identity's occurrence, none when unbound. `cursor` is the
    // caller's place in the order, moved past what is found.
    const BoundOccurrence* find(const std::string& identity, std::size_t& cursor) const;

  private:
    std::vector<std::pair<std::string, BoundOccurrence>> bound_;
    std::unordered_map<std::string, std::size_t> index_;  // identity to its place in bound_
};

}  // namespace docx_edit
