/*
 * Renders a document's stories to Markdown under a byte limit. render_markdown checks the limit
 * and writes one header comment per story. Each top-level block goes through render_blocks into
 * its own string, which is appended only if both the estimate and the actual bytes fit. Otherwise
 * output stops and that block's anchors, list state and lossy messages are rolled back.
 * render_blocks writes an anchor comment, then the body from block_body, then any blocks that
 * fields produced. MarkdownRenderer carries the shared state: output, per-block estimate, anchors,
 * list and skip flags, lossy sets and the stop flag.
 */
#include "docx_edit/markdown/markdown_renderer.hpp"

#include <fmt/format.h>

#include <variant>

#include "docx_edit/markdown/escaping.hpp"
#include "docx_edit/markdown/inline_renderer.hpp"
#include "docx_edit/markdown/table_renderer.hpp"
#include "platform/core/default_max_bytes.hpp"
#include "platform/core/utf8.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_edit::markdown {
namespace {

// A number Markdown can carry as an ordered list marker: one to nine
// digits and a closing "." or ")".
bool is_simple_number(std::string_view marker) {
    // The size range is 2 to 10: one to nine digits plus the closing character. For example, "1."
    // passes while "." and "a." fail.
    if (marker.size() < 2 || marker.size() > 10) return false;
    const char last = marker.back();
    if (last != '.' && last != ')') return false;
    for (const char c : marker.substr(0, marker.size() - 1))
        if (c < '0' || c > '9') return false;
    return true;
}

// A missing or hidden marker falls back to "-" and is noted as lossy. A bullet or an empty marker
// gives a plain "-". A simple number is kept as it is. Anything else is written as text after "-",
// for example "iv." gives "- iv.".
std::string list_marker(MarkdownRenderer& renderer, const ListInfo& list) {
    if (!list.marker) {
        renderer.note_lossy(lossy::UNRESOLVED_MARKER);
        return "-";
    }
    if (list.marker_hidden) {
        renderer.note_lossy(lossy::HIDDEN_MARKER);
        return "-";
    }
    if (list.format == "bullet" || list.marker->empty()) return "-";
    if (is_simple_number(*list.marker)) return *list.marker;
    renderer.note_lossy(lossy::LITERAL_MARKER);
    // The marker opens the item's text: one that reads as a list marker or
    // a heading of its own ("- 3 -", "#3") would nest a block in the item.
    return "- " + escape_line_start(escape_text(*list.marker));
}

// Four spaces per level. For example, level 2 gives 8 spaces.
std::string indentation(std::uint8_t level) {
    return std::string(4u * level, ' ');
}

// The inlines of a heading or list item, whose leading white space the
// layout drops: the estimate leaves it out too.
std::string render_trimmed_inlines(MarkdownRenderer& renderer, const std::vector<Inline>& inlines) {
    // While the flag is set, charge does not count white space; the first non-space scalar clears
    // it. Resetting it afterwards covers inlines that held only white space.
    renderer.skip_leading_space = true;
    std::string text = render_inlines(renderer, inlines);
    renderer.skip_leading_space = false;
    return text.substr(leading_white_space(text));
}

// Blocks are collected in document order. The references point into the content, which must
// outlive the vector.
void collect_field_result_blocks(const std::vector<Inline>& inlines,
                                 std::vector<std::reference_wrapper<const Block>>& out) {
    for (const Inline& item : inlines) {
        if (const auto* field = inline_kind_if<FieldInline>(item.kind)) {
            if (const auto* result = std::get_if<InlineResult>(&field->cached_result))
                collect_field_result_blocks(result->inlines, out);
            else if (const auto* blocks = std::get_if<BlocksResult>(&field->cached_result))
                out.insert(out.end(), blocks->blocks.begin(), blocks->blocks.end());
        } else if (const auto* control = inline_kind_if<ContentControlInline>(item.kind)) {
            collect_field_result_blocks(control->inlines, out);
        }
    }
}

std::string block_body(MarkdownRenderer& renderer, const Block& block, std::string_view prefix) {
    return std::visit(
        [&](const auto& kind) -> std::string {
            using K = std::decay_t<decltype(kind)>;
            // The prefix is the note definition label, passed for a note story's first block.
            // Every line start is escaped after rendering.
            if constexpr (std::is_same_v<K, ParagraphBlock>) {
                return fmt::format(
                    "{}{}\n\n", prefix,
                    escape_line_starts(render_inlines(renderer, kind.paragraph.inlines)));
            } else if constexpr (std::is_same_v<K, HeadingBlock>) {
                // Outline levels above 5 are clamped and noted as lossy. For example, level 0
                // gives "#" and level 7 gives "######".
                if (kind.heading.outline_level > 5) renderer.note_lossy(lossy::DEEP_HEADING);
                const std::size_t level = std::min<std::size_t>(kind.heading.outline_level, 5) + 1;
                // A heading is a single line, so hard breaks become <br>.
                const std::string text = replace_all(
                    render_trimmed_inlines(renderer, kind.paragraph.inlines), HARD_BREAK, "<br>");
                return fmt::format("{}{} {}\n\n", prefix, std::string(level, '#'), text);
            } else if constexpr (std::is_same_v<K, ListItemBlock>) {
                // The marker is computed first, so its lossy note belongs to this block.
                const std::string marker = list_marker(renderer, kind.list);
                // The leading white space goes first, so that what follows
                // it is escaped where the line really starts.
                const std::string text =
                    escape_line_starts(render_trimmed_inlines(renderer, kind.paragraph.inlines));
                // Marks the list as open, so the next non-list block starts with a separating
                // newline. Items end with a single "\n" so that consecutive items form one list.
                renderer.in_list = true;
                return fmt::format("{}{}{} {}\n", prefix, indentation(kind.list.level), marker,
                                   text);
            } else if constexpr (std::is_same_v<K, TableBlock>) {
                return render_table(renderer, kind.table) + "\n";
            } else if constexpr (std::is_same_v<K, ContentControlBlock>) {
                // Each inner block gets its own anchor and body through render_blocks. The note
                // prefix is not passed to inner blocks.
                std::string text;
                for (const Block& inner : kind.blocks) {
                    if (!renderer.within_limit()) break;
                    text += render_blocks(renderer, inner);
                }
                return text;
            } else if constexpr (std::is_same_v<K, SectionBreakBlock>) {
                return fmt::format("<!-- docx-section-break: {} -->\n\n", name_of(kind.break_type));
            } else if constexpr (std::is_same_v<K, BreakBlock>) {
                return fmt::format("<!-- docx-break: {} -->\n\n", name_of(kind.break_type));
            } else {
                // Every remaining block kind is written as an unsupported comment. The element is
                // escaped.
                return fmt::format("<!-- docx-unsupported: {} -->\n\n",
                                   escape_comment(kind.element));
            }
        },
        block.kind);
}

Diagnostic info_diagnostic(DiagnosticCode code, DiagnosticSeverity severity,
                           std::string_view message) {
    return Diagnostic{code, severity, std::nullopt, std::string(message)};
}

}  // namespace

// Each white space scalar adds 1 unless leading space is being skipped. Any other scalar adds its
// UTF-8 byte count and ends skipping. For example, "  é" adds 2 with skipping and 4 without.
// Charging stops as soon as the limit is passed.
bool MarkdownRenderer::charge(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        if (!within_limit()) return false;
        const std::size_t start = pos;
        if (platform::unicode::is_unicode_space(platform::next_scalar(text, pos))) {
            if (!skip_leading_space) ++estimate;
        } else {
            estimate += pos - start;
            skip_leading_space = false;
        }
    }
    return within_limit();
}

void MarkdownRenderer::note_lossy(std::string_view message) {
    // Only a message's first occurrence is recorded in lossy_new. A cut block can then erase
    // exactly what it added.
    if (lossy_seen.insert(message).second) lossy_new.push_back(message);
}

std::string anchor_marker(MarkdownRenderer& renderer, const Block& block) {
    // Names are numbered by the anchor count. For example, the third anchor is "docx-export:2".
    // The charge result is not checked here; callers check within_limit afterwards.
    std::string name = fmt::format("docx-export:{}", renderer.anchors.size());
    renderer.charge(name);
    renderer.anchors.push_back(MarkdownAnchor{name, block.anchor});
    return fmt::format("<!-- {} -->", name);
}

// Only paragraphs, headings and list items carry inlines that can hold field result blocks.
const std::vector<Inline>* paragraph_inlines(const BlockKind& kind) {
    if (const auto* p = std::get_if<ParagraphBlock>(&kind)) return &p->paragraph.inlines;
    if (const auto* h = std::get_if<HeadingBlock>(&kind)) return &h->paragraph.inlines;
    if (const auto* l = std::get_if<ListItemBlock>(&kind)) return &l->paragraph.inlines;
    return nullptr;
}

std::vector<std::reference_wrapper<const Block>> field_result_blocks(
    const std::vector<Inline>& inlines) {
    std::vector<std::reference_wrapper<const Block>> out;
    collect_field_result_blocks(inlines, out);
    return out;
}

std::string render_blocks(MarkdownRenderer& renderer, const Block& block, std::string_view prefix) {
    std::string text;
    const bool list_item = std::holds_alternative<ListItemBlock>(block.kind);
    // Leaving a list writes a newline, so the following block does not join the last item.
    if (!list_item && renderer.in_list) {
        renderer.in_list = false;
        text += '\n';
    }
    // The indentation puts the anchor comment at the item's level. The body adds its own
    // indentation again.
    if (list_item) text += indentation(std::get<ListItemBlock>(block.kind).list.level);
    text += anchor_marker(renderer, block);
    text += '\n';
    text += block_body(renderer, block, prefix);
    if (const auto* inlines = paragraph_inlines(block.kind)) {
        const auto results = field_result_blocks(*inlines);
        // Field result blocks are written after the paragraph as separate blocks, which is noted
        // as lossy.
        if (!results.empty()) renderer.note_lossy(lossy::FIELD_RESULT_BLOCKS);
        for (const Block& result : results) {
            if (!renderer.within_limit()) break;
            text += render_blocks(renderer, result);
        }
    }
    return text;
}

std::expected<MarkdownResult, ReadRefusal> render_markdown(const DocxStructuredContent& content,
                                                           std::optional<std::uint64_t> max_bytes) {
    const std::uint64_t limit = max_bytes.value_or(platform::DEFAULT_MAX_BYTES);
    // Limits below MIN_MAX_BYTES are invalid options; limits above MAX_MAX_BYTES exceed what is
    // allowed. Both are refused before anything renders.
    if (limit < MIN_MAX_BYTES)
        return std::unexpected(
            ReadRefusal{RefusalCode::InvalidOptions, std::nullopt,
                        fmt::format("maxBytes must be at least {}", MIN_MAX_BYTES)});
    if (limit > MAX_MAX_BYTES)
        return std::unexpected(
            ReadRefusal{RefusalCode::LimitExceeded, std::nullopt,
                        fmt::format("maxBytes may be at most {}", MAX_MAX_BYTES)});
    MarkdownRenderer renderer(limit);
    for (const ExportStory& story : content.stories) {
        const std::string header = fmt::format("<!-- docx-story: {} {} -->\n\n",
                                               escape_comment(story.story), name_of(story.kind));
        // A header that would not fit stops output before it is written.
        if (renderer.stopped || renderer.out.size() + header.size() > limit) {
            renderer.stopped = true;
            break;
        }
        renderer.out += header;
        std::string prefix;
        // Only a story's first block gets the definition label, matching the "[^fn-…]" and
        // "[^en-…]" references written by the inline renderer.
        if (story.note_id && story.kind == StoryKind::Footnote)
            prefix = fmt::format("[^fn-{}]: ", note_label(*story.note_id));
        if (story.note_id && story.kind == StoryKind::Endnote)
            prefix = fmt::format("[^en-{}]: ", note_label(*story.note_id));
        for (std::size_t i = 0; i < story.blocks.size() && !renderer.stopped; ++i) {
            const std::size_t anchors_before = renderer.anchors.size();
            const bool in_list_before = renderer.in_list;
            // The estimate and new lossy messages start fresh for each top-level block. Nested
            // render_blocks calls share them.
            renderer.estimate = 0;
            renderer.lossy_new.clear();
            const std::string text =
                render_blocks(renderer, story.blocks[i], i == 0 ? std::string_view(prefix) : "");
            // Both the charged estimate and the real output size must fit.
            if (renderer.within_limit() && renderer.out.size() + text.size() <= limit) {
                renderer.out += text;
                continue;
            }
            // Cut: the block and everything after it are left out, and what
            // it added to the anchors and the lossy messages goes with it.
            renderer.stopped = true;
            // Anchors, list state and lossy messages return to their state before the block, so
            // nothing refers to text that was left out.
            renderer.anchors.resize(anchors_before);
            renderer.in_list = in_list_before;
            for (const std::string_view message : renderer.lossy_new)
                renderer.lossy_seen.erase(message);
        }
        if (renderer.stopped) break;
        // A story that ends inside a list gets a closing newline, unless the output is already at
        // the limit.
        if (renderer.in_list) {
            renderer.in_list = false;
            if (renderer.out.size() < limit)
                renderer.out += '\n';
            else
                renderer.stopped = true;
        }
    }

    MarkdownResult result;
    result.diagnostics = content.diagnostics;
    // Each lossy message appears once, since lossy_seen keeps no duplicates.
    for (const std::string_view message : renderer.lossy_seen)
        result.diagnostics.push_back(
            info_diagnostic(DiagnosticCode::MarkdownLossy, DiagnosticSeverity::Info, message));
    if (renderer.stopped)
        result.diagnostics.push_back(info_diagnostic(
            DiagnosticCode::Truncated, DiagnosticSeverity::Warning, MARKDOWN_TRUNCATED));
    // An empty output leaves markdown at its default and skips the trailing newline.
    if (!renderer.out.empty()) {
        // The text never starts with white space: it opens with a story header.
        result.markdown = std::string(platform::unicode::trim_unicode_space(renderer.out));
        result.markdown += '\n';
    }
    result.anchors = std::move(renderer.anchors);
    // The result is truncated if the input was already truncated or if rendering stopped.
    result.truncated = content.truncated || renderer.stopped;
    return result;
}

}  // namespace docx_edit::markdown
