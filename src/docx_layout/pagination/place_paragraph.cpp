// Paragraph placement: the typeset lines cut into pieces that fit the
// columns, with the source range and the text of every line of each piece.

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "docx_layout/pagination/block_facts.hpp"
#include "docx_layout/pagination/place.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace docx_layout::place {

namespace {

constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

// Where the last cut of a run's text fell, so the lines of a paragraph walk
// each run once instead of from its start at every line.
struct RunTextCursor {
    // UTF-16 units before the last cut and the byte offset where they end.
    std::uint64_t units = 0;
    std::size_t byte = 0;
};

// The text runs' lengths in UTF-16 units and their cut cursors, made once
// per paragraph.
class ParagraphText {
  public:
    // Runs that are not text keep length zero; each text run is measured once, here.
    explicit ParagraphText(const std::vector<Run>& runs) : runs_(runs) {
        lengths_.resize(runs.size());
        cursors_.resize(runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i)
            if (const auto* text = std::get_if<TextRun>(&runs[i].kind))
                lengths_[i] = platform::unicode::utf16_length(text->text);
    }

    std::uint64_t length(std::size_t run) const { return lengths_[run]; }

    // The text of units [a, b) of a text run; a half surrogate pair left at
    // either end becomes U+FFFD.
    std::string slice(std::size_t run, std::uint64_t a, std::uint64_t b) {
        const std::string& text = std::get<TextRun>(runs_[run].kind).text;
        // A whole run returns its text unchanged without moving the cursor, as every middle run of
        // a line does.
        if (a == 0 && b == lengths_[run]) return text;
        if (a >= b) return {};
        // Example: a run of 'a', one supplementary character and 'b' is 4 units and 6 bytes; units
        // [0, 2) give 'a' plus U+FFFD, and units [2, 4) start inside the pair, skip its 4 bytes
        // and give U+FFFD plus 'b'.
        const auto start = cut(run, text, a);
        const auto end = cut(run, text, b);
        std::string out;
        std::size_t from = start.byte;
        if (start.inside_pair) {
            out += REPLACEMENT_CHARACTER;
            from += 4;  // past the supplementary character whose low half starts here
        }
        if (end.byte > from) out.append(text, from, end.byte - from);
        // An end inside a pair stops at the byte where that character starts, so its high half is
        // replaced rather than copied.
        if (end.inside_pair) out += REPLACEMENT_CHARACTER;
        return out;
    }

  private:
    platform::unicode::Utf8Cut cut(std::size_t run, const std::string& text, std::uint64_t units) {
        RunTextCursor& cursor = cursors_[run];
        // Cuts are expected to move forward within a run; a cut behind the cursor walks again from
        // the run's start, which stays correct but costs a full walk.
        if (units < cursor.units) cursor = {};
        auto found = platform::unicode::utf8_cut(std::string_view(text).substr(cursor.byte),
                                                 units - cursor.units);
        found.byte += cursor.byte;
        // After a cut inside a pair the cursor stays one unit back, at the start of the
        // supplementary character where the reported byte lies, so the next walk starts on a
        // character boundary.
        cursor = {found.inside_pair ? units - 1 : units, found.byte};
        return found;
    }

    const std::vector<Run>& runs_;
    std::vector<std::uint64_t> lengths_;
    std::vector<RunTextCursor> cursors_;
};

std::optional<double> run_pm_start(const Run& run) {
    return std::visit(
        []<class R>(const R& r) -> std::optional<double> {
            if constexpr (std::is_same_v<R, UnsupportedRun>)
                return std::nullopt;
            else
                return r.pm_start;
        },
        run.kind);
}

std::optional<double> line_start_position(const ParagraphBlock& p, const ParagraphText& text,
                                          const TypesetRow& line) {
    if (line.head_run >= p.runs.size()) return std::nullopt;
    const Run& run = p.runs[line.head_run];
    if (std::holds_alternative<TextRun>(run.kind)) {
        const auto& start = std::get<TextRun>(run.kind).pm_start;
        if (!start) return std::nullopt;
        // A text line starts at the run's start plus the head character clamped to the run's
        // length: start 10 and head_char 3 give 13.
        return *start + static_cast<double>(std::min(line.head_char, text.length(line.head_run)));
    }
    return run_pm_start(run);
}

std::optional<double> line_end_position(const ParagraphBlock& p, const ParagraphText& text,
                                        const TypesetRow& line) {
    if (line.tail_run >= p.runs.size()) return std::nullopt;
    const Run& run = p.runs[line.tail_run];
    return std::visit(
        [&]<class R>(const R& r) -> std::optional<double> {
            if constexpr (std::is_same_v<R, UnsupportedRun>) {
                return std::nullopt;
            } else if constexpr (std::is_same_v<R, TextRun>) {
                // A text run without a start falls back to its end; with one, the end is its start
                // plus the tail character, clamped like the head.
                if (!r.pm_start) return r.pm_end;
                return *r.pm_start +
                       static_cast<double>(std::min(line.tail_char, text.length(line.tail_run)));
            } else {
                // Other kinds end at their own end, else one past their start, else have no
                // position.
                if (r.pm_end) return r.pm_end;
                if (r.pm_start) return *r.pm_start + 1;
                return std::nullopt;
            }
        },
        run.kind);
}

ResolvedLine resolve_line(const ParagraphBlock& p, ParagraphText& text, const TypesetRow& line,
                          const std::shared_ptr<const void>& owner) {
    ResolvedLine resolved;
    // An inverted line, or one starting past the last run, resolves to no segments;
    // check_paragraph skips the same lines.
    if (line.head_run > line.tail_run || line.head_run >= p.runs.size()) return resolved;
    // A tail past the last run is cut back to it, and that run then keeps its full length because
    // it is not the tail.
    const std::uint64_t last = std::min<std::uint64_t>(line.tail_run, p.runs.size() - 1);
    resolved.segments.reserve(last - line.head_run + 1);
    for (std::uint64_t r = line.head_run; r <= last; ++r) {
        const Run& run = p.runs[r];
        // The aliasing shared_ptr points at the run while sharing ownership with `owner`, so each
        // segment keeps the paragraph alive.
        ResolvedLineSegment segment{std::shared_ptr<const Run>(owner, &run), {}};
        if (std::holds_alternative<TextRun>(run.kind)) {
            const std::uint64_t length = text.length(r);
            // Only the head run starts at head_char and only the tail run stops at tail_char; both
            // ends are clamped to the run's length and the end never falls before the start, so a
            // bad range gives empty text.
            const std::uint64_t a = std::min(r == line.head_run ? line.head_char : 0, length);
            const std::uint64_t b =
                std::max(std::min(r == line.tail_run ? line.tail_char : length, length), a);
            segment.text = text.slice(r, a, b);
        }
        resolved.segments.push_back(std::move(segment));
    }
    return resolved;
}

// One paragraph's placement state: its lines, spacing and rules.
struct ParagraphPlacement {
    const ParagraphBlock& paragraph;
    const ParagraphExtent& measure;
    Paginator& paginator;
    const std::shared_ptr<const void>& owner;
    ParagraphText text;
    double space_before = 0;
    double space_after = 0;
    bool widow_control = true;

    // The larger of the previous pending space after and this space before less the suppressed
    // amount (floored at zero): pending 12, before 18 and suppressed 10 give max(12, 8) = 12.
    double first_gap(const ColumnRegion& region) const {
        const double before = std::max(space_before - paginator.suppressed_space_before, 0.0);
        return std::max(region.pending_space_after, before);
    }

    Fragment piece(std::size_t s, std::size_t k, double height) {
        const std::size_t n = measure.lines.size();
        const auto& lines = measure.lines;
        ParagraphFragment fragment;
        fragment.head.block_id = paragraph.id;
        fragment.from_line = s;
        fragment.to_line = s + k;
        fragment.height = height;
        fragment.carried_from_prev = s > 0;
        fragment.carried_to_next = s + k < n;
        // The first piece takes the paragraph's own start when it has one, later pieces their
        // first line's start; the end mirrors this with the last piece and its last line, and
        // either falls back to the paragraph's value.
        std::optional<double> start = s == 0 && paragraph.pm_start
                                          ? paragraph.pm_start
                                          : line_start_position(paragraph, text, lines[s]);
        if (!start) start = paragraph.pm_start;
        std::optional<double> end = s + k == n && paragraph.pm_end
                                        ? paragraph.pm_end
                                        : line_end_position(paragraph, text, lines[s + k - 1]);
        if (!end) end = paragraph.pm_end;
        // A range that would be empty or reversed becomes one position wide.
        if (start && end && *start >= *end) end = *start + 1;
        fragment.head.pm_start = start;
        fragment.head.pm_end = end;
        std::vector<ResolvedLine> resolved;
        resolved.reserve(k);
        for (std::size_t j = s; j < s + k; ++j)
            resolved.push_back(resolve_line(paragraph, text, lines[j], owner));
        fragment.resolved_lines = std::move(resolved);
        return Fragment{std::move(fragment)};
    }

    // With no typeset lines the paragraph still takes its spacing, through a zero-height fragment
    // holding its range and an empty line list.
    void place_without_lines() {
        ParagraphFragment fragment;
        fragment.head.block_id = paragraph.id;
        fragment.head.pm_start = paragraph.pm_start;
        fragment.head.pm_end = paragraph.pm_end;
        fragment.resolved_lines.emplace();
        paginator.place_fragment(Fragment{std::move(fragment)}, 0, space_before, space_after);
    }

    void keep_together() {
        const std::size_t n = measure.lines.size();
        // Applies to a paragraph kept together and, under widow control, to two or three lines,
        // where any split leaves a single line on one side.
        if (!keeps_lines(paragraph) && !(widow_control && (n == 2 || n == 3))) return;
        const ColumnRegion& region = paginator.current_region();
        const double sum = lines_height(measure.lines);
        const double gap = first_gap(region);
        // Moves only when the lines fit an empty column but not the room at the cursor; a
        // paragraph taller than a column is split as usual.
        if (sum <= region.bottom_y - region.top_y &&
            sum + gap > paginator.room(region).bottom - region.cursor_y)
            paginator.find_room(sum + gap);
    }

    void place_lines() {
        const auto& lines = measure.lines;
        const std::size_t n = lines.size();
        keep_together();
        std::size_t s = 0;
        while (s < n) {
            const ColumnRegion& region = paginator.current_region();
            const double gap = s == 0 ? first_gap(region) : 0;
            const double available = paginator.room(region).bottom - region.cursor_y - gap;
            // A band standing where the piece would start: the piece starts
            // below it, where the room is measured again.
            if (!(line_height(lines[s]) <= available) &&
                paginator.pass_band(paginator.current_region()))
                continue;
            // Lines are taken while their sum fits, and the `!(x <= available)` form also treats
            // NaN as not fitting. A first line that does not fit is taken alone, so every turn
            // places a line or moves on. Example: room 30 and lines of 12 give k = 2 and h = 24.
            std::size_t k = 0;
            double h = 0;
            while (s + k < n) {
                const double next = line_height(lines[s + k]);
                if (k > 0 && !(h + next <= available)) break;
                if (k == 0 && !(next <= available)) {
                    h = next;
                    k = 1;
                    break;
                }
                h += next;
                ++k;
            }
            // The orphan move only from below the top of the flow area: from
            // the top it could not do better, and with a first line taller
            // than the column but a second of negative height it would open
            // empty pages without end.
            if (widow_control && s == 0 && k == 1 && n > 1 && region.cursor_y > region.top_y &&
                region.bottom_y - region.top_y >=
                    gap + line_height(lines[0]) + line_height(lines[1])) {
                paginator.move_on();
                continue;
            }
            bool widow_moved = false;
            // A piece that would leave only the last line for later gives up its own last line, so
            // two lines carry on; k >= 3 keeps at least two here. Example: five lines with four
            // fitting place three and carry two.
            if (widow_control && k >= 3 && s + k == n - 1) {
                h -= line_height(lines[s + k - 1]);
                --k;
                widow_moved = true;
            }
            Fragment fragment = piece(s, k, h);
            // Space before goes only with the first piece and space after only with the last.
            paginator.place_fragment(std::move(fragment), h, s == 0 ? space_before : 0,
                                     s + k == n ? space_after : 0);
            // After a widow cut the flow moves on at once; otherwise find_room is asked for the
            // next line's height.
            if (s + k < n) {
                if (widow_moved)
                    paginator.move_on();
                else
                    paginator.find_room(lines[s + k].line_height);
            }
            s += k;
        }
    }
};

}  // namespace

std::expected<void, PaginationError> check_paragraph(const ParagraphBlock& paragraph,
                                                     const ParagraphExtent& measure) {
    for (const auto& run : paragraph.runs)
        if (std::holds_alternative<UnsupportedRun>(run.kind))
            return std::unexpected(PaginationError::unsupported("unknown run kind"));
    const std::uint64_t runs = paragraph.runs.size();
    // Allows twice the runs plus lines: 3 runs and 2 lines give 10, so two lines each spanning all
    // three runs (6 segments) pass.
    const std::uint64_t limit = 2 * (runs + measure.lines.size());
    std::uint64_t segments = 0;
    for (const auto& line : measure.lines) {
        // Counts segments exactly as resolve_line makes them: skipped lines add none, and a tail
        // past the last run is cut back, so the subtraction cannot underflow.
        if (line.head_run > line.tail_run || line.head_run >= runs) continue;
        segments += std::min<std::uint64_t>(line.tail_run, runs - 1) - line.head_run + 1;
        if (segments > limit)
            return std::unexpected(PaginationError::invalid(
                "layoutParagraph: typeset lines cover more runs than the paragraph holds"));
    }
    return {};
}

void place_paragraph(const ParagraphBlock& paragraph, const ParagraphExtent& measure,
                     Paginator& paginator, const std::shared_ptr<const void>& runs_owner) {
    // Spacing and widow control are read once here and stay fixed for every piece of the
    // paragraph.
    ParagraphPlacement placement{.paragraph = paragraph,
                                 .measure = measure,
                                 .paginator = paginator,
                                 .owner = runs_owner,
                                 .text = ParagraphText(paragraph.runs),
                                 .space_before = flow_space_before(paragraph),
                                 .space_after = spacing_after(paragraph),
                                 .widow_control = widow_control_on(paragraph)};
    if (measure.lines.empty())
        placement.place_without_lines();
    else
        placement.place_lines();
}

}  // namespace docx_layout::place
