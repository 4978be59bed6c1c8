#pragma once
// Marks every paragraph whose paragraph ID repeats one met earlier in
// reading order, so that the open can give it a fresh one.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/post_read/story_lists.hpp"

namespace docx_parse {

// The paragraph IDs met so far, in one open-addressed table: a story of
// many paragraphs costs no allocation per ID.
class ParaIdSet {
  public:
    // True when `id` (below 0x80000000, as every usable ID is) was not in.
    bool insert(std::uint32_t id);

  private:
    void grow();
    std::vector<std::uint32_t> slots_;  // ID + 1; 0 marks a free slot
    std::size_t size_ = 0;
};

// One story; `seen` carries over from the stories read before it. Tables
// and block content controls are entered, preserved markup is not.
void mark_repeated_para_ids_in_blocks(std::vector<BlockContent>& blocks, ParaIdSet& seen);

// Body, headers, footers, footnotes, endnotes, then the two separator
// lists, with one set for all of them. Section lists are not visited.
void mark_repeated_para_ids(const PostReadStories& stories);

}  // namespace docx_parse
