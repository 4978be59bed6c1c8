/*
 * Completes and appends each listed control to the shared ListingContext. finish_control fills the
 * anchor, multi-line flag, effective lock and parent, and outside binding use also the package
 * facts. add_listed_control then appends the record and indexes its id hash and any authored
 * legacy value. ControlFields copies a control's record once, up to MAX_ENTRIES entries, for later
 * lookups. Controls that the package holds but no story holds are listed from the source snapshot,
 * each with its own ancestor chain. The file also keeps the chunk visit budget and an
 * open-addressed set of visited story nodes, which size_visited must size before visit_story or
 * was_visited is called.
 */
#include "docx_edit/control_listing/control_details.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "docx_edit/content_controls/control_state.hpp"
#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/source/source_snapshot.hpp"
#include "docx_parse/content/sdt_placeholder.hpp"
#include "docx_parse/content/sdt_properties_reader.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "platform/core/budget.hpp"
#include "platform/json/text_reader.hpp"

namespace docx_edit::content_controls {
namespace {

// Closes the element that fragment_wrapper_start_tag opens, so a bare properties fragment parses
// as one document whose root children are the fragment's elements.
constexpr std::string_view FRAGMENT_WRAPPER_END = "</s11:root>";

// Markup that does not read, or whose first element is not the
// properties, answers false without a word: the flag is a courtesy.
bool multi_line_from_markup(const Value* value) {
    // No value, or a value that is not a string, reads as not multi-line.
    const auto markup = value ? value->as_string() : std::nullopt;
    if (!markup) return false;
    std::string wrapped(docx_parse::fragment_wrapper_start_tag());
    wrapped.append(*markup).append(FRAGMENT_WRAPPER_END);
    const docx_parse::ParseLimits limits = docx_parse::ParseLimits::defaults();
    // Parsing is bounded by the default limits; a read that gives no tree or no root answers
    // false.
    docx_parse::ParseBudget budget(limits);
    auto tree = docx_parse::read_limited_xml(wrapped, "sdt-properties.xml", budget);
    if (!tree || tree->root() == nullptr) return false;
    // Only the first element child counts: non-element nodes before it are skipped, and a first
    // element that is not sdtPr ends the search with false.
    for (const auto& node : tree->root()->children()) {
        if (!node.is_element()) continue;
        const auto* properties = node.element();
        if (properties->local_name() != "sdtPr") return false;
        // The properties reader gets null for both extra arguments and only its multiLine result
        // is used; an absent flag counts as false.
        return docx_parse::read_sdt_properties(properties, nullptr, nullptr)
            .multiLine.value_or(false);
    }
    return false;
}

// The occurrence the control was bound to, when the whole-document build
// bound it; else the facts of every occurrence of its part and properties.
std::optional<ControlContentFacts> source_details(ListingContext& context,
                                                  const std::optional<std::string>& identity,
                                                  const std::string& story,
                                                  const ControlFields& fields) {
    // A bound occurrence wins when the control has an identity and the bindings are non-empty; the
    // lookup also takes context.bindings_cursor, shared across calls.
    const SourceSnapshot& snapshot = *context.snapshot;
    if (identity && context.bindings && !context.bindings->empty()) {
        if (const auto* bound = context.bindings->find(*identity, context.bindings_cursor))
            return bound->details;
    }
    // The fallback keys the snapshot's summaries by the story's part and the control's properties
    // markup; a story with no part gives nothing.
    if (!snapshot.control_summaries) return std::nullopt;
    const auto part = snapshot.part_for_story(story);
    if (!part) return std::nullopt;
    std::string markup;
    // The markup is replaced by what strip_showing_placeholder returns when that is a text;
    // otherwise the stored markup is used as the key as it stands.
    if (const Value* raw = fields.get("rawPropertiesXml"); raw && raw->as_string()) {
        markup = *raw->as_string();
        if (auto stripped = docx_parse::strip_showing_placeholder(markup); stripped && *stripped)
            markup = std::move(**stripped);
    }
    const auto found = snapshot.control_summaries->find(ControlKey{*part, markup});
    if (found == snapshot.control_summaries->end()) return std::nullopt;
    return found->second;
}

// The nearest enclosing control is the last entry of the chain; an empty chain means a top-level
// control.
std::optional<std::string> parent_id(const AncestorChain& ancestors) {
    return ancestors.empty() ? std::nullopt : std::optional(ancestors.back().control_id);
}

}  // namespace

// Each recognised value sets known. contentLocked and sdtLocked each set one of the two lock
// flags, sdtContentLocked sets both, and no lock or unlocked locks nothing.
EffectiveLock lock_flags(const std::optional<std::string>& lock) {
    if (!lock || *lock == "unlocked") return {false, false, true};
    if (*lock == "sdtLocked") return {false, true, true};
    if (*lock == "contentLocked") return {true, false, true};
    if (*lock == "sdtContentLocked") return {true, true, true};
    return {false, false, false};
}

EffectiveLock effective_lock(const std::optional<std::string>& lock,
                             const AncestorChain& ancestors) {
    EffectiveLock result = lock_flags(lock);
    for (const ControlAncestor& ancestor : ancestors) {
        const EffectiveLock outer = lock_flags(ancestor.lock);
        // Locks only grow down the chain. An own sdtLocked under an ancestor's contentLocked ends
        // with both flags set, while an ancestor's sdtLocked adds nothing, since only
        // outer.content is read.
        result.content = result.content || outer.content;
        result.control = result.control || outer.content;
        // A single unknown lock anywhere in the chain makes the whole result unknown.
        result.known = result.known && outer.known;
    }
    return result;
}

// Copies entry views into the fixed entries_ array. Once MAX_ENTRIES is reached, read_whole_ turns
// false and get asks the record itself for each key.
ControlFields::ControlFields(platform::crdt::MapRef record) : source_(record) {
    read_whole_ = true;
    record.visit_entries([&](const platform::crdt::MapRef::EntryView& entry) {
        if (entry_count_ == MAX_ENTRIES) {
            read_whole_ = false;
            return;
        }
        // A nested map entry keeps only its node, turned back into a MapRef when get asks for it.
        entries_[entry_count_++] =
            Entry{entry.key, entry.value, entry.map ? entry.map->node() : nullptr};
    });
}

// A ControlFields built over a ValueMap pointer answers from that map, and a null pointer answers
// nothing.
const Value* ControlFields::get(std::string_view key) const {
    if (const auto* payload = std::get_if<const ValueMap*>(&source_))
        return *payload ? entry_in(**payload, key) : nullptr;
    // Nested maps are turned into plain values on each request and kept in nested_, so the
    // returned pointer lives as long as this ControlFields; each repeated get of the same key adds
    // another copy.
    const auto nested_values = [&](platform::crdt::MapRef nested) {
        nested_.emplace_front(record_values(nested));
        return &nested_.front();
    };
    // With the whole record copied, the first entry whose key matches decides: its plain value,
    // else its nested map, else nothing.
    if (read_whole_) {
        for (std::size_t i = 0; i < entry_count_; ++i) {
            const Entry& entry = entries_[i];
            if (entry.key != key) continue;
            if (entry.value) return entry.value;
            return entry.map ? nested_values(platform::crdt::MapRef(entry.map)) : nullptr;
        }
        return nullptr;
    }
    // A record too large to copy is read directly: a plain value first, then a nested map; any
    // other kind of entry gives nothing.
    const auto& record = std::get<platform::crdt::MapRef>(source_);
    if (const Value* plain = record.get_value(key)) return plain;
    const auto out = record.get(key);
    const auto* nested = out ? std::get_if<platform::crdt::MapRef>(&*out) : nullptr;
    return nested ? nested_values(*nested) : nullptr;
}

// The result is parsed once and cached, even when the text is missing or not a JSON object, so
// later calls return the same empty result without parsing again.
const ControlFields::PropertiesJson& ControlFields::properties_json() const {
    if (properties_json_) return *properties_json_;
    properties_json_.emplace();
    const Value* value = get("propertiesJson");
    const auto text = value ? value->as_string() : std::nullopt;
    if (!text) return *properties_json_;
    auto parsed = platform::json::parse_value(*text);
    if (!parsed || !parsed->is_object()) return *properties_json_;
    const auto& object = parsed->as_object();
    // multiLine is kept at any text size, while sdtType is kept only when the whole text is at
    // most MAX_PROPERTIES_JSON_BYTES.
    if (const auto* flag = object.find("multiLine"); flag && flag->is_bool())
        properties_json_->multi_line = flag->as_bool();
    if (const auto* type = object.find("sdtType");
        type && type->is_string() && text->size() <= MAX_PROPERTIES_JSON_BYTES)
        properties_json_->sdt_type = std::string(type->as_string());
    return *properties_json_;
}

std::optional<bool> multi_line_flag(const std::string& control_type, const ControlFields& fields) {
    if (control_type != "plainText") return std::nullopt;
    // A multiLine attribute that is not a bool falls through to the next source instead of
    // answering.
    if (const Value* flag = fields.get("multiLine"); flag && flag->as_bool())
        return *flag->as_bool();
    if (auto flag = fields.properties_json().multi_line) return flag;
    // The markup is parsed only when neither earlier source answers.
    return multi_line_from_markup(fields.get("rawPropertiesXml"));
}

std::optional<bool> multi_line_flag(const std::string& control_type, const ValueMap& attributes) {
    // Wraps the attributes in a ControlFields that reads the map in place, so both overloads check
    // the sources in one order.
    return multi_line_flag(control_type, ControlFields(&attributes));
}

std::size_t finish_control(ListingContext& context, FinishRequest request) {
    // A request without ancestors is treated as a top-level control through this shared empty
    // chain.
    static const AncestorChain NO_ANCESTORS;
    const AncestorChain& ancestors = request.ancestors ? *request.ancestors : NO_ANCESTORS;
    ContentControlInfo& info = request.info;
    // The anchor is built from request.story before the story is moved into the record below.
    info.anchor = Anchor{ControlAnchor{request.story, info.control_id}};
    const ControlFields& fields = *request.fields;
    info.multi_line = multi_line_flag(info.control_type, fields);
    info.effective_lock = effective_lock(info.lock, ancestors);
    info.parent_control_id = parent_id(ancestors);
    // Every control starts as non-text-content until the builder replaces the value through
    // set_control_value.
    info.value = UnavailableControlValue{ValueUnavailableReason::NonTextContent};
    info.placement = request.placement;

    ListedControl record;
    // Binding use keeps the raw properties markup instead of source facts. Source facts need a
    // snapshot and an origin that is not source-only.
    if (context.use == ListingUse::Binding) {
        if (const Value* raw = fields.get("rawPropertiesXml"); raw && raw->as_string())
            record.raw_properties_xml = *raw->as_string();
    } else if (context.snapshot && !std::holds_alternative<SourceOnlyOrigin>(request.origin)) {
        // source_details reads request.identity, so this call must come before the identity is
        // moved into the record.
        record.source_details = source_details(context, request.identity, request.story, fields);
    }
    record.identity = std::move(request.identity);
    record.info = std::move(info);
    record.story = std::move(request.story);
    record.origin = std::move(request.origin);
    // add_listed_control reads authored_value to queue the legacy-value warning.
    record.authored_value = holds_value(fields.get("value"));
    record.reported = request.reported;
    record.tracked = request.tracked;
    record.category = request.category;
    return add_listed_control(context, std::move(record));
}

// The index is the list size before the push, so it names the new record. The id hash paired with
// it lets add_shared_id_warnings find repeated ids without comparing every pair.
std::size_t add_listed_control(ListingContext& context, ListedControl control) {
    const std::size_t index = context.controls.size();
    context.control_id_hashes.emplace_back(platform::StringHash{}(control.info.control_id), index);
    // Only rich and plain text controls with an authored value are queued for the legacy-value
    // warning.
    if (control.authored_value &&
        (control.info.control_type == "richText" || control.info.control_type == "plainText"))
        context.legacy_values.push_back(index);
    context.controls.push_back(std::move(control));
    return index;
}

void set_control_value(ListingContext& context, std::size_t index, ControlValue value,
                       bool holds_control) {
    // at() throws on an index that add_listed_control never returned.
    ListedControl& record = context.controls.at(index);
    record.holds_control = holds_control;
    // Only a text value is replaced. Tracked revisions, from the record or its source facts, take
    // precedence over non-text source content; other values are stored as given.
    if (std::holds_alternative<TextControlValue>(value)) {
        const auto& details = record.source_details;
        if (record.tracked || (details && details->tracked))
            value = UnavailableControlValue{ValueUnavailableReason::TrackedRevisions};
        else if (details && details->non_text)
            value = UnavailableControlValue{ValueUnavailableReason::NonTextContent};
    }
    record.info.value = std::move(value);
}

void list_source_controls_at(ListingContext& context, const std::string& story,
                             std::optional<std::uint64_t> ordinal,
                             std::optional<StoryCategory> category, bool reported,
                             const AncestorChain& ancestors) {
    if (!context.snapshot) return;
    // Places are keyed by story and raw ordinal in Listing::run before any walk; a place with no
    // package controls lists nothing.
    const auto found = context.source_controls.find(SourceControlPlace{story, ordinal});
    if (found == context.source_controls.end()) return;
    list_source_records(context, found->second, category, reported, ancestors);
}

void list_source_records(ListingContext& context, const std::vector<std::size_t>& indices,
                         std::optional<StoryCategory> category, bool reported,
                         const AncestorChain& ancestors) {
    // Without a package snapshot there are no source records to list.
    if (!context.snapshot) return;
    // The chain below each listed control that encloses others, for the
    // records after it that name it as their parent.
    std::unordered_map<std::size_t, AncestorChain> chains;
    for (std::size_t index : indices) {
        const SourceControlRecord& source = context.snapshot->source_controls.at(index);
        const docx_parse::SdtProperties& properties = source.properties;
        const AncestorChain* chain = &ancestors;
        if (source.parent)
            if (const auto parent = chains.find(*source.parent); parent != chains.end())
                chain = &parent->second;
        ContentControlInfo info;
        // A control anchor gives its id directly. A part anchor gives the part name and path
        // joined, as part#a/b for path a, b.
        if (const auto* control = std::get_if<ControlAnchor>(&source.anchor.kind)) {
            info.control_id = control->control_id;
        } else if (const auto* part = std::get_if<SourcePartAnchor>(&source.anchor.kind)) {
            info.control_id = fmt::format("{}#{}", part->part, fmt::join(part->path, "/"));
        }
        if (properties.id) {
            // The OOXML id goes through Value so that value_as_text renders it as text.
            const Value id(*properties.id);
            info.ooxml_id = value_as_text(&id);
        }
        info.control_type = properties.sdtType;
        info.tag = properties.tag;
        info.alias = properties.alias;
        info.lock = properties.lock;
        info.showing_placeholder = properties.showingPlaceholder.value_or(false);
        info.data_bound = static_cast<bool>(properties.dataBinding);
        info.placement = source.block ? ControlPlacement::Block : ControlPlacement::Inline;
        info.anchor = source.anchor;
        // Only plain text controls carry a multi-line flag, false when the properties leave it
        // out.
        if (info.control_type == "plainText")
            info.multi_line = properties.multiLine.value_or(false);
        info.parent_control_id = parent_id(*chain);
        info.effective_lock = effective_lock(info.lock, *chain);
        // Every source-only control is listed with its value unavailable as unsupported-story.
        info.value = UnavailableControlValue{ValueUnavailableReason::UnsupportedStory};

        // Only a record that another record names as parent gets a chain below it; holds_control
        // is set from the same test.
        const bool encloses = context.enclosing_source_controls.contains(index);
        if (encloses) {
            AncestorChain below = *chain;
            below.push_back(ControlAncestor{info.control_id, info.lock});
            chains.insert_or_assign(index, std::move(below));
        }
        ListedControl record;
        record.info = std::move(info);
        record.story = source.story;
        record.origin = SourceOnlyOrigin{};
        record.reported = reported;
        record.holds_control = encloses;
        record.category = category;
        add_listed_control(context, std::move(record));
    }
}

ReadRefusal nesting_refusal() {
    return ReadRefusal{
        RefusalCode::LimitExceeded, std::nullopt,
        fmt::format("content is nested more than {} levels deep", MAX_CONTROL_DEPTH)};
}

namespace {

ReadRefusal visit_budget_refusal(std::uint64_t limit) {
    return ReadRefusal{
        RefusalCode::LimitExceeded, std::nullopt,
        fmt::format("a content-control read visits at most {} stream chunks", limit)};
}

// One budget covers all chunk visits of a listing, counted into context.chunks_visited.
constexpr platform::Budget<ReadRefusal> VISIT_BUDGET{MAX_VISITED_CHUNKS, visit_budget_refusal};

}  // namespace

// Adds visits to the running count; a refusal from the budget is handed back so the caller can
// stop the read.
std::optional<ReadRefusal> count_visit(ListingContext& context, std::uint64_t visits) {
    auto counted = VISIT_BUDGET.count(context.chunks_visited, visits);
    if (!counted) return std::move(counted.error());
    return std::nullopt;
}

namespace {

// The slot of `visited` holding the node, or the free one it would take.
std::size_t visited_slot(const std::vector<const void*>& slots, const void* node) {
    // The mask needs a power-of-two table, which size_visited provides. Probing moves one slot on,
    // wrapping, until it meets the node or a null slot.
    const std::size_t mask = slots.size() - 1;
    const auto bits = reinterpret_cast<std::uintptr_t>(node);
    std::size_t i = static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ULL >> 32) & mask;
    while (slots[i] != nullptr && slots[i] != node) i = (i + 1) & mask;
    return i;
}

}  // namespace

void size_visited(ListingContext& context, std::size_t stories) {
    // Twice the story count plus two, rounded up to a power of two, keeps the table at most half
    // full so probing finds a free slot; for 3 stories, bit_ceil(8) gives 8 slots.
    context.visited.assign(std::bit_ceil(2 * stories + 2), nullptr);
}

std::optional<platform::crdt::TextRef> visit_story(ListingContext& context,
                                                   std::string_view story) {
    // A missing story and one already visited both give nothing, so each story is walked at most
    // once per listing.
    auto text = context.document.story_text(story);
    if (!text) return std::nullopt;
    const std::size_t at = visited_slot(context.visited, text->node());
    if (context.visited[at] != nullptr) return std::nullopt;
    context.visited[at] = text->node();
    // stories_found lets walk_unclassified skip its scan when every story was reached.
    ++context.stories_found;
    return *text;
}

bool was_visited(const ListingContext& context, const platform::crdt::TextRef& text) {
    // The probe stops at the node's own slot or a free one, so a non-null slot means the node was
    // recorded.
    return context.visited[visited_slot(context.visited, text.node())] != nullptr;
}

std::optional<std::string> record_identity(const platform::crdt::MapRef& record) {
    // The identity is the owner's client and clock joined by a colon; a record without an owner
    // has none.
    const auto owner = record.owner_id();
    if (!owner) return std::nullopt;
    return fmt::format("{}:{}", owner->client, owner->clock);
}

}  // namespace docx_edit::content_controls
