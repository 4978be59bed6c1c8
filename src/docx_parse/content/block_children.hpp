#pragma once
// Which children of a story container are blocks, looking through the
// `customXml` and `smartTag` wrappers (and, for table rows and cells,
// through content controls). The save and the export's source index use
// the same selection to find each block's source element by position.

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_parse/model/raw_xml.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// Local name `p`, `tbl`, `sdt`, `oMath` or `oMathPara`.
bool is_block_element(std::string_view name);

// Main-vocabulary markup that stands between blocks and is kept there as
// written: the range markers (bookmarks, comment, move, permission and
// custom XML ranges) and imported chunks.
bool is_kept_block_markup(std::string_view local);

// A wrapper a walk looked through: the element, the element whose children
// it wraps (itself, or a content control's `sdtContent`), and the stretch
// [first, first + count) of the collected children inside it. `level`
// counts the wrappers around it; marks are listed outer first.
struct WrapperMark {
    const platform::xml::XmlElement* wrapper = nullptr;
    const platform::xml::XmlElement* inner = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t level = 0;
};

// Whether a block list keeps its content controls as items of their own, or
// a table looks through them to the rows or cells they hold.
enum class ContentControls : bool { Kept, Unwrapped };

// Element children in document order, wrappers replaced by their own
// children (their properties left out); with `ContentControls::Unwrapped`,
// an `sdt` is replaced by the children of its first `sdtContent` (or by
// nothing). With `marks`, each wrapper looked through is recorded.
std::vector<const platform::xml::XmlElement*> collect_block_children(
    const platform::xml::XmlElement& container, ContentControls content_controls,
    std::vector<WrapperMark>* marks = nullptr);
// The same over some of a container's children: a list of them collected
// piece by piece is the list collected at once, and so are the marks, their
// positions counted from each piece's start.
std::vector<const platform::xml::XmlElement*> collect_block_children(
    std::span<const platform::xml::XmlNode> nodes, ContentControls content_controls,
    std::vector<WrapperMark>* marks = nullptr);

// The children of an inline list (a paragraph, a hyperlink, a field, a
// content control's content or a tracked change): element children in
// document order with `customXml` and `smartTag` replaced by their own
// children, and so are the direction wrappers `dir` and `bdo`.
std::vector<const platform::xml::XmlElement*> collect_inline_children(
    const platform::xml::XmlElement& container, std::vector<WrapperMark>* marks = nullptr);

// Marks where the collected children cross no clean item boundary.
inline constexpr std::uint32_t NO_ITEM = static_cast<std::uint32_t>(-1);

// The marked wrappers as spans over the list the collected children became:
// child i became items [item_at[i], item_at[i + 1]), `item_at` holding one
// entry per child and one past the last. A wrapper with NO_ITEM at either
// end is left out (those inside it stay, a level higher).
std::vector<WrapperSpan> wrapper_spans(std::span<const WrapperMark> marks,
                                       std::span<const std::uint32_t> item_at);

// For each of `children` (positions in the collected list, ascending): the
// innermost wrapper around it among the spans `wrapper_spans` makes of the
// same marks, counted from 1; 0 where it stands in none.
std::vector<std::uint32_t> innermost_wrappers(std::span<const WrapperMark> marks,
                                              std::span<const std::uint32_t> item_at,
                                              std::span<const std::uint32_t> children);

// Local name `dir` or `bdo`: runs whose direction is overridden.
bool is_direction_wrapper(std::string_view local);

// Position of each step among its parent's element children.
using IndexPath = std::vector<std::uint32_t>;
using PathedElement = std::pair<IndexPath, const platform::xml::XmlElement*>;

// The children the block reader turns into blocks (block elements and
// markup it keeps raw), with their index paths.
std::vector<PathedElement> flatten_wrapper_children(const platform::xml::XmlElement& container);

// Children with this local name, looking through wrappers and into the
// first `sdtContent` of content controls.
std::vector<PathedElement> collect_named_children_with_paths(
    const platform::xml::XmlElement& container, std::string_view local);

// The element itself or its first descendant named `chart`, depth first,
// giving up on branches more than 64 levels down.
const platform::xml::XmlElement* find_chart_descendant(const platform::xml::XmlElement& element);

}  // namespace docx_parse
