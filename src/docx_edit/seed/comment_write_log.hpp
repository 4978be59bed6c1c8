#pragma once
// Which comments, and which members of a comment, were written into an
// editing document after it was seeded. An observer on the comments root
// records (comment key, none) when a comment's entry was added, changed or
// removed, and (comment key, member) when a member of the comment changed.

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "platform/crdt/doc.hpp"

namespace docx_edit::seed {

inline constexpr std::string_view COMMENT_WRITES_OBSERVER_KEY = "structured-export-comment-writes";

struct CommentWriteLog {
    using Pair = std::pair<std::string, std::optional<std::string>>;
    std::mutex mutex;
    std::set<Pair> pairs;

    std::set<Pair> snapshot() {
        std::lock_guard lock(mutex);
        return pairs;
    }
};

// The observer body: one batch of change events of the comments root.
void comment_writes_observer(CommentWriteLog& log,
                             std::span<const platform::crdt::DeepChange> batch);

// Registers the observer on the comments root under its key, replacing an
// earlier registration.
void subscribe_comment_writes(const platform::crdt::MapRef& comments,
                              std::shared_ptr<CommentWriteLog> log);

}  // namespace docx_edit::seed
