#pragma once
// The list lookups a story read needs, served by a resolved style map and the
// numbering definitions' readers.

#include "docx_parse/content/block_context.hpp"
#include "docx_parse/model/styles.hpp"

namespace docx_parse {

// The map must outlive the services; styles are looked up by exact ID.
ListServices make_list_services(const StyleMap& styles);

}  // namespace docx_parse
