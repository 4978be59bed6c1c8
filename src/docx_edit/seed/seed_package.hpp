#pragma once
// The package facts a seeding hands on beside the seeded stories:
// relationships, numbering, settings, story sources, comments, warnings and
// the context the stories were seeded in.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "docx_edit/seed/seed_context.hpp"
#include "docx_edit/seed/seed_records.hpp"
#include "docx_parse/model/block.hpp"
#include "docx_parse/model/numbering.hpp"
#include "docx_parse/xml/relationships.hpp"

namespace docx_edit::seed {

using docx_parse::DEFAULT_MAIN_DOCUMENT_PART;

// Relationship ID to target.
using RelationshipTargets = std::map<std::string, RelationshipTarget, std::less<>>;

// The numbering definitions, read back from the model's JSON form.
using SeedNumbering = docx_parse::NumberingDefinitions;

// A comment's blocks: the model's records, or, when the envelope was
// handed over as JSON alone, the values it held. One of the two is empty.
struct CommentBlocks {
    std::vector<docx_parse::BlockContent> records;
    std::vector<JsonValue> values;

    bool empty() const { return records.empty() && values.empty(); }
};

// A usable comment of the model.
struct SeedComment {
    std::string id;
    CommentBlocks blocks;
    std::optional<std::string> author;
    std::optional<std::string> date;
    std::optional<std::string> parent_id;
    bool done = false;
};

struct SeedPackage {
    std::string main_document_part{DEFAULT_MAIN_DOCUMENT_PART};
    std::vector<StorySource> story_sources;
    std::vector<SeedComment> comments;
    // The context of the main pass after the top-level stories were seeded.
    SeedContext seeded_context;
    std::vector<std::string> warnings;
    std::optional<JsonValue> final_section_properties;
    std::optional<JsonValue> settings;
    // Story name to its position in story_sources (the first one seen).
    std::map<std::string, std::size_t, std::less<>> story_index;
    std::set<std::string, std::less<>> anchored_comment_ids;
    // One entry, for the main document part.
    std::map<std::string, RelationshipTargets, std::less<>> relationships_by_part;
    std::shared_ptr<const SeedNumbering> numbering;
    std::size_t footnote_separator_count = 0;
    std::size_t endnote_separator_count = 0;
};

}  // namespace docx_edit::seed
