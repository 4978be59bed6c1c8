#pragma once
// The block readers' list and section services backed by this package's own
// style sheet, numbering and section readers, for the package reader to
// hand to every story.

#include <functional>

#include "docx_parse/content/block_context.hpp"
#include "docx_parse/model/styles.hpp"

namespace docx_parse {

// The style lookup must outlive the services.
ListServices make_list_services(const StyleLookup& styles);

std::function<SectionProperties(const platform::xml::XmlElement& sectPr)>
section_properties_reader();

}  // namespace docx_parse
