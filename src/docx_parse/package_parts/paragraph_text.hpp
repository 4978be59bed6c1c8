#pragma once
// The text a paragraph shows, and the runs it comes from. The Python views
// and the plain text share this one selection, so the run texts of a
// paragraph always add up to its text.

#include <span>
#include <string>
#include <vector>

#include "docx_parse/model/inline.hpp"

namespace docx_parse {

// A run the paragraph shows. Direct runs stand in the paragraph itself;
// the others sit inside hyperlinks and field results.
struct ShownRun {
    const Run* run = nullptr;
    bool direct = false;
};

// In document order: the paragraph's own runs, then, where they stand, the
// runs of hyperlinks (their full item list when they have one) and of field
// results (their result items when they have them), nested links and
// fields entered the same way. Content controls, tracked changes, math and
// preserved markup show no runs.
std::vector<ShownRun> shown_runs(std::span<const ParagraphContent> content);

// Text items always; tabs and breaks only for a direct run.
void append_shown_text(const ShownRun& shown, std::string& out);

// The shown texts of all shown runs, joined.
std::string paragraph_plain_text(std::span<const ParagraphContent> content);

}  // namespace docx_parse
