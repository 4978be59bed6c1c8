#include "docx_parse/content/run_formatting_share.hpp"

#include <utility>

namespace docx_parse {

platform::ShareableBox<TextFormatting> RunFormattingShare::hold(TextFormatting&& formatting) {
    for (std::size_t i = 0; i < SLOTS && recent_[i].has_value(); ++i) {
        if (*std::as_const(recent_[i]) != formatting) continue;
        if (i > 0) std::swap(recent_[i - 1], recent_[i]);
        return recent_[i > 0 ? i - 1 : 0].share();
    }
    platform::ShareableBox<TextFormatting> box(std::move(formatting));
    // The first slots fill in order; once full, the last slot takes turns.
    if (next_ < SLOTS)
        recent_[next_++] = box.share();
    else
        recent_[SLOTS - 1] = box.share();
    return box;
}

}  // namespace docx_parse
