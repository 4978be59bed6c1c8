/*
 * Serialises a story and its sub-stories into one JSON value for equality checks, reads a
 * comment's field with the authored-field log deciding whether the editing record or the parsed
 * comment holds, and resolves a comment's stored sticky positions. story_snapshot makes two passes
 * over the same list of story names. The first only sums text lengths against the budget. The
 * second turns each span into a content and attributes pair through chunk_content and
 * chunk_attributes, and records pass through normalised.
 */
#include "docx_edit/export_walk/story_snapshot.hpp"

#include <limits>
#include <vector>

#include "docx_edit/editing_doc/paragraph_index.hpp"
#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/source/source_snapshot.hpp"
#include "platform/crdt/sticky.hpp"

namespace docx_edit::walk {
namespace {

namespace json = platform::json;

// Recursion follows the record's nesting, which the seeding bounds.
json::Value normalised(json::Value value, std::string_view prefix, std::string_view story) {
    // Array elements are normalised one by one; strings, numbers and other non-objects come back
    // unchanged.
    if (value.is_array()) {
        json::Array out;
        for (const json::Value& element : value.as_array())
            out.push_back(normalised(element, prefix, story));
        return json::Value(std::move(out));
    }
    if (!value.is_object()) return value;
    json::Object out;
    for (const json::Member& member : value.as_object().members()) {
        if (member.key == "paraId") continue;
        // The list keeps its length but every entry becomes null, so only the count of
        // field-result blocks takes part in the comparison.
        if (member.key == "fieldResultBlocks" && member.value.is_array()) {
            json::Array nulls;
            for (std::size_t i = 0; i < member.value.as_array().size(); ++i)
                nulls.push_back(json::Value());
            out.insert_or_assign(member.key, json::Value(std::move(nulls)));
            continue;
        }
        // The prefix is the story's name plus ':', and cutting story.size() characters keeps the
        // colon: with story "footnote3", "footnote3:a" becomes ":a". Texts naming another story
        // stay whole.
        if ((member.key == "story" || member.key == "blockId") && member.value.is_string() &&
            member.value.as_string().starts_with(prefix)) {
            out.insert_or_assign(member.key,
                                 json::Value(member.value.as_string().substr(story.size())));
            continue;
        }
        out.insert_or_assign(member.key, normalised(member.value, prefix, story));
    }
    return json::Value(std::move(out));
}

json::Value chunk_content(const StorySpan& span, std::string_view prefix, std::string_view story) {
    // A pilcrow or embed span gives its record's values, and an embed's record wins if a span
    // reports both. Anything else, or a record that fails to convert, gives JSON null.
    if (const auto* text = span.content.text()) return json::Value(text->text);
    std::optional<platform::crdt::MapRef> record;
    if (const auto* mark = span.content.pilcrow()) record = mark->record;
    if (const auto* embed = span.content.embed()) record = embed->record;
    if (!record) return json::Value();
    auto converted = crdt_value_to_json(platform::crdt::Value(record_values(*record)));
    if (!converted) return json::Value();
    return normalised(std::move(*converted), prefix, story);
}

json::Value chunk_attributes(const platform::crdt::Attrs& attributes) {
    json::Object out;
    for (const auto& [key, value] : attributes)
        out.insert_or_assign(key, crdt_value_to_json(value).value_or(json::Value()));
    return json::Value(std::move(out));
}

}  // namespace

std::optional<json::Value> story_snapshot(EditingDoc& doc,
                                          const StoryNameList& story_names,
                                          std::uint64_t budget, std::string_view story) {
    const std::string prefix = std::string(story) + ":";
    std::vector<std::string> stories{std::string(story)};
    for (const std::string_view name : story_names.starting_with(prefix))
        stories.emplace_back(name);
    // The budget is checked before anything is converted.
    std::uint64_t total = 0;
    // A missing story makes the result none, and the total is checked after each addition. With a
    // budget of 100 and lengths 60 then 50, the walk fails on the second story before anything is
    // converted.
    for (const std::string& name : stories) {
        auto text = doc.story_text(name);
        if (!text) return std::nullopt;
        total += text->len();
        if (total > budget) return std::nullopt;
    }
    json::Array entries;
    for (const std::string& name : stories) {
        auto text = doc.story_text(name);
        if (!text) return std::nullopt;
        json::Array chunks;
        for (const StorySpan& span : doc.paragraph_index(name, *text)->spans) {
            json::Array chunk;
            chunk.push_back(chunk_content(span, prefix, story));
            chunk.push_back(chunk_attributes(span.attributes));
            chunks.push_back(json::Value(std::move(chunk)));
        }
        json::Array entry;
        // The story itself is named "" here, and a sub-story "body:x" of "body" is named ":x".
        entry.push_back(json::Value(std::string_view(name).substr(story.size())));
        entry.push_back(json::Value(std::move(chunks)));
        entries.push_back(json::Value(std::move(entry)));
    }
    return json::Value(std::move(entries));
}

CommentField read_comment_field(const CommentFieldContext& context, std::string_view key) {
    // Without a record the field is not authored and has no value, so the parsed comment's value
    // holds.
    if (context.record == nullptr) return {};
    // With a parsed comment, the record holds only for fields the log marks as authored. A pair
    // with no key covers every field of the comment, and a pair with the key covers that field
    // alone. An absent log means nothing is authored.
    if (context.has_parsed_comment && context.snapshot != nullptr) {
        const auto& log = context.snapshot->authored_comment_fields;
        bool authored = false;
        if (log) {
            std::lock_guard lock(log->mutex);
            authored = log->pairs.contains({context.comment_id, std::nullopt}) ||
                       log->pairs.contains({context.comment_id, std::string(key)});
        }
        if (!authored) return {};
    }
    const auto it = context.record->find(key);
    // An authored key missing from the record still reports authored, so the caller does not fall
    // back to the parsed comment's value.
    if (it == context.record->end()) return {true, std::nullopt};
    return {true, it->second};
}

std::optional<ResolvedRange> resolve_comment_range(const EditingDoc& doc, StoredRange range) {
    // Each end is decoded from its bytes and then resolved. A failure at either step on either end
    // makes the whole range none.
    auto resolve = [&](const platform::crdt::Bytes& bytes) -> std::optional<std::uint32_t> {
        auto index = platform::crdt::decode_sticky(bytes);
        if (!index) return std::nullopt;
        auto resolved = platform::crdt::resolve_sticky(doc.doc(), *index);
        if (!resolved) return std::nullopt;
        return resolved->offset;
    };
    const auto start = resolve(range.start);
    if (!start) return std::nullopt;
    const auto end = resolve(range.end);
    if (!end) return std::nullopt;
    return ResolvedRange{std::move(range.story), *start, *end};
}

}  // namespace docx_edit::walk
