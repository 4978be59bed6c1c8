#pragma once
// The block lists of every story a package read yields, for the passes
// that run over all of them. Absent stories are null.

#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/header_footer.hpp"
#include "docx_parse/model/note.hpp"

namespace docx_parse {

struct PostReadStories {
    std::vector<BlockContent>* body = nullptr;
    // Each body section's own block list, while sections still hold one.
    std::vector<std::vector<BlockContent>*> sections;
    std::vector<HeaderFooterEntry>* headers = nullptr;
    std::vector<HeaderFooterEntry>* footers = nullptr;
    std::vector<Note>* footnotes = nullptr;
    std::vector<Note>* endnotes = nullptr;
    std::vector<Note>* footnote_separators = nullptr;
    std::vector<Note>* endnote_separators = nullptr;
};

}  // namespace docx_parse
