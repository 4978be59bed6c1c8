/*
 * Keeps two short recency lists. One holds formatting records shared by equal value; the other
 * pairs property elements with the record read from them, consulted only while a MarkupScope is
 * open.
 */
#include "docx_parse/content/run_formatting_share.hpp"

#include <utility>

namespace docx_parse {

RunFormattingShare::Box RunFormattingShare::hold(TextFormatting&& formatting) {
    // Only filled slots are searched. A hit at slot 3 swaps with slot 2 and is returned from slot
    // 2.
    for (std::size_t i = 0; i < SLOTS && recent_[i].has_value(); ++i) {
        if (*std::as_const(recent_[i]) != formatting) continue;
        if (i > 0) std::swap(recent_[i - 1], recent_[i]);
        return recent_[i > 0 ? i - 1 : 0].share();
    }
    Box box(std::move(formatting));
    // The first slots fill in order; once full, the last slot takes turns.
    if (next_ < SLOTS)
        recent_[next_++] = box.share();
    else
        recent_[SLOTS - 1] = box.share();
    return box;
}

const RunFormattingShare::Box* RunFormattingShare::find_markup(
    const platform::xml::XmlElement& rPr) {
    for (std::size_t i = 0; i < next_markup_; ++i) {
        if (!platform::xml::same_markup(*markup_[i].rPr, rPr, MARKUP_DEPTH)) continue;
        if (i == 0) return &markup_[0].formatting;
        std::swap(markup_[i - 1], markup_[i]);
        return &markup_[i - 1].formatting;
    }
    return nullptr;
}

void RunFormattingShare::remember_markup(const platform::xml::XmlElement& rPr,
                                         const Box& formatting) {
    // Once every slot is taken, each new entry overwrites the last one, keeping the front entries.
    Markup& slot = next_markup_ < SLOTS ? markup_[next_markup_++] : markup_[SLOTS - 1];
    slot.rPr = &rPr;
    slot.formatting = formatting.share();
}

void RunFormattingShare::forget_markup() {
    // Resetting drops the stored element pointers before their tree can go away.
    for (std::size_t i = 0; i < next_markup_; ++i) markup_[i] = Markup{};
    next_markup_ = 0;
}

}  // namespace docx_parse
