#pragma once
// One model paragraph as a `w:p` element.

#include <string>

#include "docx_parse/model/inline.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/serializer/context.hpp"

namespace docx_parse::serializer {

// Appends the paragraph to `out`, the text of the element that holds it.
CheckResult write_paragraph(const Paragraph& paragraph, SerializerContext& context,
                            std::string& out);
WriteResult write_paragraph(const Paragraph& paragraph, SerializerContext& context);

// True when the node holds a comment reference with this id, looking into
// hyperlinks, fields, field results and content controls.
bool inline_references_comment(const InlineNode& node, double comment_id);

}  // namespace docx_parse::serializer
