#pragma once
// Complex fields assembled from the runs of one inline list: a begin
// character opens a field, instruction text spells its code, a separator
// starts its cached result and an end character closes it. Fields nest up
// to a fixed depth; fields still open at the end of the list are closed
// there, and the block reader joins those that run on into later blocks.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/model/inline.hpp"
#include "docx_parse/xml/read_error.hpp"

namespace docx_parse {

// At most this many complex fields are open at once in one list.
inline constexpr std::size_t MAX_OPEN_FIELDS = 32;

// A complex field while its list is being read.
struct OpenComplexField {
    std::optional<TextFormatting> formatting;
    std::string instruction;
    std::vector<Run> codeRuns;
    std::vector<Run> resultRuns;
    std::vector<InlineNode> codeItems;
    std::vector<InlineNode> resultItems;
    std::vector<StructuredFieldTree> children;
    std::optional<FieldFormData> formData;
    platform::Boxed<std::vector<std::string>> extraElements;
    FieldCharacterRuns characterRuns;
    bool inResult = false;
    bool fldLock = false;
    bool dirty = false;
};

using OpenFieldStack = std::vector<OpenComplexField>;

// Appends the run to `output`, absorbs it into the innermost open field,
// or opens or closes a field at its field characters. What the run holds
// besides field characters and instruction text is kept, in a copy of the
// run, where it stands: before a begin, inside the field, or after an end.
// Fails only when a begin would open one field too many.
std::expected<void, DocxReadError> feed_field_run(Run run, OpenFieldStack& stack,
                                                  ParagraphContentList& output,
                                                  std::string_view part_name);

// Into the field's result once its separator was seen, else its code.
void add_to_open_field(OpenComplexField& field, InlineNode item, std::vector<Run> runs);

// A run as both an inline item and a run of the field, equal in each.
void add_run_to_open_field(OpenComplexField& field, Run run);

ComplexField finish_complex_field(OpenComplexField&& entry);

// A finished field becomes an item of the field that encloses it, and its
// tree one of that field's children.
void nest_finished_field(OpenComplexField& parent, ComplexField field);

// Closes every field still open, innermost first; the outermost one is
// appended to `output`.
void close_open_fields(OpenFieldStack& stack, ParagraphContentList& output);

// The field's type from the first word of its instruction, or "UNKNOWN".
std::string field_type_from_instruction(std::string_view instruction);

}  // namespace docx_parse
