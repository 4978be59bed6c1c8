/*
 * Reads the paragraph facts pagination needs again and again: summed line heights, emptiness, and
 * the space before and after.
 */
#include "docx_layout/pagination/block_facts.hpp"

#include <variant>

namespace docx_layout {

double lines_height(std::span<const TypesetRow> lines) {
    double sum = 0;
    // Each line adds its float skip too, so two lines of 14 with one skip of 6 give 34.
    for (const auto& line : lines) sum += line_height(line);
    return sum;
}

bool is_empty_paragraph(const ParagraphBlock& paragraph) {
    if (paragraph.runs.empty()) return true;
    if (paragraph.runs.size() != 1) return false;
    // A single run that is not text, such as an image, makes the paragraph non-empty.
    const auto* text = std::get_if<TextRun>(&paragraph.runs.front().kind);
    return text && text->text.empty();
}

double spacing_before(const ParagraphBlock& p) {
    if (!p.attrs || !p.attrs->spacing) return 0;
    return p.attrs->spacing->before.value_or(0);
}

double spacing_after(const ParagraphBlock& p) {
    if (!p.attrs || !p.attrs->spacing) return 0;
    return p.attrs->spacing->after.value_or(0);
}

double flow_space_before(const ParagraphBlock& p) {
    if (!is_empty_paragraph(p)) return spacing_before(p);
    const bool explicit_before =
        p.attrs && p.attrs->spacing_explicit && p.attrs->spacing_explicit->before.value_or(false);
    return explicit_before ? spacing_before(p) : 0;
}

}  // namespace docx_layout
