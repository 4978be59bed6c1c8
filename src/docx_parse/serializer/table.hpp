#pragma once
// A table with its grid, rows and cells.

#include "docx_parse/model/block.hpp"
#include "docx_parse/serializer/context.hpp"

namespace docx_parse::serializer {

WriteResult write_table(const Table& table, SerializerContext& context);

}  // namespace docx_parse::serializer
