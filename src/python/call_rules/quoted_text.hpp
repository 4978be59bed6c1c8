#pragma once
// The quoted form of a text used by reprs and by messages that show a value
// the caller passed: double quotes around it, and every character a reader
// could not see or could confuse written as an escape.

#include <string>
#include <string_view>

namespace python_call_rules {

// `utf8` is UTF-8; a byte that does not decode is shown as U+FFFD.
std::string quoted_text(std::string_view utf8);

}  // namespace python_call_rules
