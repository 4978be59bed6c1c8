#pragma once
// The model's shared texts (a picture's source, kept drawing markup) are the
// platform's: one text held by every record that shows it.

#include "platform/core/shared_text.hpp"

namespace docx_parse {

using platform::SharedText;

}  // namespace docx_parse
