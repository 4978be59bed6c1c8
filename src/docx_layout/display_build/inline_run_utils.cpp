/*
 * Helpers for the runs of a line. One decides whether a wrap mode takes a picture out of the line,
 * one gives a field's displayed text, one estimates a text's width in pixels when no measured
 * advances exist, and one cuts a run into pieces that each have a single bidi level. The estimate
 * and the split count characters the same way, in upper-case form for all-caps runs, so a piece's
 * share of a run's width follows from that count. split_level_runs reads one level per Unicode
 * scalar and advances the caller's character index, so successive calls over a line's runs must go
 * in line-text order.
 */
#include "docx_layout/display_build/inline_run_utils.hpp"

#include <algorithm>
#include <cmath>

#include "docx_layout/display_build/run_metadata.hpp"
#include "platform/core/utf8.hpp"
#include "platform/unicode/case_mapping.hpp"

namespace docx_layout {

namespace {

// All-caps runs count the characters of their upper-case form, so a run whose upper-case form is
// longer counts more; other runs count Unicode scalars.
std::uint64_t inline_run_char_count(std::string_view text, const RunAttrsIn& run) {
    return run.all_caps == true ? platform::unicode::upper_case_count(text)
                                : platform::scalar_count(text);
}

std::uint64_t inline_run_spaces(std::string_view text) {
    // Only U+0020 counts; no-break and other spaces are ordinary characters here.
    return static_cast<std::uint64_t>(std::count(text.begin(), text.end(), ' '));
}

}  // namespace

bool is_floating_wrap(const std::string* wrap) {
    if (!wrap) return false;
    return *wrap == "square" || *wrap == "tight" || *wrap == "through" || *wrap == "behind" ||
           *wrap == "inFront";
}

std::string field_display_text(const FieldRunIn& field, const BuildContext& context) {
    // A page label, when set, stands in for the page number; any other field type shows its
    // fallback, or nothing.
    if (field.field_type == "PAGE")
        return context.page_label ? *context.page_label : std::to_string(context.page_number);
    if (field.field_type == "NUMPAGES") return std::to_string(context.page_count);
    return field.fallback.value_or(std::string());
}

double estimate_text_width(std::string_view text, const RunAttrsIn& run, double default_size_pt) {
    const double count = static_cast<double>(inline_run_char_count(text, run));
    const double points = run.font_size && std::isfinite(*run.font_size) && *run.font_size > 0
                              ? *run.font_size
                              : default_size_pt;
    // Points become pixels at 96 per 72. With 12 pt (16 px), superscript (12 px), spacing 2 and
    // scale 50, ten characters give 0.5 × 10 × 14 = 70 px. Spacing outside (0, 1000] counts as 0
    // and a scale outside (0, 600] as 100.
    double size = points * 96 / 72;
    if (run.superscript == true || run.subscript == true) size *= 0.75;
    const double spacing = run.letter_spacing && std::isfinite(*run.letter_spacing) &&
                                   *run.letter_spacing > 0 && *run.letter_spacing <= 1000
                               ? *run.letter_spacing
                               : 0;
    const double scale = run.horizontal_scale && std::isfinite(*run.horizontal_scale) &&
                                 *run.horizontal_scale > 0 && *run.horizontal_scale <= 600
                             ? *run.horizontal_scale / 100
                             : 1;
    return scale * count * (size + spacing);
}

void split_level_runs(std::vector<LevelPiece>& out, std::string_view text, const RunAttrsIn& run,
                      std::optional<std::int64_t> start, std::optional<std::int64_t> end,
                      double width, double word_spacing, std::span<const std::uint8_t> levels,
                      std::size_t& char_index, std::uint8_t default_level) {
    // Empty text still yields one piece with the whole width and range at the default level, and
    // it consumes no level.
    if (text.empty()) {
        out.push_back({.text = text,
                       .width = width,
                       .doc_start = start,
                       .doc_end = end,
                       .level = default_level});
        return;
    }
    const auto level_at = [&](std::size_t i) {
        return i < levels.size() ? levels[i] : default_level;
    };
    const double total = static_cast<double>(inline_run_char_count(text, run));
    const double spaces_total = static_cast<double>(inline_run_spaces(text));
    std::size_t pos = 0;
    std::size_t index = char_index;
    std::uint64_t units = 0;
    while (pos < text.size()) {
        const std::size_t piece_start = pos;
        const std::uint64_t unit_start = units;
        const std::uint8_t level = level_at(index);
        while (pos < text.size()) {
            // Each piece takes at least one character and ends where the level changes; units
            // count UTF-16 code units, two for a scalar above U+FFFF.
            if (pos > piece_start && level_at(index) != level) break;
            const char32_t c = platform::next_scalar(text, pos);
            units += c > 0xFFFF ? 2 : 1;
            ++index;
        }
        const std::string_view piece = text.substr(piece_start, pos - piece_start);
        const double share =
            total > 0 ? static_cast<double>(inline_run_char_count(piece, run)) / total : 0;
        // Width is shared by character count; with word spacing, each space first gets the spacing
        // and the rest is shared. Take width 100, spacing 5 and two spaces in the run: a piece
        // holding one space and half the characters gets 5 + 90 × 0.5 = 50.
        const double piece_width =
            word_spacing > 0 ? static_cast<double>(inline_run_spaces(piece)) * word_spacing +
                                   (width - spaces_total * word_spacing) * share
                             : width * share;
        const bool last = pos >= text.size();
        LevelPiece item{.text = piece,
                        .width = piece_width,
                        .utf16_start = unit_start,
                        .utf16_end = units,
                        .level = level};
        if (start) {
            // Document positions are the start plus the piece's UTF-16 offsets, saturating. The
            // last piece ends at the given end when there is one; without a start, only the last
            // piece gets an end.
            item.doc_start = saturating_position(*start, unit_start);
            item.doc_end = last && end ? *end : saturating_position(*start, units);
        } else if (last) {
            item.doc_end = end;
        }
        out.push_back(item);
    }
    // The index moves by scalars, not UTF-16 units, matching one level per scalar.
    char_index = index;
}

}  // namespace docx_layout
