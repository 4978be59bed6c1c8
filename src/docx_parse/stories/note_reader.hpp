#pragma once
// Footnotes and endnotes: each note of a notes part read with the body's
// block reader, and the split of separator notes from regular ones.

#include <expected>
#include <span>
#include <string_view>
#include <vector>

#include "docx_parse/model/note.hpp"
#include "docx_parse/section/note_properties.hpp"
#include "docx_parse/stories/reading_context.hpp"
#include "docx_parse/xml/part_names.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "docx_parse/xml/zip_container.hpp"

namespace docx_parse {

// The notes of `part_name` (found ignoring ASCII case) in document order;
// empty when the part is missing or its root is not the kind's root.
std::expected<std::vector<Note>, DocxReadError> read_note_part(
    std::span<const PackageEntry> entries, std::string_view part_name, NoteKind kind,
    const RelationshipMap& main_relationships, const ReadingContext& context);

struct SplitNotes {
    std::vector<Note> notes;
    std::vector<Note> separators;
};

// Separator, continuation separator and continuation notice notes go to
// `separators`; both lists keep the input order.
SplitNotes split_separator_notes(std::vector<Note> notes);

// Whether the element or any element below it would be kept as raw
// markup: an unprefixed name or a prefix the model does not read.
bool contains_foreign_markup(const platform::xml::XmlElement& element);

}  // namespace docx_parse
