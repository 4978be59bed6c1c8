/*
 * Defines the codecs for comment authors, threads and replies. A thread's replies nest through
 * COMMENT_REPLY_IN, and every scalar is optional.
 */
#include "docx_layout/wire/comments_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// paletteIndex reads as an unsigned 64-bit integer, so a negative index is refused.
constinit const json::RecordCodec<CommentAuthorIn, 4> COMMENT_AUTHOR_IN =
    json::record<CommentAuthorIn>(
        "CommentAuthorIn", json::field<&CommentAuthorIn::id>("id", json::STR).left_off(),
        json::field<&CommentAuthorIn::name>("name", json::STR).left_off(),
        json::field<&CommentAuthorIn::palette_index>("paletteIndex", json::U64).left_off(),
        json::field<&CommentAuthorIn::color>("color", json::STR).left_off());

// The date stays a string here and is not parsed.
constinit const json::RecordCodec<CommentReplyIn, 3> COMMENT_REPLY_IN =
    json::record<CommentReplyIn>(
        "CommentReplyIn",
        json::field<&CommentReplyIn::author_name>("authorName", json::STR).left_off(),
        json::field<&CommentReplyIn::date>("date", json::STR).left_off(),
        json::field<&CommentReplyIn::text>("text", json::STR).left_off());

// id reads as a signed 64-bit integer, to match the runs' comment ids. replies is the only
// defaulted field, so a thread without it reads as having no replies.
constinit const json::RecordCodec<CommentThreadIn, 6> COMMENT_THREAD_IN =
    json::record<CommentThreadIn>(
        "CommentThreadIn", json::field<&CommentThreadIn::id>("id", json::I64).left_off(),
        json::field<&CommentThreadIn::author_id>("authorId", json::STR).left_off(),
        json::field<&CommentThreadIn::author_name>("authorName", json::STR).left_off(),
        json::field<&CommentThreadIn::date>("date", json::STR).left_off(),
        json::field<&CommentThreadIn::text>("text", json::STR).left_off(),
        json::field<&CommentThreadIn::replies>("replies", COMMENT_REPLY_IN).defaulted());

}  // namespace docx_layout
