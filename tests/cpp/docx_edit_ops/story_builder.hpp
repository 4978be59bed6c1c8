#pragma once
// Stories for the text-operation tests, written item by item so a test
// shows the story it works on.

#include <string>
#include <vector>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/editing_doc/identity.hpp"
#include "platform/crdt/doc.hpp"

namespace tdx_test {

struct StoryItem {
    std::string text;  // empty for a paragraph mark
    platform::crdt::Attrs attrs = {};
    std::string mark_id = {};  // set for a paragraph mark

    static StoryItem mark(std::string id, platform::crdt::Attrs attrs = {}) {
        return {"", std::move(attrs), std::move(id)};
    }
};

inline platform::crdt::TextRef build_story(docx_edit::EditingDoc& doc,
                                           const std::vector<StoryItem>& items,
                                           const std::string& name = "body") {
    auto txn = doc.transact(docx_edit::EditOrigin::Local);
    auto text = doc.stories().set_text(txn, name);
    for (const StoryItem& item : items) {
        if (item.mark_id.empty()) {
            (void)text.insert(txn, text.len(), item.text, item.attrs);
            continue;
        }
        auto mark = text.insert_embed(txn, text.len(), item.attrs);
        mark->set(txn, "_kind", "pilcrow");
        mark->set(txn, "paraId", item.mark_id);
    }
    return text;
}

// The story as a readable line: text as is, marks as [id], attributes after
// a run in braces, e.g. `ab{del}[p1]`.
inline std::string story_picture(const platform::crdt::TextRef& text) {
    std::string out;
    for (const auto& chunk : text.chunks()) {
        if (const auto* s = std::get_if<std::string>(&chunk.content)) {
            out += *s;
        } else {
            const auto& map = std::get<platform::crdt::MapRef>(chunk.content);
            const auto* id = map.get_value("paraId");
            out += "[" + (id && id->as_string() ? std::string(*id->as_string()) : std::string("?")) +
                   "]";
        }
        if (!chunk.attrs.empty()) {
            out += "{";
            for (std::size_t i = 0; i < chunk.attrs.size(); ++i)
                out += (i ? "," : "") + chunk.attrs[i].first;
            out += "}";
        }
    }
    return out;
}

}  // namespace tdx_test
