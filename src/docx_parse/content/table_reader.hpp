#pragma once
// One `w:tbl` into a table block: formatting and its tracked changes, the
// column grid, rows and cells with their own properties, insertions,
// deletions and merges. Cells are read by the block reader, so tables
// nest; a cell that stands alone in its row is widened to the table.

#include <cstdint>
#include <expected>

#include "docx_parse/content/block_context.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

std::expected<Table, DocxReadError> read_table(const platform::xml::XmlElement& tbl,
                                               const BlockReadContext& context, std::uint64_t depth,
                                               RenderedBreaks breaks);

// The same, into a table the caller holds (on the heap, when it recurses).
std::expected<void, DocxReadError> read_table_into(Table& table,
                                                   const platform::xml::XmlElement& tbl,
                                                   const BlockReadContext& context,
                                                   std::uint64_t depth, RenderedBreaks breaks);

// `depth` is the table's; cells are read one level deeper.
std::expected<TableRow, DocxReadError> read_table_row(const platform::xml::XmlElement& tr,
                                                      const BlockReadContext& context,
                                                      std::uint64_t depth, RenderedBreaks breaks);

}  // namespace docx_parse
