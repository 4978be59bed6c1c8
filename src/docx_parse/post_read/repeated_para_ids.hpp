#pragma once
// Marks every paragraph whose paragraph ID repeats one met earlier in
// reading order, so that the open can give it a fresh one.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/header_footer.hpp"
#include "docx_parse/model/note.hpp"

namespace docx_parse {

using ParaIdSet = std::unordered_set<std::uint32_t>;

// One story; `seen` carries over from the stories read before it. Tables
// and block content controls are entered, preserved markup is not.
void mark_repeated_para_ids_in_blocks(std::vector<BlockContent>& blocks, ParaIdSet& seen);

// The stories a package read yields; absent ones are null.
struct ParaIdStories {
    std::vector<BlockContent>* body = nullptr;
    std::vector<HeaderFooterEntry>* headers = nullptr;
    std::vector<HeaderFooterEntry>* footers = nullptr;
    std::vector<Note>* footnotes = nullptr;
    std::vector<Note>* endnotes = nullptr;
    std::vector<Note>* footnote_separators = nullptr;
    std::vector<Note>* endnote_separators = nullptr;
};

// Body, headers, footers, footnotes, endnotes, then the two separator
// lists, with one set for all of them.
void mark_repeated_para_ids(const ParaIdStories& stories);

}  // namespace docx_parse
