#pragma once
// The finishing step of every listed control: its anchor, multi-line flag,
// source facts, parent and effective lock, and the record appended to the
// listing. Also what one lock value means and how locks combine down the
// chain of enclosing controls.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "docx_edit/control_listing/listing_context.hpp"

namespace docx_edit::content_controls {

// The flags of one lock value, compared byte for byte; an unknown text
// locks nothing and is not known.
EffectiveLock lock_flags(const std::optional<std::string>& lock);

// The control's own lock, with every ancestor's content lock reaching both
// flags and every ancestor's unknown lock making the result unknown.
EffectiveLock effective_lock(const std::optional<std::string>& lock,
                             const AncestorChain& ancestors);

// Only "plainText" controls answer: the "multiLine" attribute, else the
// "propertiesJson" member, else the stored properties markup, else false.
std::optional<bool> multi_line_flag(const std::string& control_type, const ControlFields& fields);
std::optional<bool> multi_line_flag(const std::string& control_type,
                                    const platform::crdt::ValueMap& attributes);

struct FinishRequest {
    ContentControlInfo info;  // id, type, ids, texts and flags filled by the builder
    ControlPlacement placement = ControlPlacement::Inline;
    std::string story;
    std::optional<StoryCategory> category;
    bool reported = false;
    ControlOrigin origin;
    bool tracked = false;
    const ControlFields* fields = nullptr;  // the control's record
    const AncestorChain* ancestors = nullptr;
    std::optional<std::string> identity;  // the record's, for its bound source occurrence
};

// Appends the completed record, its value "non-text-content" until the
// builder sets it, and returns its index.
std::size_t finish_control(ListingContext& context, FinishRequest request);

// Stores a value; a text gives way to the tracked flags and to source facts
// that say the package content is tracked or not plain text.
void set_control_value(ListingContext& context, std::size_t index, ControlValue value,
                       bool holds_control);

// Lists the controls the package holds at a raw item of a story (or, with
// no ordinal, in a comment body) that no story of the document holds; their
// value is unavailable "unsupported-story".
void list_source_controls_at(ListingContext& context, const std::string& story,
                             std::optional<std::uint64_t> ordinal,
                             std::optional<StoryCategory> category, bool reported,
                             const AncestorChain& ancestors);

// Lists the snapshot's control records at these indices, in order. A record
// whose enclosing record was listed earlier in the same call sits below that
// control's chain; any other below `ancestors`.
void list_source_records(ListingContext& context, const std::vector<std::size_t>& indices,
                         std::optional<StoryCategory> category, bool reported,
                         const AncestorChain& ancestors);

}  // namespace docx_edit::content_controls
