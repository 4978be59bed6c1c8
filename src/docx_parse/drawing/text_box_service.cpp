#include "docx_parse/drawing/text_box_service.hpp"

#include <limits>
#include <optional>
#include <utility>

#include "docx_parse/content/block_reader.hpp"
#include "docx_parse/drawingml/text_box.hpp"
#include "platform/core/expected.hpp"

namespace docx_parse::drawing {

TextBoxBodyReader text_box_body_reader(BlockValueWriter write_blocks) {
    return [write = std::move(write_blocks)](
               const BlockReadContext& context, Paragraph& paragraph,
               const platform::xml::XmlElement& drawing, std::size_t item_index,
               std::uint64_t depth) -> std::expected<void, DocxReadError> {
        const std::uint64_t inner_depth =
            depth == std::numeric_limits<std::uint64_t>::max() ? depth : depth + 1;
        auto read_content = [&](const platform::xml::XmlElement& content,
                                std::vector<WrapperSpan>& wrappers)
            -> std::expected<std::vector<platform::json::Value>, DocxReadError> {
            auto blocks = TDX_TRY(
                read_blocks(context, content, inner_depth, RenderedBreaks::Recorded, &wrappers));
            auto values = write(std::move(blocks));
            if (!values)
                return std::unexpected(DocxReadError::canonical_encoding(values.error().message()));
            return std::move(*values);
        };
        std::optional<Shape> shape = TDX_TRY(drawingml::read_text_box(drawing, read_content));
        if (shape) drawingml::place_text_box(paragraph, item_index, drawing, std::move(*shape));
        return {};
    };
}

}  // namespace docx_parse::drawing
