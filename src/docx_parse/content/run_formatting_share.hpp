#pragma once
// Runs of one document repeat a few sets of direct formatting thousands of
// times (a style's bold, a colour, a size). Runs whose formatting reads
// equal hold one record between them: a large document keeps a handful of
// records instead of one per run, and allocates and frees each once. Within
// one read of a part's blocks, a run whose properties are written exactly
// as a recent run's takes that run's record without reading them again.

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

#include "docx_parse/model/text_formatting.hpp"
#include "platform/core/shareable_box.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

class RunFormattingShare {
  public:
    using Box = platform::ShareableBox<TextFormatting>;

    // A box holding `formatting`: a recently read equal record when there
    // is one, else a new record that later equal ones will share.
    Box hold(TextFormatting&& formatting);

    // The formatting `read` makes of the properties `rPr`, held as hold()
    // holds it; inside a MarkupScope, properties written as a recent run's
    // were are not read again.
    template <class Read>
    Box hold_read(const platform::xml::XmlElement& rPr, Read&& read) {
        if (scopes_ != 0)
            if (const Box* known = find_markup(rPr)) return known->share();
        std::optional<TextFormatting> formatting = std::forward<Read>(read)();
        Box box = formatting ? hold(std::move(*formatting)) : Box();
        if (scopes_ != 0) remember_markup(rPr, box);
        return box;
    }

    // While one lives, properties are remembered by their markup; the
    // element tree they are read from must outlive the outermost scope.
    class MarkupScope {
      public:
        explicit MarkupScope(RunFormattingShare* share) : share_(share) {
            if (share_) ++share_->scopes_;
        }
        ~MarkupScope() {
            if (share_ && --share_->scopes_ == 0) share_->forget_markup();
        }
        MarkupScope(const MarkupScope&) = delete;
        MarkupScope& operator=(const MarkupScope&) = delete;

      private:
        RunFormattingShare* share_;
    };

    // Forgets the properties remembered by their markup, for a reader that
    // drops the elements they were read from while its scope lives.
    void forget_markup();

  private:
    // Few enough that a miss costs little; a hit moves one place forward so
    // the common records stay in front.
    static constexpr std::size_t SLOTS = 16;
    // Property elements are a few levels deep; deeper ones are read anew.
    static constexpr std::size_t MARKUP_DEPTH = 8;

    struct Markup {
        const platform::xml::XmlElement* rPr = nullptr;
        Box formatting;  // empty when the properties read as none
    };

    const Box* find_markup(const platform::xml::XmlElement& rPr);
    void remember_markup(const platform::xml::XmlElement& rPr, const Box& formatting);

    std::array<Box, SLOTS> recent_;
    std::size_t next_ = 0;
    std::array<Markup, SLOTS> markup_;
    std::size_t next_markup_ = 0;
    std::size_t scopes_ = 0;
};

}  // namespace docx_parse
