#pragma once
// The options of the four whole-document reads as the binding hands them
// over, and their checks: the story selection settled (defaulted, sorted,
// repeats dropped) and each limit held to its bounds. A failed check is a
// refusal that ends the read before anything is built.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "docx_edit/errors/read_refusal.hpp"
#include "docx_edit/export_walk/walk_state.hpp"
#include "platform/core/default_max_bytes.hpp"

namespace docx_edit {

struct ExportOptions {
    std::optional<std::vector<StoryCategory>> stories;  // none: not given
    RevisionView revision_view = RevisionView::Accepted;
    std::optional<bool> include_formatting;
    std::optional<std::uint32_t> max_blocks;
    std::optional<std::uint32_t> max_bytes;
};

struct ControlReadOptions {
    std::optional<std::vector<StoryCategory>> stories;
    std::optional<std::uint32_t> max_controls;
    std::optional<std::uint32_t> max_bytes;
};

struct ValidatedControlReadOptions {
    std::vector<StoryCategory> stories;  // non-empty, ascending, each once
    std::uint64_t max_controls = 10000;
    std::uint64_t max_bytes = platform::DEFAULT_MAX_BYTES;
};

inline constexpr std::uint32_t MAX_BLOCKS_LIMIT = 1000000;
inline constexpr std::uint32_t MAX_CONTROLS_LIMIT = 1000000;
inline constexpr std::uint32_t MIN_READ_BYTES = 1024;
inline constexpr std::uint32_t MAX_READ_BYTES = 67108864;

std::expected<ValidatedExportOptions, ReadRefusal> check_export_options(
    const ExportOptions& options);
std::expected<ValidatedControlReadOptions, ReadRefusal> check_control_read_options(
    const ControlReadOptions& options);

// The names the Python options accept, matched exactly.
std::optional<StoryCategory> parse_story_category(std::string_view name);
std::optional<RevisionView> parse_revision_view(std::string_view name);

}  // namespace docx_edit
