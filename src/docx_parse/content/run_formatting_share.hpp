#pragma once
// Runs of one document repeat a few sets of direct formatting thousands of
// times (a style's bold, a colour, a size). Runs whose formatting reads
// equal hold one record between them: a large document keeps a handful of
// records instead of one per run, and allocates and frees each once.

#include <array>
#include <cstddef>

#include "docx_parse/model/text_formatting.hpp"
#include "platform/core/shareable_box.hpp"

namespace docx_parse {

class RunFormattingShare {
  public:
    // A box holding `formatting`: a recently read equal record when there
    // is one, else a new record that later equal ones will share.
    platform::ShareableBox<TextFormatting> hold(TextFormatting&& formatting);

  private:
    // Few enough that a miss costs little; a hit moves one place forward so
    // the common records stay in front.
    static constexpr std::size_t SLOTS = 16;
    std::array<platform::ShareableBox<TextFormatting>, SLOTS> recent_;
    std::size_t next_ = 0;
};

}  // namespace docx_parse
