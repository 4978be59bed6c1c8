#pragma once
// The TypeError texts of argument binding. `function` is the callable as the
// user sees it: "Document.open()", or "render_docx_markdown()".

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace python_call_rules {

enum class ParameterKind { Positional, Keyword };

std::string missing_arguments_message(std::string_view function, ParameterKind kind,
                                      std::span<const std::string_view> names);
std::string unexpected_keyword_message(std::string_view function, std::string_view name);
std::string multiple_values_message(std::string_view function, std::string_view name);
std::string too_many_positional_message(std::string_view function, std::size_t min_positional,
                                        std::size_t max_positional, std::size_t given);

}  // namespace python_call_rules
