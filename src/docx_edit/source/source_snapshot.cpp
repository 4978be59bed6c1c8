/*
 * Implements the snapshot's story lookups and the write-once control provenance. ControlProvenance
 * guards its shared pointer with a mutex, so concurrent callers see either no bindings or the
 * first ones stored. Story lookups reduce a name to its base before mapping it to a part.
 */
#include "docx_edit/source/source_snapshot.hpp"

#include "docx_edit/source/story_names.hpp"
#include "docx_parse/xml/part_names.hpp"

namespace docx_edit {

void ControlProvenance::store(ControlBindings bindings) const {
    std::lock_guard lock(mutex_);
    // A later store finds bindings already set and drops its argument.
    if (!bindings_) bindings_ = std::make_shared<const ControlBindings>(std::move(bindings));
}

std::shared_ptr<const ControlBindings> ControlProvenance::get() const {
    std::lock_guard lock(mutex_);
    return bindings_;
}

// Example: "fn:2:sdt0" has base "fn:2" and maps to the footnotes part.
std::optional<std::string> SourceSnapshot::part_for_story(std::string_view story) const {
    const std::string_view base = source::base_story_name(story);
    if (base == "body") return main_part;
    // Notes and comments are read from these parts by name, whatever the
    // package calls them.
    if (base.starts_with("fn:")) return std::string(docx_parse::FOOTNOTES_PART);
    if (base.starts_with("en:")) return std::string(docx_parse::ENDNOTES_PART);
    if (base.starts_with("comment:")) return std::string(docx_parse::COMMENTS_PART);
    // Other stories go through their recorded position; an unknown story, a position past the end
    // or a story with no recorded part gives none.
    const auto position = story_part_positions.find(base);
    if (position == story_part_positions.end() || position->second >= story_parts.size())
        return std::nullopt;
    return story_parts[position->second].part;
}

std::optional<Anchor> SourceSnapshot::story_item(std::string_view story,
                                                 std::uint64_t ordinal) const {
    const auto items = item_anchors.find(story);
    if (items == item_anchors.end() || ordinal >= items->second.size()) return std::nullopt;
    return items->second[ordinal];
}

}  // namespace docx_edit
