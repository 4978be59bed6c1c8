#pragma once
// The records one content-control listing shares with its story walks and
// builders: the listed controls, the chain of enclosing controls, what a
// story walk tells about its story, and the listing's own state.

#include <array>
#include <cstdint>
#include <forward_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/errors/read_refusal.hpp"
#include "docx_edit/source/source_controls.hpp"
#include "docx_edit/structured/content_control_records.hpp"
#include "platform/core/string_hash.hpp"
#include "platform/crdt/value.hpp"

namespace docx_edit {
struct SourceSnapshot;
}

namespace docx_edit::content_controls {

// The value names every step of the listing reads the model with.
using platform::crdt::entry_in;
using platform::crdt::holds_value;
using platform::crdt::Value;
using platform::crdt::ValueMap;

inline constexpr std::uint64_t MAX_VISITED_CHUNKS = 16000000;
inline constexpr std::uint32_t MAX_CONTROL_DEPTH = 32;

// One enclosing control, as handed down to the controls nested in it.
struct ControlAncestor {
    std::string control_id;
    std::optional<std::string> lock;
};
using AncestorChain = std::vector<ControlAncestor>;

struct InlineOrigin {
    std::uint32_t offset = 0;  // in the story text
    std::string para_id;
};
struct NestedInlineOrigin {};
struct BlockOrigin {
    std::uint32_t offset = 0;
    std::string content_story;
};
struct SourceOnlyOrigin {};
using ControlOrigin = std::variant<InlineOrigin, NestedInlineOrigin, BlockOrigin, SourceOnlyOrigin>;

// A control record's fields as the builders read them: in place, from the
// editing document's record or from a nested control's payload. Copying
// each record whole cost the listing of many controls more than the rest of
// the control, and more per control the longer the document. A record is
// read in one pass over its entries, which a dozen lookups then find in
// this table instead of each searching the record again.
class ControlFields {
  public:
    explicit ControlFields(platform::crdt::MapRef record);
    // None reads as a record without fields.
    explicit ControlFields(const ValueMap* payload) : source_(payload) {}

    // The field's value, a nested map read as its values; none when absent.
    const Value* get(std::string_view key) const;

    // What the "propertiesJson" text tells, parsed once for both readers.
    struct PropertiesJson {
        std::optional<std::string> sdt_type;  // none past MAX_PROPERTIES_JSON_BYTES
        std::optional<bool> multi_line;
    };
    const PropertiesJson& properties_json() const;

  private:
    // A record's entry as the one pass read it: a plain value, or a map.
    struct Entry {
        std::string_view key;
        const Value* value = nullptr;
        platform::crdt::MapNode* map = nullptr;
    };
    // Records hold a dozen fields or so; one holding more is searched in
    // place.
    static constexpr std::size_t MAX_ENTRIES = 24;

    std::variant<platform::crdt::MapRef, const ValueMap*> source_;
    std::array<Entry, MAX_ENTRIES> entries_;
    std::size_t entry_count_ = 0;
    bool read_whole_ = false;  // the record's entries are all in `entries_`
    mutable std::forward_list<Value> nested_;  // nested maps read as values
    mutable std::optional<PropertiesJson> properties_json_;
};

// One control found by the listing, with the listing's decisions.
struct ListedControl {
    std::optional<std::string> identity;  // none: nested inline and source-only controls
    ContentControlInfo info;
    std::string story;
    std::optional<ControlContentFacts> source_details;
    std::optional<std::string> source_para_id;
    ControlOrigin origin;
    // The record's "rawPropertiesXml" text, kept by a listing for binding.
    std::optional<std::string> raw_properties_xml;
    bool authored_value = false;  // the record's "value" is neither null nor undefined
    bool reported = false;
    bool holds_control = false;
    bool tracked = false;
    bool suppressed = false;
    std::optional<StoryCategory> category;  // none: an unclassified story
};

// What one story walk tells about its story.
struct StoryWalkSummary {
    std::vector<std::string> texts;  // one per paragraph mark
    // Unset: the story has no mark; inner none: its first mark has no sourceParaId.
    std::optional<std::optional<std::string>> first_source_para_id;
    bool has_other_content = false;
    bool tracked = false;
    bool holds_control = false;
};

// Where the package scan found a control no story holds: the story the
// record carries and the raw item of that story it lies in, if any.
using SourceControlPlace = std::pair<std::string, std::optional<std::uint64_t>>;

// What a listing is for: a read, or the binding of controls to their
// source occurrences, which reads each control's properties markup and
// none of its source facts.
enum class ListingUse : std::uint8_t { Read, Binding };

struct ListingContext {
    EditingDoc& document;
    ListingUse use = ListingUse::Read;
    std::shared_ptr<const SourceSnapshot> snapshot;  // none: not opened from DOCX bytes
    std::vector<ListedControl> controls;
    // Beside each listed control as it is added, what the listing's last
    // steps look for among them all: each control id's hash with the
    // control's place, and the places of text controls with an authored
    // value. A pass over thousands of controls after the walk missed the
    // cache on every one.
    std::vector<std::pair<std::size_t, std::size_t>> control_id_hashes;
    std::vector<std::size_t> legacy_values;
    // The texts of the stories visited, as an open-addressed set of their
    // nodes sized once for every story of the document: visiting the
    // thousands of cell stories of a long document allocates nothing and
    // looks each up once, by name in the document.
    std::vector<const void*> visited;
    std::size_t stories_found = 0;  // the visited stories the document holds
    std::uint64_t chunks_visited = 0;
    // The snapshot's control records by place, in record order.
    std::map<SourceControlPlace, std::vector<std::size_t>> source_controls;
    // The stories whose source blocks include a raw item, named as the
    // snapshot names them: the listing of a long document looks up each of
    // its thousands of cell stories, which seldom hold one.
    std::unordered_set<std::string_view> stories_with_raw_blocks;
    // Indices of the snapshot's control records that enclose another one.
    std::unordered_set<std::size_t> enclosing_source_controls;
    // The snapshot's bindings of control records to source occurrences.
    std::shared_ptr<const ControlBindings> bindings;
    std::size_t bindings_cursor = 0;  // the listing's place in their order
};

// Adds a listed control, with its facts above; returns its place.
std::size_t add_listed_control(ListingContext& context, ListedControl control);

// Room in `visited` for every story of the document.
void size_visited(ListingContext& context, std::size_t stories);
// Marks a story of the document visited and gives its text: none when it
// was visited already, or when the document holds no story text of that
// name.
std::optional<platform::crdt::TextRef> visit_story(ListingContext& context, std::string_view story);
// Whether the story of that text was visited.
bool was_visited(const ListingContext& context, const platform::crdt::TextRef& text);

// A control record's identity in the editing document: the embedded item
// that holds it, written "{client}:{clock}"; none for a map no item holds.
std::optional<std::string> record_identity(const platform::crdt::MapRef& record);

// The refusals every walk and builder of a listing shares.
ReadRefusal nesting_refusal();
// Counts `visits` more; the refusal once the read passes its budget.
std::optional<ReadRefusal> count_visit(ListingContext& context, std::uint64_t visits = 1);

}  // namespace docx_edit::content_controls
