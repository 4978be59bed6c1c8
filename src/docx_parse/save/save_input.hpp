#pragma once
// What one save works on: the caller's options and the save's own copy of
// every story it may write.

#include <optional>
#include <string>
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
};

}  // namespace docx_parse::save
