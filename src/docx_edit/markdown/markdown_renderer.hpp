#pragma once
// Markdown from a structured export: story headers, a marker comment before
// every block tied to the block's anchor, headings, list items, paragraphs,
// tables, notes and breaks, under a byte limit that keeps whole top-level
// blocks only. What Markdown cannot carry is reported once per kind of loss
// as a "markdown-lossy" diagnostic. The renderer reads the export record
// alone, so it serves an export and an export read back from JSON alike.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "docx_edit/errors/read_refusal.hpp"
#include "docx_edit/markdown/markdown_result.hpp"
#include "docx_edit/structured/structured_content.hpp"

namespace docx_edit::markdown {

inline constexpr std::uint64_t MIN_MAX_BYTES = 1024;
inline constexpr std::uint64_t MAX_MAX_BYTES = 67108864;

// The lossy-conversion messages, in the order they are reported.
namespace lossy {
inline constexpr std::string_view FIELD_RESULT_BLOCKS =
    "Field results that span blocks are rendered after their paragraph.";
inline constexpr std::string_view DEEP_HEADING =
    "Heading levels deeper than 6 are rendered as level 6.";
inline constexpr std::string_view HIDDEN_MARKER = "Hidden list markers are rendered as bullets.";
inline constexpr std::string_view HIDDEN_TEXT = "Hidden text is rendered as visible text.";
inline constexpr std::string_view UNSAFE_LINK =
    "Link targets other than http, https, mailto and internal anchors are not linked.";
inline constexpr std::string_view LITERAL_MARKER =
    "List markers Markdown cannot number are kept as literal text.";
inline constexpr std::string_view HTML_MARKER =
    "List markers without a rendered value are left out of HTML tables.";
inline constexpr std::string_view SKIPPED_GRID_COLUMNS =
    "Skipped grid columns are not rendered in HTML tables.";
inline constexpr std::string_view UNRESOLVED_MARKER =
    "Unresolved list markers are rendered as bullets.";
inline constexpr std::string_view NESTED_LINK =
    "Links inside links are rendered as text of the enclosing link.";
}  // namespace lossy

inline constexpr std::string_view MARKDOWN_TRUNCATED =
    "The Markdown stopped at its byte limit; content after this point is not included.";

// The state of one render.
struct MarkdownRenderer {
    explicit MarkdownRenderer(std::uint64_t max_bytes) : limit(max_bytes) {}

    // Adds the text to the current block's estimate, character by character,
    // stopping as soon as the block no longer fits; whether it still fits.
    bool charge(std::string_view text);
    bool within_limit() const { return out.size() + estimate <= limit; }
    // Records a lossy conversion once per render.
    void note_lossy(std::string_view message);

    std::string out;  // whole accepted blocks only
    std::vector<MarkdownAnchor> anchors;
    std::set<std::string_view> lossy_seen;  // the fixed messages above, by their bytes
    std::vector<std::string_view> lossy_new;
    std::uint64_t estimate = 0;
    std::uint64_t limit;
    bool skip_leading_space = false;
    bool stopped = false;
    bool in_list = false;
};

// The whole render; refuses a byte limit outside 1024 to 67108864.
std::expected<MarkdownResult, ReadRefusal> render_markdown(const DocxStructuredContent& content,
                                                           std::optional<std::uint64_t> max_bytes);

// One block with everything nested in it; the prefix is a note definition
// label, given to the first block of a note story only.
std::string render_blocks(MarkdownRenderer& renderer, const Block& block,
                          std::string_view prefix = {});
// The block's marker comment; its anchor is recorded under the marker.
std::string anchor_marker(MarkdownRenderer& renderer, const Block& block);
// The inlines of a paragraph, heading or list item; none for other kinds.
const std::vector<Inline>* paragraph_inlines(const BlockKind& kind);
// The blocks of fields whose cached result is a list of blocks, in order,
// looking into inline field results and inline content controls.
std::vector<std::reference_wrapper<const Block>> field_result_blocks(
    const std::vector<Inline>& inlines);

}  // namespace docx_edit::markdown
