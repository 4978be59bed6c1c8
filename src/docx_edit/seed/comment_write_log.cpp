/*
 * Feeds change batches from the comments root into a shared CommentWriteLog, which records which
 * comments or comment members changed. Only changes whose target is a map are recorded. The log's
 * mutex guards each insertion, and snapshot takes the same lock.
 */
#include "docx_edit/seed/comment_write_log.hpp"

#include <variant>

namespace docx_edit::seed {

void comment_writes_observer(CommentWriteLog& log,
                             std::span<const platform::crdt::DeepChange> batch) {
    std::lock_guard lock(log.mutex);
    for (const platform::crdt::DeepChange& change : batch) {
        if (!std::holds_alternative<platform::crdt::MapRef>(change.target)) continue;
        // An empty path is the root map, so each changed key is a comment, logged with no member.
        // A one-step string path is a comment's own map, so each changed key is logged as a member
        // of that comment. Deeper changes are ignored.
        if (change.path.empty()) {
            for (const std::string& key : change.keys) log.pairs.emplace(key, std::nullopt);
        } else if (change.path.size() == 1) {
            const auto* comment = std::get_if<std::string>(&change.path.front());
            if (!comment) continue;
            for (const std::string& key : change.keys) log.pairs.emplace(*comment, key);
        }
    }
}

void subscribe_comment_writes(const platform::crdt::MapRef& comments,
                              std::shared_ptr<CommentWriteLog> log) {
    // The lambda owns a share of the log, keeping it alive while the observer stays registered.
    comments.observe_deep(
        std::string(COMMENT_WRITES_OBSERVER_KEY),
        [log = std::move(log)](const platform::crdt::Transaction&,
                               std::span<const platform::crdt::DeepChange> batch) {
            comment_writes_observer(*log, batch);
        });
}

}  // namespace docx_edit::seed
