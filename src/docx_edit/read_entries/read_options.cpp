/*
 * Turns the optional options of the reads into validated ones or a ReadRefusal. The stories
 * default per read: the body alone for export, every category for control reads. An empty list is
 * refused, and a given list is sorted with repeats removed. Count and byte limits take defaults
 * when absent and must lie within fixed bounds. A value below its lower bound is InvalidOptions
 * and one above its upper bound is LimitExceeded.
 */
#include "docx_edit/read_entries/read_options.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/default_max_bytes.hpp"
#include "platform/core/expected.hpp"

namespace docx_edit {

namespace {

// This list also sets the search order of parse_story_category.
constexpr StoryCategory ALL_CATEGORIES[] = {StoryCategory::Body,     StoryCategory::Headers,
                                            StoryCategory::Footers,  StoryCategory::Footnotes,
                                            StoryCategory::Endnotes, StoryCategory::Comments};

ReadRefusal refusal(RefusalCode code, std::string message) {
    return ReadRefusal{code, std::nullopt, std::move(message)};
}

std::expected<std::vector<StoryCategory>, ReadRefusal> settle_stories(
    const std::optional<std::vector<StoryCategory>>& stories, std::vector<StoryCategory> defaults) {
    // An absent list takes the read's default, but an explicitly empty list is an error.
    if (!stories) return defaults;
    if (stories->empty())
        return std::unexpected(
            refusal(RefusalCode::InvalidOptions, "stories must name at least one category"));
    std::vector<StoryCategory> out = *stories;
    // Sorting puts equal categories side by side so that unique drops every repeat. A list naming
    // Footers twice keeps it once, ordered by the enumeration.
    std::ranges::sort(out);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::expected<std::uint64_t, ReadRefusal> check_max_bytes(std::optional<std::uint32_t> value) {
    // Absent means the platform default. Values from 1024 through 67108864 pass; for example, 512
    // is InvalidOptions and 100000000 is LimitExceeded.
    const std::uint64_t bytes = value.value_or(platform::DEFAULT_MAX_BYTES);
    if (bytes < MIN_READ_BYTES)
        return std::unexpected(
            refusal(RefusalCode::InvalidOptions,
                    fmt::format("maxBytes must be at least {}", MIN_READ_BYTES)));
    if (bytes > MAX_READ_BYTES)
        return std::unexpected(refusal(RefusalCode::LimitExceeded,
                                       fmt::format("maxBytes may be at most {}", MAX_READ_BYTES)));
    return bytes;
}

// A count limit of 1 to `most`, named as the options name it.
std::expected<std::uint64_t, ReadRefusal> check_count(std::optional<std::uint32_t> value,
                                                      std::string_view name, std::uint32_t most) {
    // Absent means 10000, the same value ValidatedControlReadOptions starts with. A value of 0 is
    // InvalidOptions, and 2000000 against MAX_CONTROLS_LIMIT is LimitExceeded.
    const std::uint64_t count = value.value_or(10000);
    if (count == 0)
        return std::unexpected(
            refusal(RefusalCode::InvalidOptions, fmt::format("{} must be at least 1", name)));
    if (count > most)
        return std::unexpected(
            refusal(RefusalCode::LimitExceeded, fmt::format("{} may be at most {}", name, most)));
    return count;
}

}  // namespace

std::expected<ValidatedExportOptions, ReadRefusal> check_export_options(
    const ExportOptions& options) {
    ValidatedExportOptions out;
    out.stories = TDX_TRY(settle_stories(options.stories, {StoryCategory::Body}));
    out.max_blocks = TDX_TRY(check_count(options.max_blocks, "maxBlocks", MAX_BLOCKS_LIMIT));
    // Formatting is included unless it is explicitly turned off. The revision view is already an
    // enumeration and is passed through unchecked.
    out.include_formatting = options.include_formatting.value_or(true);
    out.max_bytes = TDX_TRY(check_max_bytes(options.max_bytes));
    out.revision_view = options.revision_view;
    return out;
}

std::expected<ValidatedControlReadOptions, ReadRefusal> check_control_read_options(
    const ControlReadOptions& options) {
    ValidatedControlReadOptions out;
    out.stories = TDX_TRY(settle_stories(
        options.stories,
        std::vector<StoryCategory>(std::begin(ALL_CATEGORIES), std::end(ALL_CATEGORIES))));
    out.max_controls =
        TDX_TRY(check_count(options.max_controls, "maxControls", MAX_CONTROLS_LIMIT));
    out.max_bytes = TDX_TRY(check_max_bytes(options.max_bytes));
    return out;
}

std::optional<StoryCategory> parse_story_category(std::string_view name) {
    // A linear match on each category's name, so an unknown or differently cased name gives
    // nullopt.
    for (StoryCategory category : ALL_CATEGORIES)
        if (name_of(category) == name) return category;
    return std::nullopt;
}

std::optional<RevisionView> parse_revision_view(std::string_view name) {
    // Only the three listed views are tried; any other name gives nullopt.
    for (RevisionView view : {RevisionView::Accepted, RevisionView::Original, RevisionView::Markup})
        if (name_of(view) == name) return view;
    return std::nullopt;
}

}  // namespace docx_edit
