#pragma once
// Story to the block index of each of its paragraph marks, none for a mark
// the seed synthesized. Kept flat: most stories (table cells) hold one
// paragraph, and a map node and a list of their own for each cost more than
// the facts they hold.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace docx_edit::seed {

class ParagraphBlocks {
  public:
    // Marks come story by story; a story may come back (the body after a
    // table's cells) and continues its list.
    void add(std::string_view story, std::optional<std::uint32_t> block);
    // The story's marks in order; empty for a story with none.
    std::vector<std::optional<std::uint32_t>> at(std::string_view story) const;
    // Equal when every story holds the same marks, however the runs fall.
    friend bool operator==(const ParagraphBlocks& a, const ParagraphBlocks& b);

  private:
    struct Mark {
        std::uint32_t run = 0;  // into runs_
        std::optional<std::uint32_t> block;
    };
    std::vector<std::string> runs_;  // the story of each run of marks
    std::vector<Mark> marks_;
};

}  // namespace docx_edit::seed
