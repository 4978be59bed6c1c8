#pragma once
// `w:pPr` from a paragraph's formatting, its mark revisions, its section
// break and its first property change.

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/paragraph_formatting.hpp"
#include "docx_parse/model/section.hpp"
#include "docx_parse/model/tracked_change.hpp"
#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/xml_writer.hpp"

namespace docx_parse::serializer {

struct ParagraphPropertiesInput {
    const ParagraphFormatting* formatting = nullptr;
    const std::vector<ParagraphPropertyChange>* property_changes = nullptr;
    const TrackedChangeInfo* inserted_mark = nullptr;  // pPrIns
    const TrackedChangeInfo* deleted_mark = nullptr;   // pPrDel
    const SectionProperties* section = nullptr;
    // The mark's `w:sectPr` as read, used when no section record is held.
    const std::string* raw_section = nullptr;
    // Set only for the old properties inside `w:pPrChange`.
    bool nested = false;
};

// "<w:pPr>…</w:pPr>", the empty text when no child is written, or the error
// of a stored section markup that fails its check. The forms with `out`
// append to it.
CheckResult write_paragraph_properties(const ParagraphPropertiesInput& input, std::string& out);
WriteResult write_paragraph_properties(const ParagraphPropertiesInput& input);

// The paragraph's own `w:pPr`, as its writer puts it right after the start
// tag.
CheckResult write_paragraph_properties(const Paragraph& paragraph, std::string& out);
WriteResult write_paragraph_properties(const Paragraph& paragraph);

// One self-closed `w:ins` or `w:del` with the revision's id, author and date
// as stored (an empty author written as "Unknown").
void write_change_element(XmlWriter& writer, std::string_view name, const TrackedChangeInfo& info);

}  // namespace docx_parse::serializer
