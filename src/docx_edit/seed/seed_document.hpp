#pragma once
// The seeding entry: the model's JSON form walked into seeded stories and
// package facts, from which a whole-document editing document is built. The
// seed never writes into the editing document itself.

#include <expected>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "docx_edit/seed/seed_package.hpp"
#include "docx_edit/seed/seed_session.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/json/error.hpp"

namespace docx_edit::seed {

// The model as the seed reads it.
struct SeedEnvelope {
    // {"package": the model, "templateVariables"?, "warnings"?}, key-ordered.
    JsonValue value;
    // The same envelope as JSON text with the model's members in declaration
    // order; asked for only when the document holds shapes, charts, fields
    // or content controls.
    std::function<std::expected<std::string, platform::json::Error>()> declaration_text;
    // Copied from the model before it was written.
    std::vector<std::pair<std::string, docx_parse::Relationship>> relationships;
    // Names and alternative names of the model's font table.
    std::vector<std::string> font_table_names;
};

// What the seed reads of the document's source index, and the source scan it
// hands its findings to once the stories are seeded.
struct SeedSourceIndex {
    std::string main_document_part{DEFAULT_MAIN_DOCUMENT_PART};
    // Claims story parts, counts content-control properties and scans the
    // source parts into the package's source facts.
    std::function<void(const SeedSession& main, SeedPackage& package,
                       std::vector<NestedRawBlock> comment_raw_blocks)>
        scan_source_parts;
};

struct SeedOutput {
    SeedSession session;
    std::vector<StoryEntry> story_table;
    std::vector<std::pair<std::string, docx_parse::Relationship>> relationships;
    SeedPackage package;
    std::set<std::string> known_fonts;
};

// Fails only when the envelope's text does not read back, or when it has no
// "package" ("parsed DOCX has no package").
std::expected<SeedOutput, std::string> seed_envelope(SeedEnvelope envelope,
                                                     const SeedSourceIndex* source);

}  // namespace docx_edit::seed
