#pragma once
// A table with its grid, rows and cells.

#include "docx_parse/model/block.hpp"
#include "docx_parse/serializer/block.hpp"
#include "docx_parse/serializer/context.hpp"

namespace docx_parse::serializer {

// Appends the table to the sink's text; its cells' blocks go through the
// sink like any other block.
CheckResult write_table(const Table& table, SerializerContext& context, BlockSink out);

}  // namespace docx_parse::serializer
