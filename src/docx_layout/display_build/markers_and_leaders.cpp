// Line content the paragraph painter draws itself instead of shaping: the
// list marker before a paragraph's first line, and the leader and underline
// that fill a tab.

#include "docx_layout/display_build/markers_and_leaders.hpp"

#include <algorithm>
#include <cmath>

#include "docx_layout/display_build/run_text_style.hpp"

namespace docx_layout {

namespace {

// Both a count the run supplies and one worked out from the tab's width are held to this many
// copies.
constexpr std::uint64_t MARKERS_MAX_LEADER_COUNT = 10000;
// A leader's text is its glyph repeated; a long glyph would multiply into
// gigabytes, so copies past this many bytes stay out of the text. The
// metadata keeps the full count, which is what painting reads.
constexpr std::size_t MARKERS_MAX_LEADER_TEXT_BYTES = 64 * 1024;

// Returns the glyph min(count, 65536 / glyph size) times: a 3-byte glyph asked for 30000 copies
// yields 21845, or 65535 bytes. An empty glyph yields empty text.
std::string markers_repeat(std::string_view glyph, std::uint64_t count) {
    std::uint64_t fit = glyph.empty() ? 0 : MARKERS_MAX_LEADER_TEXT_BYTES / glyph.size();
    std::uint64_t copies = std::min(count, fit);
    std::string text;
    text.reserve(static_cast<std::size_t>(copies * glyph.size()));
    for (std::uint64_t i = 0; i < copies; ++i) text.append(glyph);
    return text;
}

// The range, order and level the leader and the underline share.
void markers_stamp_tab(PrimitiveMetadata& metadata, const TabLeaderRequest& tab) {
    metadata.doc_start = tab.run.pm_start;
    metadata.doc_end = tab.run.pm_end;
    // A logical order on the tab request takes precedence over the run's own.
    metadata.logical_order = tab.logical_order ? tab.logical_order : tab.run.attrs.logical_order;
    metadata.bidi_level = tab.run.attrs.bidi_level;
}

void markers_identity(PrimitiveMetadata& metadata, const BlockIdentity& identity) {
    metadata.block_id = identity.block_id;
    metadata.block_key = identity.block_key;
}

// Called only after paint_tab_leader has checked that the glyph is non-empty and its advance
// finite and positive, so the division below cannot be by zero.
void markers_glyph_leader(std::vector<Primitive>& primitives, const TabLeaderRequest& tab,
                          const LeaderGlyphIn& leader) {
    const std::string& glyph = *leader.glyph;
    double advance = *leader.advance;
    std::uint64_t count;
    if (leader.count) {
        count = *leader.count;
    } else {
        // A tab 50 wide with a glyph advance of 4 fits floor(12.5) = 12 copies. A tab narrower
        // than one glyph still gets one copy, and a huge fit is clamped before it is converted to
        // an integer.
        double fit = std::floor(tab.advance / advance);
        count = fit >= static_cast<double>(MARKERS_MAX_LEADER_COUNT)
                    ? MARKERS_MAX_LEADER_COUNT
                    : static_cast<std::uint64_t>(std::max(1.0, fit));
    }
    // An explicit count is held to the same cap.
    count = std::min(count, MARKERS_MAX_LEADER_COUNT);
    const RunAttrsIn& attrs = tab.run.attrs;
    bool rtl = attrs.rtl.value_or(false);

    TextRunPrimitive text;
    text.text = markers_repeat(glyph, count);
    text.x = round3_number(tab.pen_x);
    text.baseline_y = round3_number(tab.baseline);
    // The text spans the whole tab advance rather than count times the glyph advance.
    text.width = round3_number(tab.advance);
    text.font = css_font_text(attrs);
    text.color = run_text_color(attrs);
    text.horizontal_scale = run_horizontal_scale(attrs);
    if (rtl) text.rtl = true;

    LeaderGlyphMetadata meta;
    meta.count = count;
    meta.x = text.x;
    meta.baseline_y = text.baseline_y;
    meta.advance = round3_number(advance);
    meta.width = text.width;
    // The point size is converted to pixels: 12 becomes 16.
    if (leader.font_size) meta.size = round3_number(*leader.font_size * 96.0 / 72.0);
    meta.glyph = glyph;
    meta.font = leader.font;
    meta.color = text.color;
    if (rtl) meta.rtl = true;
    // The metadata keeps the full count even when markers_repeat cut the text short.
    text.metadata.leader_glyphs = std::move(meta);
    markers_stamp_tab(text.metadata, tab);
    markers_identity(text.metadata, tab.identity);
    primitives.push_back(Primitive{std::move(text)});
}

// Offsets scale with the run's font size: at size 16 the thickness is 1, dots and hyphens sit 4
// above the baseline, and underscores 3 below it. Any other style name draws nothing.
void markers_style_leader(std::vector<Primitive>& primitives, const TabLeaderRequest& tab,
                          std::string_view style) {
    double size = effective_font_size(tab.run.attrs);
    double thickness = std::max(1.0, std::round(size * 0.0625));
    double y, h = thickness;
    bool dashed = false, dotted = false;
    if (style == "dot" || style == "middleDot") {
        y = tab.baseline - std::round(size * 0.25);
        dotted = true;
    } else if (style == "hyphen") {
        y = tab.baseline - std::round(size * 0.25);
        dashed = true;
    } else if (style == "heavy") {
        y = tab.baseline + std::round(size * 0.1875);
        // A heavy leader is at least 2 thick.
        h = std::max(2.0, thickness);
    } else if (style == "underscore") {
        y = tab.baseline + std::round(size * 0.1875);
    } else {
        return;
    }
    DecorationPrimitive line{.deco = DecorationKind::Underline,
                             .x = round3_number(tab.pen_x),
                             .y = round3_number(y),
                             .w = round3_number(tab.advance),
                             .h = round3_number(h),
                             .color = run_text_color(tab.run.attrs),
                             .dashed = dashed,
                             .dotted = dotted};
    markers_stamp_tab(line.metadata, tab);
    markers_identity(line.metadata, tab.identity);
    primitives.push_back(Primitive{std::move(line)});
}

// Only an underline object whose style is the string "words" or "none" leaves the tab without an
// underline.
bool markers_underline_skipped(const RunAttrsIn& attrs) {
    if (!attrs.underline || !attrs.underline->is_object()) return false;
    const platform::json::Value* style = attrs.underline->as_object().find("style");
    if (!style || !style->is_string()) return false;
    return style->as_string() == "words" || style->as_string() == "none";
}

// Family and size fall back to the paragraph defaults; bold and italic come only from the marker's
// own attributes.
RunAttrsIn list_marker_style(const ParaAttrsIn& attrs) {
    RunAttrsIn style;
    style.font_family =
        attrs.list_marker_font_family ? attrs.list_marker_font_family : attrs.default_font_family;
    style.font_size =
        attrs.list_marker_font_size ? attrs.list_marker_font_size : attrs.default_font_size;
    style.bold = attrs.list_marker_bold;
    style.italic = attrs.list_marker_italic;
    return style;
}

}  // namespace

// The marker fills the hanging indent, and overhangs it when larger.
double list_marker_width(const ParaAttrsIn& attrs, double hanging) {
    // The font size 11 with a hanging indent of 18 gives 18; a negative hanging of -5 counts as
    // zero and gives 11.
    return std::max(effective_font_size(list_marker_style(attrs)), std::max(hanging, 0.0));
}

// Nothing is drawn for an absent, empty or hidden marker.
void paint_list_marker(std::vector<Primitive>& primitives, const ListMarkerRequest& request) {
    const ParaAttrsIn& attrs = request.attrs;
    if (!attrs.list_marker || attrs.list_marker->empty() ||
        attrs.list_marker_hidden.value_or(false))
        return;
    const RunAttrsIn style = list_marker_style(attrs);
    const double width = list_marker_width(attrs, request.hanging);

    TextRunPrimitive text;
    text.text = *attrs.list_marker;
    // A left-to-right marker ends at the line start: line_start_x 72 and width 18 put it at 54. A
    // right-to-left marker starts just past the content's end.
    text.x = round3_number(request.rtl ? request.line_start_x + request.content_width
                                       : request.line_start_x - width);
    text.baseline_y = round3_number(request.baseline);
    text.width = round3_number(width);
    text.font = css_font_text(style);
    if (request.rtl) text.rtl = true;
    // Insert and delete revisions override the marker's own color; black is the default.
    if (attrs.list_marker_revision == RevisionKind::Ins)
        text.color = "#2e7d32";
    else if (attrs.list_marker_revision == RevisionKind::Del)
        text.color = "#c62828";
    else
        text.color = attrs.list_marker_color.value_or("#000000");
    text.metadata.list_marker = true;
    text.metadata.list_marker_revision = attrs.list_marker_revision;
    markers_identity(text.metadata, request.identity);
    primitives.push_back(Primitive{std::move(text)});
}

// The tab ends at the nearest stop past the pen, so that stop alone decides
// the leader: a stop without one draws none, even when a later stop has one.
std::optional<std::string> tab_leader_style(const std::optional<std::vector<TabStopIn>>& tabs,
                                            double distance) {
    // Stops that are cleared or have no position are skipped. The chosen stop is the one with the
    // smallest position whose pos / 15 exceeds distance + 0.5: at distance 100, pos 1500 gives 100
    // and is passed over, while 1515 gives 101 and qualifies.
    if (!tabs) return std::nullopt;
    const TabStopIn* best = nullptr;
    for (const TabStopIn& stop : *tabs) {
        if (stop.val == "clear" || !stop.pos) continue;
        if (!(*stop.pos / 15.0 > distance + 0.5)) continue;
        if (!best || *stop.pos < *best->pos) best = &stop;
    }
    // A leader named "none" counts as no leader.
    if (!best || !best->leader || *best->leader == "none") return std::nullopt;
    return best->leader;
}

void paint_tab_leader(std::vector<Primitive>& primitives, const TabLeaderRequest& tab) {
    // A zero, negative or NaN advance draws nothing at all, not even the underline.
    if (!(tab.advance > 0)) return;
    const RunAttrsIn& attrs = tab.run.attrs;
    // When the run carries a leader glyph, it alone decides the leader: an empty glyph or a bad
    // advance draws none, and the paragraph's tab stops are not consulted.
    if (tab.run.leader_glyphs && tab.run.leader_glyphs->glyph) {
        const LeaderGlyphIn& leader = *tab.run.leader_glyphs;
        if (!leader.glyph->empty() && leader.advance && std::isfinite(*leader.advance) &&
            *leader.advance > 0)
            markers_glyph_leader(primitives, tab, leader);
    } else if (tab.block.attrs) {
        // The distance is measured from the fragment's left edge.
        if (auto style = tab_leader_style(tab.block.attrs->tabs, tab.pen_x - tab.fragment_x))
            markers_style_leader(primitives, tab, *style);
    }

    // The underline is drawn whether or not a leader was, at the run's shifted baseline.
    if (markers_underline_skipped(attrs)) return;
    PrimitiveMetadata metadata;
    markers_stamp_tab(metadata, tab);
    if (auto underline = underline_decoration(attrs, metadata, tab.pen_x,
                                              shifted_baseline(attrs, tab.baseline), tab.advance))
        primitives.push_back(Primitive{std::move(*underline)});
}

const FieldWidthEntry* field_widths_for(const BuildContext& context,
                                        std::optional<std::int64_t> pm_start) {
    if (!context.field_widths || !pm_start) return nullptr;
    // Keyed by start position: of two entries for one field the later wins.
    const auto& entries = *context.field_widths;
    // Searched from the back, so the last entry for a start position is the one returned; null
    // when there are no field widths or no start position.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (entry->pm_start == *pm_start) return &*entry;
    return nullptr;
}

}  // namespace docx_layout
