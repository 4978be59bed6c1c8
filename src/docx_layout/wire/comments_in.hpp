#pragma once
// The comments a caller hands to display-list construction, which marks the
// commented text with them: the authors, and the threads with their replies.
// Every field may be missing; the layout call writes neither list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/record.hpp"

namespace docx_layout {

struct CommentAuthorIn {
    std::optional<std::string> id;  // what a thread's authorId names
    std::optional<std::string> name;
    std::optional<std::uint64_t> palette_index;
    std::optional<std::string> color;
    bool operator==(const CommentAuthorIn&) const = default;
};

struct CommentReplyIn {
    std::optional<std::string> author_name;
    std::optional<std::string> date;
    std::optional<std::string> text;
    bool operator==(const CommentReplyIn&) const = default;
};

struct CommentThreadIn {
    std::optional<std::int64_t> id;  // the comment's id, as the runs name it
    std::optional<std::string> author_id;
    std::optional<std::string> author_name;
    std::optional<std::string> date;
    std::optional<std::string> text;
    std::vector<CommentReplyIn> replies;
    bool operator==(const CommentThreadIn&) const = default;
};

extern const platform::json::RecordCodec<CommentAuthorIn, 4> COMMENT_AUTHOR_IN;
extern const platform::json::RecordCodec<CommentReplyIn, 3> COMMENT_REPLY_IN;
extern const platform::json::RecordCodec<CommentThreadIn, 6> COMMENT_THREAD_IN;

}  // namespace docx_layout
