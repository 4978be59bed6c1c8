#pragma once
// A run seeded from its record: its items, the formatting facts runs of
// equal formatting share, its short boundary (the text and formatting the
// saved document compares runs against) and the drawing texts and marks its
// content gives.

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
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

// The shapes' and charts' texts of one run, taken in content order.
struct DrawingTexts {
    std::span<const KeptField> texts;
    std::size_t next = 0;

    std::string take() { return next < texts.size() ? texts[next++].text : std::string(); }
};

// Where a run's items come from: the attributes its formatting gives, and
// the marks themselves, made only for the items marked otherwise (symbols,
// note references), which few runs hold.
class RunMarking {
  public:
    RunMarking(const SharedAttributes& attributes, const RunMarks& marks)
        : attributes_(attributes), marks_(&marks) {}
    RunMarking(const RunFormattingFacts& facts, const JsonValue* base, const StylesById& styles)
        : attributes_(facts.attributes), facts_(&facts), base_(base), styles_(&styles) {}

    const SharedAttributes& attributes() const { return attributes_; }
    const RunMarks& marks() const;

  private:
    const SharedAttributes& attributes_;
    mutable const RunMarks* marks_ = nullptr;
    mutable std::optional<RunMarks> made_;
    const RunFormattingFacts* facts_ = nullptr;
    const JsonValue* base_ = nullptr;
    const StylesById* styles_ = nullptr;
};

struct RecordRun {
    SeedItems items;
    std::vector<std::size_t> ends;  // items up to and including each content
};

// The items of a run's record, its drawings' texts taken in order.
RecordRun seed_record_run(const docx_parse::Run& run, const RunMarking& marking,
                          DrawingTexts& drawings);

// The same for a run whose drawings' texts are not needed: only its items'
// places are asked for.
RecordRun seed_record_run(const docx_parse::Run& run, const RunMarking& marking);

// The run's boundary, as run_boundary writes it for the JSON form, kept short.
std::optional<RunBoundary> record_run_boundary(const docx_parse::Run& run, const RecordRun& seeded,
                                               const std::shared_ptr<RunFormattingFacts>& facts,
                                               const JsonValue* changes);

// A run boundary in its JSON form, in attribute form.
JsonValue run_boundary_json(const RunBoundary& boundary);

// Items standing in a comment range carry its ID, but for a comment's own
// reference mark, pictures, shapes and charts outside a link (a link's items
// all carry it).
bool takes_comment(const SeedItem& item);

// The run's property changes as its JSON form holds them, in attribute form.
JsonValue property_changes_value(const docx_parse::Run& run);

// The flags and property changes of a link's or a tracked change's runs;
// the runs of a link inside a tracked change give their property changes
// but no flags.
void record_runs_flags(std::span<const docx_parse::InlineNode> children, ContentFlags& flags,
                       std::vector<JsonValue>& run_changes);

// Drawing markup kept whole marks where its run stands: every such element
// of the run after the items made before the first.
void place_drawing_marks(const docx_parse::Run& run, std::span<const std::size_t> ends,
                         std::size_t start, InlineSeedResult& result);

// Whether the runs of a paragraph's run, link or tracked change hold a
// shape or chart with its record.
bool holds_kept_drawings(const docx_parse::ParagraphContent& element);

// The texts of the shapes and charts in the runs of a paragraph's element,
// the element at `index`, each with what it lends the paragraph; none when
// one does not read back (the element is then written as JSON).
std::optional<std::vector<KeptField>> drawing_texts(const docx_parse::ParagraphContent& element,
                                                    std::size_t index);

// Drawing markup kept whole in the runs of a paragraph's link or tracked
// change marks the place after its items, in content order.
void place_drawing_marks_after(const docx_parse::ParagraphContent& element,
                               InlineSeedResult& result);

}  // namespace docx_edit::seed
