#pragma once
// Every content control of a whole-document editing document, in listing
// order (body, headers, footers, footnotes, endnotes, stories that cannot be
// classified), with the notes that say which controls a read leaves out and
// the diagnostics about the controls themselves. The listing neither
// filters by the caller's selection nor caps nor writes anything.

#include <expected>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_edit/control_listing/listing_context.hpp"
#include "docx_edit/structured/diagnostic.hpp"

namespace docx_edit::content_controls {

struct StoryNote {
    Diagnostic diagnostic;
    std::optional<StoryCategory> category;  // none: the whole read
};

struct ControlListing {
    std::vector<ListedControl> controls;
    std::vector<StoryNote> story_notes;
    std::vector<Diagnostic> control_diagnostics;  // no anchor, or a listed control's
};

std::expected<ControlListing, ReadRefusal> list_controls(EditingDoc& document,
                                                         ListingUse use = ListingUse::Read);

// Footnotes with the name for "fn:…", endnotes for "en:…", else nothing.
std::optional<StoryCategory> note_story_kind(std::string_view story);

// Notes in category order, then those whose id does not read as a signed
// 64-bit number, then by number, then by the id's bytes.
bool note_story_before(std::pair<StoryCategory, std::string_view> a,
                       std::pair<StoryCategory, std::string_view> b);

}  // namespace docx_edit::content_controls
