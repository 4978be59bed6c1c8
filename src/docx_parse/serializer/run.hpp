#pragma once
// One model run as a `w:r` element.

#include "docx_parse/model/run.hpp"
#include "docx_parse/serializer/context.hpp"

namespace docx_parse::serializer {

class XmlWriter;

// Clears every pending rendered-page-break mark of the context (one
// `w:lastRenderedPageBreak` each) and advances the id allocator for drawings.
// Appends to `out`; on failure what was appended is undefined.
CheckResult write_run(const Run& run, SerializerContext& context, std::string& out);
// The same into a text of its own.
WriteResult write_run(const Run& run, SerializerContext& context);

// The markup a drawing item was read from, when it has one; items that
// share one are written as that markup, once.
const SharedText* drawing_source(const RunContent& item);

// `w:ffData` inside an open `w:fldChar`. A legacy form field's definition
// lives in its begin character; without it a saved check box, text box or
// drop-down becomes a plain field.
void write_form_field_data(XmlWriter& w, const FieldFormData& data);

// True when the text needs `xml:space="preserve"` to keep its blanks: it
// begins or ends with a blank, or holds two blanks in a row.
bool needs_space_preserve(std::string_view text);

// The id of a revision as written: the number when it is a finite,
// non-negative whole number, else "0".
std::string revision_id_text(double id);
// Author trimmed of white space, "Unknown" when nothing is left.
std::string_view trimmed_author(std::string_view author);
// Date trimmed of white space; empty when absent or blank.
std::string_view trimmed_date(const std::optional<std::string>& date);
std::string_view trimmed_date(const std::optional<platform::ArenaString>& date);

}  // namespace docx_parse::serializer
