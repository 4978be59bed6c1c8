#pragma once
// Inputs several seeding tests share: a style context read from a styles
// array written as JSON.

#include "docx_edit/seed/style_context.hpp"
#include "json_text.hpp"

namespace seed_test {

inline docx_edit::seed::StyleContext styles_from(const char* styles) {
    const platform::json::Value value = J(styles);
    return docx_edit::seed::StyleContext::from_styles(&value);
}

}  // namespace seed_test
