#pragma once
// The seeding entry: the model's JSON form walked into seeded stories and
// package facts, from which a whole-document editing document is built. The
// seed never writes into the editing document itself.

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "docx_edit/seed/seed_package.hpp"
#include "docx_edit/seed/seed_session.hpp"
#include "docx_parse/model/block.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/json/error.hpp"

namespace docx_edit::seed {

// The blocks of the headers, footers, notes and comments as the model's
// records, one list for each entry of the value's lists, in their order;
// the entries in the value then hold no blocks.
struct StoryBlocks {
    using Blocks = std::vector<docx_parse::BlockContent>;
    std::vector<Blocks> headers;
    std::vector<Blocks> footers;
    std::vector<Blocks> footnotes;
    std::vector<Blocks> endnotes;
    std::vector<Blocks> comments;
};

// The model as the seed reads it.
struct SeedEnvelope {
    // {"package": the model, "templateVariables"?, "warnings"?}, key-ordered.
    JsonValue value;
    // The body's blocks as the model's records, when the value's body holds
    // none of them: each is written as JSON only as the seeding reaches it.
    std::optional<std::vector<docx_parse::BlockContent>> body_blocks;
    // The same for the headers, footers and notes.
    std::optional<StoryBlocks> story_blocks;
    // The style sheet as the model's records, when the value's package holds
    // an empty one in its place.
    std::optional<docx_parse::StyleSheet> styles;
    // Copied from the model before it was written.
    std::vector<std::pair<std::string, docx_parse::Relationship>> relationships;
    // Names and alternative names of the model's font table.
    std::vector<std::string> font_table_names;
};

// Per (source part path, properties markup without its placeholder flag),
// how many content controls the seeded stories hold.
using RawPropertyCounts = std::map<std::pair<std::string, std::string>, std::uint64_t>;

// What the seed reads of the document's source index, and the source scan it
// hands its findings to once the stories are seeded.
struct SeedSourceIndex {
    std::string main_document_part{DEFAULT_MAIN_DOCUMENT_PART};
    // A story name cut to its owning top-level story.
    std::function<std::string(std::string_view story)> base_story_name;
    // The source part of a top-level story.
    std::function<std::optional<std::string>(const SeedPackage&, std::string_view story)>
        part_for_story;
    // Fills the package's source facts from the source parts.
    std::function<void(SeedPackage& package, std::vector<NestedRawBlock> comment_raw_blocks,
                       RawPropertyCounts counts)>
        scan_source_parts;
};

// Counts every "sdt" content entry of the list under the part, nested ones
// included.
void collect_sdt_raw_properties(const JsonValue* entries, const std::string& part,
                                RawPropertyCounts& counts);

struct SeedOutput {
    SeedSession session;
    std::vector<StoryEntry> story_table;
    std::vector<std::pair<std::string, docx_parse::Relationship>> relationships;
    SeedPackage package;
    std::set<std::string> known_fonts;
};

// About how many stories the main pass of seeding the envelope makes,
// counted from the blocks it carries as records: one for each story holding
// them, each table cell and each block control. Blocks carried in the value
// and comment bodies are not counted.
std::size_t story_count_hint(const SeedEnvelope& envelope);

// Seeds each comment's blocks as the story "comment:{id}" of a pass of its
// own over the styles; the font names of blocks seeded from records go into
// `fonts`.
SeedSession seed_comment_bodies(const StyleContext& styles,
                                const std::vector<SeedComment>& comments,
                                std::set<std::string>& fonts);

// Fails only when the envelope has no "package" ("parsed DOCX has no
// package"). An observer is told of each story of the main pass (not of the
// comment bodies); a story whose items it takes is left with its name only.
std::expected<SeedOutput, std::string> seed_envelope(SeedEnvelope envelope,
                                                     const SeedSourceIndex* source,
                                                     SeededStories* observer = nullptr);

}  // namespace docx_edit::seed
