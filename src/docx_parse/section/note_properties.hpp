#pragma once
// Footnote and endnote settings, as a section or the settings part states
// them in w:footnotePr or w:endnotePr.

#include "docx_parse/model/section.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

enum class NoteKind : bool { Endnote = false, Footnote = true };

// Never fails; values outside the accepted sets leave their field absent.
NoteProperties read_note_properties(const platform::xml::XmlElement& note_pr, NoteKind kind);

// Stores the settings of the first `note_pr` only when it yields something.
std::optional<NoteProperties> read_optional_note_properties(
    const platform::xml::XmlElement* note_pr, NoteKind kind);

}  // namespace docx_parse
