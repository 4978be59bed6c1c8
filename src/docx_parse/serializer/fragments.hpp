#pragma once
// Stored markup (notes, math, content-control properties, preserved inline
// and block markup) is written back byte for byte, but only after it has
// been read as well-formed XML rooted where its position requires, so a
// damaged model cannot corrupt the part being written. These only check.

#include <string_view>

#include "docx_parse/serializer/context.hpp"

namespace docx_parse::serializer {

// The markup, wrapped in a root that declares the standard prefixes, must be
// exactly one element named prefix:local_name.
CheckResult validate_raw_fragment(std::string_view markup, std::string_view prefix,
                                  std::string_view local_name);
// The same for one m:oMath or m:oMathPara element.
CheckResult validate_math_fragment(std::string_view markup);
// The markup alone must read as a document with a root element.
CheckResult validate_replayed_fragment(std::string_view markup);

}  // namespace docx_parse::serializer
