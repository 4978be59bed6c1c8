#pragma once
// A paragraph's children (or those of a content control's content or a
// change-tracking wrapper) into the paragraph's content list, with marker
// positions in UTF-16 code units.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "docx_parse/content/block_context.hpp"
#include "docx_parse/content/run_reader.hpp"
#include "docx_parse/model/inline.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// The content item each run child of the container became, so that what
// belongs to a run (a text box) can follow it into the model.
struct RunItem {
    const platform::xml::XmlElement* run = nullptr;
    std::size_t item = 0;
};

// `text_mode` is Deleted for the content of a `w:del` or `w:moveFrom`.
// With `wrappers`, the wrappers the items were read through are kept there
// as spans over the items.
std::expected<ParagraphContentList, DocxReadError> read_inline_content(
    const platform::xml::XmlElement& container, const BlockReadContext& context,
    std::uint64_t depth, RunTextMode text_mode, std::vector<RunItem>* run_items = nullptr,
    std::vector<WrapperSpan>* wrappers = nullptr);

// A list nested in an item (a content control's or a simple field's
// content): only the kinds that nest; what occurs only at paragraph level
// (tracked changes, range markers) is kept as written, so a save that
// rewrites the story loses nothing.
// With `wrappers`, the wrappers the nodes were read through are kept there
// as spans over the nodes.
std::expected<std::vector<InlineNode>, DocxReadError> read_nested_inline_content(
    const platform::xml::XmlElement& container, const BlockReadContext& context,
    std::uint64_t depth, RunTextMode text_mode, std::vector<WrapperSpan>* wrappers = nullptr);

// Fills `control` from an inline `w:sdt`, its content read at `depth`
// first; false, leaving the control as it was, when there is no
// `sdtContent`. The control's run properties are read with `theme`.
std::expected<bool, DocxReadError> read_inline_sdt(const platform::xml::XmlElement& sdt,
                                                   const BlockReadContext& context,
                                                   std::uint64_t depth, RunTextMode text_mode,
                                                   const ooxml_drawingml::Theme* theme,
                                                   InlineSdt& control);

// A run with its drawing placeholders replaced by what the drawing reader
// makes of them (kept as placeholders when no drawing reader is wired in).
std::expected<Run, DocxReadError> read_run_with_drawings(
    const platform::xml::XmlElement& run, const BlockReadContext& context,
    RunTextMode text_mode = RunTextMode::Normal);

BookmarkStart read_bookmark_start(const platform::xml::XmlElement& element);
// A bookmark end with its w:id (0 when missing).
BookmarkEnd read_bookmark_end(const platform::xml::XmlElement& element);
MathEquation read_math_equation(const platform::xml::XmlElement& element);

// Copies of the run items of a list, in order.
std::vector<Run> collect_run_copies(std::span<const InlineNode> nodes);

// Text length in UTF-16 code units as marker positions count it.
std::size_t run_text_length(const Run& run);
std::size_t inline_text_length(std::span<const InlineNode> nodes);

// The failure of a read nested deeper than the nesting limit allows.
std::expected<void, DocxReadError> check_nesting(const BlockReadContext& context,
                                                 std::uint64_t depth);

}  // namespace docx_parse
