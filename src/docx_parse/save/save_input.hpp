#pragma once
// What one save works on: the caller's options and the save's own copy of
// every story it may write.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "docx_parse/model/header_footer.hpp"
#include "docx_parse/model/note.hpp"
#include "docx_parse/model/numbering.hpp"
#include "docx_parse/package/parsed_document.hpp"
#include "docx_parse/xml/relationships.hpp"

namespace docx_parse::save {

struct SaveOptions {
    // A UTC ISO-8601 millisecond time stamp; the save checks it.
    std::string now = "1970-01-01T00:00:00.000Z";
    std::optional<std::string> modified_by;
    bool update_modified_date = false;
    // Threads that compress the archive's entries; 0 lets the writer
    // choose. The saved bytes never depend on it.
    unsigned compression_threads = 0;
};

// A paragraph of the source main part that a source-paragraph save
// replaces: `path` leads from the root to it (the body's index among the
// root's element children, then the paragraph's path below the body as the
// block reader flattens wrappers), and `block_index` is its position among
// the flattened body children and in the model body's block list.
struct SourceParagraphAddress {
    std::vector<std::uint32_t> path;
    std::size_t block_index = 0;
};

struct SourceParagraphRecord {
    // SHA-256 of the main part the addresses were taken from, 64
    // hexadecimal digits of either case.
    std::string main_part_digest;
    std::vector<SourceParagraphAddress> paragraphs;
};

// A save that keeps the main part's bytes except for the paragraphs named:
// by paragraph ID (`changed_paragraph_ids`), or by source address. The two
// cannot be combined.
struct ChangedParagraphRecord {
    std::vector<std::string> changed_paragraph_ids;
    std::optional<SourceParagraphRecord> source_paragraphs;
};

// An ID for the paragraph with this ordinal in the story kept in a part.
struct StoryParagraphIdAssignment {
    std::string part_name;
    std::string paragraph_id;
    std::uint32_t ordinal = 0;
};

// IDs to stamp into a part's raw markup, by paragraph ordinal.
struct PartParagraphIdAssignments {
    std::string part_name;
    std::vector<std::pair<std::uint32_t, std::string>> ids;
};

struct ParagraphIdAssignments {
    std::vector<StoryParagraphIdAssignment> stories;
    std::vector<PartParagraphIdAssignments> parts;
};

// Every list is the save's own: steps move out of it and change it freely.
struct SaveInput {
    DocumentBody document;
    // SHA-256 of the opened package bytes, 64 hexadecimal digits.
    std::string seed_text;
    std::string now;
    std::vector<HeaderFooterEntry> headers;
    std::vector<HeaderFooterEntry> footers;
    std::vector<Note> footnotes;
    std::vector<Note> endnotes;
    std::vector<Note> footnote_separators;
    std::vector<Note> endnote_separators;
    // The main document part's relationships, as parsed.
    std::vector<Relationship> relationships;
    NumberingDefinitions numbering;
    std::optional<std::string> modified_by;
    bool update_modified_date = false;
    unsigned compression_threads = 0;
    // Both absent in a save of the whole document; callers that patch the
    // package's own parts supply them.
    std::optional<ChangedParagraphRecord> changed_paragraphs;
    std::optional<ParagraphIdAssignments> paragraph_id_assignments;
};

}  // namespace docx_parse::save
