/*
 * ControlBindings keeps each bound identity in a vector in listing order, plus a hash table from
 * identity to its place there. add appends new identities and replaces a repeated one in its
 * original place. find first tries the caller's cursor slot and falls back to the table only on a
 * miss.
 */
#include "docx_edit/source/source_controls.hpp"

namespace docx_edit {

void ControlBindings::add(const std::string& identity, BoundOccurrence occurrence) {
    // try_emplace inserts only a new identity, so a repeat keeps its first place and only its
    // occurrence is replaced.
    const auto [at, added] = index_.try_emplace(identity, bound_.size());
    if (added)
        bound_.emplace_back(identity, std::move(occurrence));
    else
        bound_[at->second].second = std::move(occurrence);
}

const BoundOccurrence& ControlBindings::at(const std::string& identity) const {
    return bound_[index_.at(identity)].second;
}

const BoundOccurrence* ControlBindings::find(const std::string& identity,
                                             std::size_t& cursor) const {
    // Given bound a, b, c: with cursor 0, find(a) returns a and moves the cursor to 1; find(c)
    // then misses slot 1, the table gives 2, and the cursor moves to 3.
    if (cursor < bound_.size() && bound_[cursor].first == identity) return &bound_[cursor++].second;
    const auto found = index_.find(identity);
    if (found == index_.end()) return nullptr;
    cursor = found->second + 1;
    return &bound_[found->second].second;
}

}  // namespace docx_edit
