#pragma once
// A paragraph's inline content seeded from the model's records: runs,
// drawings included (a shape's or chart's text written by its codec), links
// (of structured children too), tracked changes of runs and links, fields
// (those showing links and fields apart too), equations, bookmarks and
// inline controls straight from them. An element holding what these do not
// (a tracked change of fields or controls, a field or control whose text
// does not read back) is written as JSON on its own and seeded by the JSON
// walk's function for it (inline_content.hpp), which gives the same items.
// Runs read with equal formatting share one formatting record, so each
// record is written through its table, turned into marks, an attribute map
// and a marks key once per paragraph style, and every run holding it reuses
// them.

#include <cstddef>
#include <expected>
#include <memory>
#include <span>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "docx_edit/seed/content_tests.hpp"
#include "docx_edit/seed/inline_content.hpp"
#include "docx_edit/seed/record_fields.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "platform/crdt/value.hpp"

namespace docx_edit::seed {

// What one run formatting record gives under one base formatting.
struct RunFormattingFacts {
    std::optional<JsonValue> formatting;  // the record's JSON form
    SharedAttributes attributes;          // run_mark_attributes of its marks
    std::string marks_key;
    // The formatting's value in a written run boundary, made at the first
    // boundary written.
    mutable std::optional<platform::crdt::Value> boundary_formatting;
    // Its marks key in the same, shared by every boundary that writes it.
    mutable std::optional<platform::crdt::Value> boundary_marks_key;
};

// The JSON form of short run boundaries, as the record seeding wrote them
// into "_originalRunBoundaries" before: in attribute form.
JsonValue run_boundaries_json(std::span<const RunBoundary> boundaries);
// Their value in the editing document; fails only on a number it cannot hold.
std::expected<platform::crdt::Value, std::string> run_boundaries_value(
    std::span<RunBoundary> boundaries);
// The record with its short boundaries in their place, as it is written.
AttributeMap record_with_run_boundaries(const EmbeddedRecord& embed);

inline constexpr std::string_view RUN_BOUNDARIES_KEY = "_originalRunBoundaries";

class RunFormattingCache {
  public:
    // The font names of every formatting written go into `fonts`.
    explicit RunFormattingCache(std::set<std::string>& fonts) : fonts_(&fonts) {}

    // The facts of the formatting (null: the run has none) over the base;
    // the records and the base must outlive the cache.
    const std::shared_ptr<RunFormattingFacts>& facts(const docx_parse::TextFormatting* formatting,
                                                     const JsonValue* base,
                                                     const StylesById& styles);
    // Where the font names of every formatting written go.
    std::set<std::string>& fonts() { return *fonts_; }

  private:
    static constexpr std::size_t MOST_KEPT = 1024;
    struct KeyHash {
        std::size_t operator()(const std::pair<const void*, const void*>& key) const {
            return std::hash<const void*>()(key.first) * 31 + std::hash<const void*>()(key.second);
        }
    };
    std::unordered_map<std::pair<const void*, const void*>, std::shared_ptr<RunFormattingFacts>,
                       KeyHash>
        facts_;
    std::set<std::string>* fonts_;
};

// The flags of a paragraph's content, as content_flags gives them, the JSON
// forms of the elements seeded from them, and the property changes of the
// runs seeded from their records that hold some (a list in attribute form
// per run), and the facts of the fields, shapes and charts seeded from their
// records, each in content order.
void record_content_flags(const docx_parse::Paragraph& paragraph, ContentFlags& flags,
                          std::vector<JsonValue>& element_values,
                          std::vector<JsonValue>& run_changes, std::vector<KeptField>& fields);

// seed_inline_content for a paragraph's record: `flags`, `element_values`,
// `run_changes` and `fields` are what record_content_flags gave.
InlineSeedResult seed_record_inline_content(const docx_parse::Paragraph& paragraph,
                                            const ContentFlags& flags,
                                            std::span<const JsonValue> element_values,
                                            std::span<const JsonValue> run_changes,
                                            std::span<const KeptField> fields,
                                            const StyleContext& styles, RunFormattingCache& cache);

}  // namespace docx_edit::seed
