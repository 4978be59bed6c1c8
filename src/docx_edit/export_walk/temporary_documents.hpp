#pragma once
// Content that is no story of the seeded document (a comment body given as
// text or values, a parsed comment's body, a field's stored result) seeded
// as one story into a pooled temporary editing document, one per nesting
// level, and walked by the ordinary story walk.

#include <expected>
#include <memory>
#include <span>
#include <string>

#include "docx_edit/export_walk/story_context.hpp"
#include "docx_parse/model/block.hpp"
#include "platform/json/value.hpp"

namespace docx_edit::walk {

struct WalkState;

struct TemporaryDocument {
    std::shared_ptr<EditingDoc> doc;
    std::shared_ptr<TemporarySource> source;
};

// The story name must be new to the pooled document of the current level;
// callers make it unique within the export.
std::expected<TemporaryDocument, std::string> seed_temporary_document(
    WalkState& state, const std::string& story, std::span<const platform::json::Value> blocks);
// The same for blocks that are the model's records (a parsed comment's).
std::expected<TemporaryDocument, std::string> seed_temporary_document(
    WalkState& state, const std::string& story, std::span<const docx_parse::BlockContent> blocks);

}  // namespace docx_edit::walk
