#pragma once
// The four comments parts written anew from the model's comments, and made
// known to the content types and the main part's relationships.

#include <optional>
#include <vector>

#include "docx_parse/model/comment.hpp"
#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/part_store.hpp"

namespace docx_parse::save {

// Does nothing without comments. Comment paragraphs that need a fresh ID
// take it outside the context's used IDs, and the ID joins them. Fails only
// where the paragraph writer does.
serializer::CheckResult write_comments_parts(const std::optional<std::vector<Comment>>& comments,
                                             serializer::PartStore& store,
                                             serializer::SerializerContext& context);

}  // namespace docx_parse::save
