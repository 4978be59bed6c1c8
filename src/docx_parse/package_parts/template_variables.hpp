#pragma once
// Placeholder names such as {name} in the body text, and the plain text of a
// paragraph that the views and the text edit also use.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/inline.hpp"

namespace docx_parse {

// Names in order of first appearance, each once. Tables are entered cell by
// cell, nested ones included; block content controls are not.
std::vector<std::string> collect_template_variables(std::span<const BlockContent> blocks);

// Names between '{' and '}' that start with a letter or '_' and continue
// with letters, digits, '_', '-' or '.'; each once, in order.
std::vector<std::string> scan_template_placeholders(std::string_view text);

// Run text, tabs and breaks; only the text of hyperlinks and field results.
std::string paragraph_plain_text(std::span<const ParagraphContent> content);

}  // namespace docx_parse
