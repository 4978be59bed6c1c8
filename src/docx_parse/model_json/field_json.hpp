#pragma once
// The JSON form of fields: a simple field with its result runs, a complex
// field with its code and result runs, and their structured parts (inline
// nodes and blocks) and field trees, which nest without a bound of their own.

#include "docx_parse/model/inline.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<StructuredFieldContent, 2> STRUCTURED_FIELD_CONTENT;
extern const platform::json::RecordCodec<StructuredFieldTree, 5> STRUCTURED_FIELD_TREE;
extern const platform::json::RecordCodec<SimpleField, 9> SIMPLE_FIELD;
extern const platform::json::RecordCodec<ComplexField, 14> COMPLEX_FIELD;

}  // namespace docx_parse
