#pragma once
// One piece of a seeded story: a text with its run marks, or an embedded
// record (a kind and its attributes). Every piece carries the flat attribute
// map made of its marks and its length in the story, in UTF-16 code units
// (an embedded record counts 1).
//
// Also known as `InlineSeedPiece`.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "docx_edit/seed/run_marks.hpp"
#include "platform/core/boxed.hpp"

namespace docx_edit::seed {

struct RunFormattingFacts;

// One run's entry in its paragraph mark's "_originalRunBoundaries", held in
// this short form from the record seeding until the story is written: runs
// share their formatting facts, where the entry's value would copy them.
struct RunBoundary {
    struct Break {
        std::uint64_t offset = 0;
        bool page = true;  // else a column break
    };
    std::shared_ptr<const RunFormattingFacts> facts;
    std::string text;
    // What only rarer runs have, boxed so that a plain run's entry stays
    // small: page and column breaks, the marks key of items marked otherwise
    // than the formatting says (symbols, note references), the note
    // reference marks in content order (true: a footnote's), and the
    // property changes in attribute form.
    struct Rare {
        std::vector<Break> breaks;
        std::optional<std::string> marks_key;
        std::vector<bool> footnote_marks;
        std::optional<JsonValue> property_changes;
    };
    platform::Boxed<Rare> rare;
    bool marked = false;  // the run made items, so its marks key is written
};

struct EmbeddedRecord {
    std::string kind;
    AttributeMap record;
    // "_originalRunBoundaries" when kept short; the record holds no such key
    // then, and the entry is written in its place in key order.
    std::vector<RunBoundary> run_boundaries;
};

// An item's attribute map, one shared copy per formatting: the runs of a
// story repeat a few formats, and a map per item was most of the seed's
// heap. A shared map never changes; changing an item's map copies it first.
// An empty map holds nothing.
class SharedAttributes {
  public:
    SharedAttributes() = default;
    SharedAttributes(AttributeMap map);  // NOLINT: a map is its own share

    const AttributeMap& get() const { return map_ ? *map_ : empty_map(); }
    operator const AttributeMap&() const { return get(); }  // NOLINT
    const JsonValue* find(std::string_view key) const { return get().find(key); }
    std::size_t size() const { return get().size(); }
    bool empty() const { return !map_ || map_->empty(); }
    AttributeMap::const_iterator begin() const { return get().begin(); }
    AttributeMap::const_iterator end() const { return get().end(); }

    // The map to change, copied first when another holder shares it.
    AttributeMap& to_change();
    JsonValue& insert_or_assign(std::string key, JsonValue value) {
        return to_change().insert_or_assign(std::move(key), std::move(value));
    }

    // The same share, or equal maps.
    friend bool operator==(const SharedAttributes& a, const SharedAttributes& b) {
        return a.map_ == b.map_ || a.get() == b.get();
    }

  private:
    static const AttributeMap& empty_map();
    std::shared_ptr<AttributeMap> map_;
};

// A story holds several items a paragraph: the rarer parts, a record and a
// comment, are boxed so that an item stays small.
struct SeedItem {
    RunMarks marks;
    std::variant<std::string, platform::Boxed<EmbeddedRecord>> content;
    platform::Boxed<std::string> comment_id;
    SharedAttributes attributes;  // run_mark_attributes(marks)
    std::uint32_t length = 0;

    bool is_text() const { return std::holds_alternative<std::string>(content); }
    const std::string* text() const { return std::get_if<std::string>(&content); }
    const EmbeddedRecord* embed() const {
        const auto* boxed = std::get_if<platform::Boxed<EmbeddedRecord>>(&content);
        return boxed ? &**boxed : nullptr;
    }
    EmbeddedRecord* embed() {
        auto* boxed = std::get_if<platform::Boxed<EmbeddedRecord>>(&content);
        return boxed ? &**boxed : nullptr;
    }
};
using SeedItems = std::vector<SeedItem>;

// A text piece, its length counted in UTF-16 units (saturating).
SeedItem text_item(std::string text, RunMarks marks, std::optional<std::string> comment_id);
SeedItem embed_item(std::string kind, AttributeMap record, RunMarks marks,
                    std::optional<std::string> comment_id, std::uint32_t length = 1);

// The UTF-16 length of valid UTF-8 text, saturated at 2^32 - 1.
std::uint32_t utf16_units(std::string_view text);

}  // namespace docx_edit::seed
