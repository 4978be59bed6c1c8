#pragma once
// Small services the line painter applies to a line's runs: whether a
// picture floats out of the line, the text a field shows, a width estimate
// for text without measured advances, and one run cut into pieces of one
// bidi level each with their share of its width.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx_layout/display_build/build_context.hpp"
#include "docx_layout/wire/run_in.hpp"

namespace docx_layout {

// "square", "tight", "through", "behind" and "inFront", exactly.
bool is_floating_wrap(const std::string* wrap);

// A page number or page count for "PAGE" and "NUMPAGES", else the fallback.
std::string field_display_text(const FieldRunIn& field, const BuildContext& context);

// Px for `text` in the run's size (`default_size_pt` when it has none),
// spacing and scale; capitals counted in their upper-case form.
double estimate_text_width(std::string_view text, const RunAttrsIn& run, double default_size_pt);

struct LevelPiece {
    std::string_view text;  // a part of the text handed in
    double width = 0;
    std::optional<std::int64_t> doc_start;
    std::optional<std::int64_t> doc_end;
    std::uint64_t utf16_start = 0;  // within the run
    std::uint64_t utf16_end = 0;
    std::uint8_t level = 0;
};

// Appends one piece per stretch of characters of one level. `levels` holds
// one level per character of the paragraph's line text, from
// `char_index`, which moves past the text's characters.
void split_level_runs(std::vector<LevelPiece>& out, std::string_view text, const RunAttrsIn& run,
                      std::optional<std::int64_t> start, std::optional<std::int64_t> end,
                      double width, double word_spacing, std::span<const std::uint8_t> levels,
                      std::size_t& char_index, std::uint8_t default_level);

}  // namespace docx_layout
