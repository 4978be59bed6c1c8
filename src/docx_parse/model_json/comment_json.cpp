/*
 * Defines the JSON codec for a comment. Its content uses the paragraph codec, and its body blocks
 * use the shared block content codec.
 */
#include "docx_parse/model_json/comment_json.hpp"

#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/paragraph_json.hpp"

namespace docx_parse {

namespace json = platform::json;

// Status, paletteIndex and blockContent are defaulted_empty, so JSON that lacks them still reads.
// Wrappers and annotationReference are extensions, and with them the record counts 16 fields.
constinit const json::RecordCodec<Comment, 16> COMMENT = json::record<Comment>(
    "Comment", json::field<&Comment::id>("id", json::F64),
    json::field<&Comment::author>("author", json::STR),
    json::field<&Comment::initials>("initials", json::STR),
    json::field<&Comment::date>("date", json::STR),
    json::field<&Comment::content>("content", PARAGRAPH),
    json::field<&Comment::parentId>("parentId", json::F64),
    json::field<&Comment::done>("done", json::BOOL),
    json::field<&Comment::status>("status", json::STR).defaulted_empty(),
    json::field<&Comment::authorId>("authorId", json::STR),
    json::field<&Comment::durableId>("durableId", json::STR),
    json::field<&Comment::paraId>("paraId", json::STR),
    json::field<&Comment::dateUtc>("dateUtc", json::STR),
    json::field<&Comment::paletteIndex>("paletteIndex", json::F64).defaulted_empty(),
    json::field<&Comment::blockContent>("blockContent", BLOCK_CONTENT).defaulted_empty(),
    json::field<&Comment::wrappers>("wrappers", WRAPPER_SPAN).extension(),
    json::field<&Comment::annotationReference>("annotationReference", json::BOOL).extension());

}  // namespace docx_parse
