/*
 * Builds listing entries for content controls: inline controls from a record's "content" items,
 * and block controls from a separate content story. inline_control_info reads the type and
 * plain-text value, registers the control through finish_control, then recurses into nested "sdt"
 * items with an ancestor chain that includes this control, ids like "parent|0" and depth plus one.
 * The value is stored last, once it is known whether nested controls were listed.
 * block_control_info walks its content story through walk_story_controls instead and joins that
 * story's texts with newlines. The table helpers enumerate cell story names, and
 * has_tracked_change marks items that carry insertion or deletion attributes.
 */
#include "docx_edit/control_listing/control_builders.hpp"

#include <utility>

#include <fmt/format.h>

#include "docx_edit/control_listing/control_details.hpp"
#include "docx_edit/control_listing/story_controls.hpp"
#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/source/story_names.hpp"

namespace docx_edit::content_controls {
namespace {

// Gives nullopt both when the key is absent and when its value is not a string.
std::optional<std::string_view> string_entry(const ValueMap& map, const char* key) {
    const Value* value = entry_in(map, key);
    return value ? value->as_string() : std::nullopt;
}

// The fields read alike from both kinds of record; the type is the caller's.
ContentControlInfo common_info(std::string control_id, std::string control_type,
                               const ControlFields& fields) {
    ContentControlInfo info;
    info.control_id = std::move(control_id);
    info.control_type = std::move(control_type);
    info.ooxml_id = value_as_text(fields.get("id"));
    info.tag = value_as_text(fields.get("tag"));
    info.alias = value_as_text(fields.get("alias"));
    info.lock = value_as_text(fields.get("lock"));
    const Value* placeholder = fields.get("showingPlaceholder");
    // Only a stored true counts; an absent, non-boolean or false entry gives false.
    info.showing_placeholder = placeholder && placeholder->as_bool() && *placeholder->as_bool();
    info.data_bound = holds_value(fields.get("dataBinding"));
    return info;
}

// The "sdtType" of "propertiesJson" whatever the record's kind, else the
// record's own "sdtType" text, else "richText".
std::string inline_control_type(const ControlFields& fields) {
    // Unlike control_sdt_type, the properties JSON wins here whatever the record's kind.
    if (const auto& type = fields.properties_json().sdt_type) return *type;
    if (const Value* type = fields.get("sdtType"); type && type->as_string())
        return std::string(*type->as_string());
    return "richText";
}

// The content items as plain text; a tracked item wins over everything,
// any other item but text, tab and break makes it non-text.
ControlValue content_value(const platform::crdt::Array* items) {
    std::string text;
    bool non_text = false;
    // A control with no content array reads as empty text, not as unavailable.
    if (items == nullptr) return TextControlValue{};
    for (const Value& item : *items) {
        const ValueMap* map = item.as_map();
        if (map == nullptr) continue;
        // This check comes before the kind check, so items [image, tracked text] give
        // TrackedRevisions, not NonTextContent.
        if (has_tracked_change(*map))
            return UnavailableControlValue{ValueUnavailableReason::TrackedRevisions};
        const auto kind = string_entry(*map, "kind");
        if (!kind) {
            non_text = true;
        } else if (*kind == "text") {
            // Example: [text "a", tab, text "b", break] gives "a\tb\n". A text item with no string
            // "text" adds nothing but keeps the value textual.
            if (const auto chars = string_entry(*map, "text")) text += *chars;
        } else if (*kind == "tab") {
            text += '\t';
        } else if (*kind == "break") {
            text += '\n';
        } else {
            non_text = true;
        }
    }
    // Items that are not maps were skipped and count as neither text nor non-text.
    if (non_text) return UnavailableControlValue{ValueUnavailableReason::NonTextContent};
    return TextControlValue{std::move(text)};
}

}  // namespace

std::optional<ReadRefusal> inline_control_info(ListingContext& context,
                                               InlineControlRequest request) {
    // Nested calls come back here with depth plus one, so a chain deeper than MAX_CONTROL_DEPTH is
    // refused rather than listed.
    if (request.depth > MAX_CONTROL_DEPTH) return nesting_refusal();
    static const AncestorChain NO_ANCESTORS;
    const AncestorChain& ancestors = request.ancestors ? *request.ancestors : NO_ANCESTORS;
    const ControlFields& fields = *request.fields;
    const Value* content = fields.get("content");
    const platform::crdt::Array* items = content ? content->as_array() : nullptr;
    // The value is computed now but stored only at the end, after the nested controls are listed.
    ControlValue value = content_value(items);

    ContentControlInfo info =
        common_info(request.control_id, inline_control_type(fields), fields);
    // An index is kept rather than a reference; the entry is read again by index after the nested
    // calls have appended to context.controls.
    const std::size_t index = finish_control(
        context,
        FinishRequest{std::move(info), ControlPlacement::Inline, request.story, request.category,
                      request.reported, std::move(request.origin), request.tracked, &fields,
                      &ancestors, std::move(request.identity)});
    context.controls[index].source_para_id = request.source_para_id;

    // The items stay in the editing document, which the listing leaves as
    // it is.
    static const platform::crdt::Array NO_ITEMS;
    AncestorChain chain;
    std::uint64_t ordinal = 0;
    for (const Value& item : items ? *items : NO_ITEMS) {
        // The visit count is checked for each item, so a refusal ends the listing partway through
        // this control's items.
        if (auto refusal = count_visit(context)) return refusal;
        const ValueMap* map = item.as_map();
        const auto kind = map ? string_entry(*map, "kind") : std::nullopt;
        if (!kind || *kind != "sdt") continue;
        // Deleted items are skipped and take no ordinal, so nested ids number only the remaining
        // controls.
        if (const Value* attrs = entry_in(*map, "attrs");
            attrs && attrs->as_map() && holds_value(entry_in(*attrs->as_map(), "del")))
            continue;
        // The chain below this control, made for its first nested control:
        // most controls hold none.
        if (chain.empty()) {
            // The entry's info is read here because the local info was moved into finish_control.
            const ContentControlInfo& self = context.controls[index].info;
            chain = ancestors;
            chain.push_back(ControlAncestor{self.control_id, self.lock});
        }
        const Value* payload = entry_in(*map, "payload");
        const ControlFields nested_fields(payload ? payload->as_map() : nullptr);
        InlineControlRequest nested;
        nested.story = request.story;
        nested.origin = NestedInlineOrigin{};
        nested.fields = &nested_fields;
        // Tracked status is inherited, so every descendant of a tracked control is tracked.
        nested.tracked = request.tracked || has_tracked_change(*map);
        // Example: the second listed nested control of "c1" gets "c1|1", and its own first nested
        // control gets "c1|1|0".
        nested.control_id = fmt::format("{}|{}", request.control_id, ordinal);
        nested.category = request.category;
        nested.reported = request.reported;
        nested.ancestors = &chain;
        nested.depth = request.depth + 1;
        nested.source_para_id = request.source_para_id;
        if (auto refusal = inline_control_info(context, std::move(nested))) return refusal;
        ++ordinal;
    }
    // ordinal > 0 tells set_control_value whether this control holds nested controls.
    set_control_value(context, index, std::move(value), ordinal > 0);
    return std::nullopt;
}

std::optional<ReadRefusal> block_control_info(ListingContext& context,
                                              const BlockControlRequest& request) {
    const ControlFields& fields = *request.record;
    const Value* story_value = fields.get("story");
    const auto content_story = story_value ? story_value->as_string() : std::nullopt;
    // A block record without a string "story" is skipped without a refusal. The story name also
    // serves as the control id.
    if (!content_story) return std::nullopt;
    static const AncestorChain NO_ANCESTORS;
    const AncestorChain& ancestors = request.ancestors ? *request.ancestors : NO_ANCESTORS;
    // Unlike inline controls, the block type ignores propertiesJson.
    const std::string type = value_as_text(fields.get("sdtType")).value_or("richText");
    ContentControlInfo info = common_info(std::string(*content_story), type, fields);
    // The chain is built before info is moved into finish_control. It carries this control down to
    // the controls of its content story.
    AncestorChain chain = ancestors;
    chain.push_back(ControlAncestor{info.control_id, info.lock});
    const std::size_t index = finish_control(
        context,
        FinishRequest{std::move(info), ControlPlacement::Block, request.story, request.category,
                      request.reported, BlockOrigin{request.offset, std::string(*content_story)},
                      request.tracked, &fields, &ancestors, request.identity});

    // Passing depth plus one and the chain lists the content story's controls as nested under this
    // one. The summary reports texts, tracked changes, other content and held controls.
    auto summary =
        walk_story_controls(context, StoryWalkRequest{std::string(*content_story), request.category,
                                                      request.reported, &chain, request.depth + 1,
                                                      true});
    // A refusal from the walk is returned before set_control_value is called.
    if (!summary) return std::move(summary).error();
    ListedControl& record = context.controls[index];
    if (summary->first_source_para_id) record.source_para_id = *summary->first_source_para_id;
    ControlValue value;
    if (summary->tracked) {
        value = UnavailableControlValue{ValueUnavailableReason::TrackedRevisions};
    } else if (summary->has_other_content) {
        value = UnavailableControlValue{ValueUnavailableReason::NonTextContent};
    } else {
        // Example: texts ["a", "b"] join to "a\nb", and an empty list gives "".
        std::string text;
        for (std::size_t i = 0; i < summary->texts.size(); ++i) {
            if (i > 0) text += '\n';
            text += summary->texts[i];
        }
        value = TextControlValue{std::move(text)};
    }
    set_control_value(context, index, std::move(value), summary->holds_control);
    return std::nullopt;
}

// Collects every cell story in row order, because the visitor never stops the walk.
std::vector<std::string> table_cell_stories(const platform::crdt::MapRef& table) {
    std::vector<std::string> out;
    visit_table_cell_stories(table, [&](const std::string& story) {
        out.push_back(story);
        return true;
    });
    return out;
}

// Returns false only when visit asks to stop. Missing rows, non-map rows and cells without a
// string "story" are skipped.
bool visit_table_cell_stories(const platform::crdt::MapRef& table,
                              const std::function<bool(const std::string&)>& visit) {
    const Value* rows = table.get_value("rows");
    if (rows == nullptr || rows->as_array() == nullptr) return true;
    for (const Value& row : *rows->as_array()) {
        const ValueMap* row_map = row.as_map();
        const Value* cells = row_map ? entry_in(*row_map, "cells") : nullptr;
        if (cells == nullptr || cells->as_array() == nullptr) continue;
        for (const Value& cell : *cells->as_array()) {
            const ValueMap* cell_map = cell.as_map();
            if (const auto story = cell_map ? string_entry(*cell_map, "story") : std::nullopt)
                if (!visit(std::string(*story))) return false;
        }
    }
    return true;
}

// Gives nullopt when source_key_suffix finds no suffix in the story name.
std::optional<std::string> cell_table_key(std::string_view story) {
    const auto key = source::source_key_suffix(story);
    if (!key) return std::nullopt;
    return std::string(*key);
}

// Only an "ins" or "del" attribute for which holds_value is true counts, so an attrs map without
// either marks no change.
bool has_tracked_change(const ValueMap& item) {
    const Value* attrs = entry_in(item, "attrs");
    const ValueMap* map = attrs ? attrs->as_map() : nullptr;
    return map != nullptr &&
           (holds_value(entry_in(*map, "ins")) || holds_value(entry_in(*map, "del")));
}

}  // namespace docx_edit::content_controls
