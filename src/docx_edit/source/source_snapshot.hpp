#pragma once
// The editing-document side of a read: what seeding recorded of the model
// and of the opened package, completed by the source scans, then kept
// read-only by the editing document for the rest of the call. The exports
// and the content-control reads ask it for a story's part, for the
// provenance of preserved items and comments, and for the package's
// content controls.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "docx_edit/seed/comment_write_log.hpp"
#include "docx_edit/seed/seed_package.hpp"
#include "docx_edit/seed/style_context.hpp"
#include "docx_edit/source/source_controls.hpp"
#include "docx_edit/structured/anchor.hpp"
#include "docx_parse/model/sdt_properties.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/json/value.hpp"

namespace docx_edit {

// A header, footer or note story and the part it was read from (its role is
// the story kind: header 1, footer 2, footnote 3, endnote 4).
using StoryPart = seed::StorySource;
// A preserved raw item to locate in its source part: its story, the steps
// from the part's root to its element, its XML and its ordinal.
using RawSourceRecord = seed::NestedRawBlock;
// (part path, the w:sdtPr markup without its w:showingPlcHdr children).
using ControlKey = ControlSourceKey;

enum class ControlPlacementKind : std::uint8_t { Inline, Block };

// One w:sdt found by a control scan, in the order found.
struct SourceControlRecord {
    // A raw item's ordinal when the control was found in one; none for a
    // control found in a part.
    std::optional<std::uint64_t> raw_ordinal;
    // The index of the record of the innermost control around it, when the
    // same scan found one.
    std::optional<std::size_t> parent;
    docx_parse::SdtProperties properties;
    std::string story;
    Anchor anchor;  // sourcePart with a known part, else control {story, raw id}
    bool block = false;
};

// A block of a story in source order: the block's key (a paraId, or a
// table's or control's sub-story key), or the element name of a raw block
// the model keeps unrepresented.
struct SourceBlock {
    std::string name;
    bool raw = false;
    bool operator==(const SourceBlock&) const = default;
};

// A run-level item kept outside the story text: a break or preserved raw
// run content, placed at a sticky position in its paragraph. A break that
// stands for a break record of the story carries that record's position.
struct RunItemSource {
    seed::PositionedAnchor item;
    std::optional<seed::StoryPosition> record;
};

// The package entries a temporary document is seeded with.
struct PackageDescription {
    std::vector<std::pair<std::string, docx_parse::Relationship>> relationships;
    platform::json::Value media;
    platform::json::Value charts;
};

// Which source occurrence each listed control was bound to; written once.
class ControlProvenance {
  public:
    // Keeps the first bindings stored; later ones are dropped.
    void store(ControlBindings bindings) const;
    // Shared, so a listing reads them without copying; none until stored.
    std::shared_ptr<const ControlBindings> get() const;

  private:
    mutable std::mutex mutex_;
    mutable std::shared_ptr<const ControlBindings> bindings_;
};

struct SourceSnapshot {
    // ---- filled by seeding
    std::string main_part{seed::DEFAULT_MAIN_DOCUMENT_PART};
    std::vector<StoryPart> story_parts;
    std::map<std::string, std::size_t, std::less<>> story_part_positions;
    std::vector<seed::SeedComment> comments;
    std::vector<RawSourceRecord> raw_records;  // consumed by the scan

    // ---- filled by the source scans
    std::vector<SourceControlRecord> source_controls;
    std::vector<Anchor> unmatched_control_anchors;
    // Story to the provenance of its raw items, by item ordinal.
    std::map<std::string, std::vector<std::optional<Anchor>>, std::less<>> item_anchors;
    std::map<std::string, Anchor, std::less<>> comment_anchors;  // the w:comment element
    std::map<std::string, seed::RelationshipTargets, std::less<>> part_relationships;
    // Per key, the source controls in document order with their content
    // facts and paragraph id (the occurrence's text).
    ControlFacts control_facts;
    // Their occurrences counted over every key: a listing sizes its records
    // by it without walking the thousands of keys of a long document.
    std::size_t control_occurrences = 0;
    std::optional<std::unordered_map<ControlKey, ControlContentFacts, ControlSourceKeyHash>>
        control_summaries;
    std::uint64_t unlocated_control_sources = 0;
    std::uint64_t surplus_source_controls = 0;

    // ---- further facts seeding keeps for the projections
    std::vector<std::string> warnings;
    std::optional<platform::json::Value> final_section_properties;
    bool stories_from_package = false;
    std::vector<seed::PositionedAnchor> located_source_items;
    std::size_t footnote_separators = 0;
    std::size_t endnote_separators = 0;
    std::set<std::string, std::less<>> removed_comment_ids;
    // Comment fields an edit wrote after seeding (the comment-write log).
    std::shared_ptr<seed::CommentWriteLog> authored_comment_fields;
    seed::StyleContext styles;  // styles by id, default paragraph style, document defaults
    std::shared_ptr<const seed::SeedNumbering> numbering;
    std::set<std::pair<std::string, std::string>> run_change_paragraphs;  // (story, paraId)
    std::map<std::string, seed::TableLayout, std::less<>> table_grids;    // by "{}:t{}"
    std::map<std::string, std::vector<SourceBlock>, std::less<>> source_block_order;
    std::map<std::string, std::vector<RunItemSource>, std::less<>> run_items;
    std::set<std::string, std::less<>> move_keys;  // tracked moves, as the revisions read them
    PackageDescription package;
    ControlProvenance control_provenance;

    // The package part that holds the story, or none.
    std::optional<std::string> part_for_story(std::string_view story) const;
    // The provenance recorded for a raw item of the story, or none.
    std::optional<Anchor> story_item(std::string_view story, std::uint64_t ordinal) const;
};

}  // namespace docx_edit
