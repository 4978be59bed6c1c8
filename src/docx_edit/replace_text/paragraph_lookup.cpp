/*
 * Tells whether a paragraph has the only shapes replace_paragraph_text rewrites: no content, or
 * one run of text items alone.
 */
#include "docx_edit/replace_text/paragraph_lookup.hpp"

#include <algorithm>
#include <variant>

#include "docx_parse/model/run.hpp"

namespace docx_edit {

bool is_plain_single_run(const docx_parse::Paragraph& paragraph) {
    if (paragraph.content.empty()) return true;
    if (paragraph.content.size() != 1) return false;
    // Any other content kind, or any non-text item inside the run, fails the test.
    const auto* run = std::get_if<docx_parse::Run>(&paragraph.content.front().value);
    return run && std::all_of(run->content.begin(), run->content.end(), [](const auto& item) {
               return std::holds_alternative<docx_parse::RunText>(item);
           });
}

}  // namespace docx_edit
