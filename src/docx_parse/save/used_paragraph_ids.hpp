#pragma once
// Comments that lack a usable paragraph ID get a fresh one, which must
// collide with no ID of the package or of any story the save writes.

#include <span>

#include "docx_parse/save/save_input.hpp"
#include "docx_parse/serializer/context.hpp"
#include "docx_parse/xml/zip_container.hpp"

namespace docx_parse::save {

// True when some comment has no valid ID on its last paragraph nor on
// itself.
bool comments_need_fresh_ids(const SaveInput& input);

// Adds every valid paragraph ID of the package's XML parts and of the save's
// stories to the context's used set.
void gather_used_paragraph_ids(const SaveInput& input, std::span<const PackageEntry> entries,
                               serializer::SerializerContext& context);

}  // namespace docx_parse::save
