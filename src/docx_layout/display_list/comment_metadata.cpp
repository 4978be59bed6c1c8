/*
 * JSON codecs for a comment and its replies, using camelCase keys; the comment codec reads and
 * writes its replies through the reply codec.
 */
#include "docx_layout/display_list/comment_metadata.hpp"

namespace docx_layout {

namespace json = platform::json;
using Reply = CommentReplyMetadata;
using Comment = CommentMetadata;

// Three text fields, each declared left_off; COMMENT_METADATA uses this codec for its replies.
constinit const json::RecordCodec<Reply, 3> COMMENT_REPLY = json::record<Reply>(
    "CommentReplyMetadata", json::field<&Reply::author_name>("authorName", json::STR).left_off(),
    json::field<&Reply::date>("date", json::STR).left_off(),
    json::field<&Reply::text>("text", json::STR).left_off());

// Nine fields are declared left_off, while replies is declared defaulted and omit_empty and is
// coded through COMMENT_REPLY.
constinit const json::RecordCodec<Comment, 10> COMMENT_METADATA = json::record<Comment>(
    "CommentMetadata", json::field<&Comment::status>("status", json::STR).left_off(),
    json::field<&Comment::author_id>("authorId", json::STR).left_off(),
    json::field<&Comment::palette_index>("paletteIndex", json::U64).left_off(),
    json::field<&Comment::color>("color", json::STR).left_off(),
    json::field<&Comment::selected>("selected", json::BOOL).left_off(),
    json::field<&Comment::author_name>("authorName", json::STR).left_off(),
    json::field<&Comment::date>("date", json::STR).left_off(),
    json::field<&Comment::text>("text", json::STR).left_off(),
    json::field<&Comment::reply_count>("replyCount", json::U64).left_off(),
    json::field<&Comment::replies>("replies", COMMENT_REPLY).defaulted().omit_empty());

}  // namespace docx_layout
