#pragma once
// Placeholder names such as {name} in the body text.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/model/block.hpp"

namespace docx_parse {

// Names in order of first appearance, each once. Tables are entered cell by
// cell, nested ones included; block content controls are not.
std::vector<std::string> collect_template_variables(std::span<const BlockContent> blocks);

// Whether the text read from a part with these bytes may hold a '{'. Every
// encoding the reader takes writes '{' as that byte, save UTF-16, whose
// ASCII comes with zero bytes; a character reference needs a '#'. Without
// any of the three, the part's model need not be walked for placeholders,
// which touches every run of a large body.
bool part_may_show_placeholder(std::string_view bytes);

// Names between '{' and '}' that start with a letter or '_' and continue
// with letters, digits, '_', '-' or '.'; each once, in order.
std::vector<std::string> scan_template_placeholders(std::string_view text);

}  // namespace docx_parse
