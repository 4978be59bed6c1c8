#pragma once
// The document comment a primitive belongs to, with its replies. The
// display list's own form: the export's comment record shares the name but
// not the fields.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/record.hpp"

namespace docx_layout {

struct CommentReplyMetadata {
    std::optional<std::string> author_name, date, text;
    bool operator==(const CommentReplyMetadata&) const = default;
};

// "replyCount" and the length of "replies" are carried as given; neither
// is checked against the other.
struct CommentMetadata {
    std::optional<std::string> status, author_id;
    std::optional<std::uint64_t> palette_index;
    std::optional<std::string> color;
    std::optional<bool> selected;
    std::optional<std::string> author_name, date, text;
    std::optional<std::uint64_t> reply_count;
    std::vector<CommentReplyMetadata> replies;
    bool operator==(const CommentMetadata&) const = default;
};

extern const platform::json::RecordCodec<CommentReplyMetadata, 3> COMMENT_REPLY;
extern const platform::json::RecordCodec<CommentMetadata, 10> COMMENT_METADATA;

}  // namespace docx_layout
