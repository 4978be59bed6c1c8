/*
 * Builds the closure the block reader calls for a drawing holding a text box. The closure reads
 * the box's content with `read_blocks` one level deeper, recording rendered breaks and collecting
 * wrapper spans, and then places the resulting shape at `item_index` in the paragraph. Errors from
 * either read propagate, and when no shape comes back the paragraph is left as it was.
 */
#include "docx_parse/drawing/text_box_service.hpp"

#include <limits>
#include <optional>
#include <utility>

#include "docx_parse/content/block_reader.hpp"
#include "docx_parse/drawingml/text_box.hpp"
#include "platform/core/expected.hpp"

namespace docx_parse::drawing {

TextBoxBodyReader text_box_body_reader() {
    return [](const BlockReadContext& context, Paragraph& paragraph,
              const platform::xml::XmlElement& drawing, std::size_t item_index,
              std::uint64_t depth) -> std::expected<void, DocxReadError> {
        // Saturates at the maximum so that `depth + 1` cannot wrap to 0 and reset the depth
        // budget.
        const std::uint64_t inner_depth =
            depth == std::numeric_limits<std::uint64_t>::max() ? depth : depth + 1;
        // Captures `context` and `inner_depth` by reference; both live for the duration of the
        // closure's call.
        auto read_content = [&](const platform::xml::XmlElement& content,
                                std::vector<WrapperSpan>& wrappers)
            -> std::expected<std::vector<BlockContent>, DocxReadError> {
            return read_blocks(context, content, inner_depth, RenderedBreaks::Recorded, &wrappers);
        };
        // Errors from `read_text_box` or from `read_content` return early through `TDX_TRY`.
        std::optional<Shape> shape = TDX_TRY(drawingml::read_text_box(drawing, read_content));
        if (shape) drawingml::place_text_box(paragraph, item_index, drawing, std::move(*shape));
        return {};
    };
}

}  // namespace docx_parse::drawing
