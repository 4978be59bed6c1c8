/*
 * Turns one text slice into primitives: emit_text_run pushes the background decorations, then
 * tries glyph runs and otherwise falls back to one text primitive, then pushes the foreground
 * decorations. Glyph runs need a font chain found under run_chain_name in the slice's font
 * context, and a run with none of the caps, hidden, shadow, emboss, imprint, outline, emphasis or
 * effect styling. The slice text is split by face over the chain and each segment is shaped.
 * Glyphs are then placed by one running pen that adds word spacing and East Asian auto spacing. If
 * any segment fails to shape, the whole slice is drawn as text.
 */
#include "docx_layout/display_build/text_run_emit.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "docx_layout/display_build/run_metadata.hpp"
#include "docx_layout/display_build/run_text_style.hpp"
#include "ooxml_text/fonts/face_segments.hpp"
#include "ooxml_text/fonts/shaping_features.hpp"
#include "platform/core/saturating.hpp"
#include "platform/core/utf8.hpp"
#include "platform/unicode/case_mapping.hpp"

namespace docx_layout {

namespace {

using ooxml_text::FontId;
using ooxml_text::SpacingCharClass;

// Extra space after the character at `offset` of a segment's text.
struct SpacingInsertion {
    // A byte offset into the segment's text where a character starts; the amount is added to the
    // advance of the glyph whose cluster range holds this offset.
    std::size_t offset = 0;
    float amount = 0;
};

// A byte range of the slice text that is shaped with one font; the UTF-16 offsets are counted from
// the slice's start and turn into document positions.
struct GlyphSegment {
    std::string_view text;
    FontId font = 0;
    std::uint64_t utf16_start = 0;
    std::uint64_t utf16_end = 0;
};

// Half-points, rounded half away from zero and held to the unsigned 32-bit range.
std::uint32_t text_run_half_points(double value) {
    // For example, 27.5 rounds to 28; run_kerning_on feeds this doubled point values and sizes in
    // pixels times 1.5.
    return platform::saturate_from_float<std::uint32_t>(std::round(value));
}

// The optional flags are compared with != true, so an absent flag counts as off; any flag that is
// set sends the slice down the text-primitive path.
bool text_run_plain_enough(const RunAttrsIn& run) {
    return run.all_caps != true && run.small_caps != true && run.hidden != true &&
           run.text_shadow != true && run.emboss != true && run.imprint != true &&
           run.text_outline != true && !run.emphasis_mark && !run.text_effect;
}

std::span<const FontId> text_run_chain(const TextSlice& slice) {
    // An empty span means no glyph runs: there is no font context, the text is empty, the run is
    // styled, or no chain is registered under the run's name.
    if (!slice.fonts || slice.text.empty() || !text_run_plain_enough(slice.run)) return {};
    const auto found = slice.fonts->chains.find(run_chain_name(slice.run));
    if (found == slice.fonts->chains.end()) return {};
    return found->second;
}

char32_t text_run_first_char(std::string_view text) {
    // Callers check that the text is non-empty before calling this.
    std::size_t pos = 0;
    return platform::next_scalar(text, pos);
}

bool text_run_spacing_pair(SpacingCharClass a, SpacingCharClass b, const TextSlice& slice) {
    using enum SpacingCharClass;
    // The pairs work both ways: East Asian beside a letter follows auto_space_de and beside a
    // digit follows auto_space_dn, in either order; any other pair, two East Asian characters
    // included, gets no space.
    if (a == EastAsian && b == Letter) return slice.auto_space_de;
    if (a == EastAsian && b == Digit) return slice.auto_space_dn;
    if (a == Letter && b == EastAsian) return slice.auto_space_de;
    if (a == Digit && b == EastAsian) return slice.auto_space_dn;
    return false;
}

// Walks the segment's scalars and remembers the byte start and class of the one before; for "中A"
// with auto_space_de on, 中 starts at 0 and A at 3, which gives one insertion {0, amount}, added
// after 中.
std::vector<SpacingInsertion> text_run_spacing(const GlyphSegment& segment,
                                               const GlyphSegment* next, float amount,
                                               const TextSlice& slice) {
    std::vector<SpacingInsertion> out;
    std::optional<std::pair<std::size_t, SpacingCharClass>> previous;
    for (std::size_t pos = 0; pos < segment.text.size();) {
        const std::size_t at = pos;
        const SpacingCharClass cls =
            ooxml_text::spacing_char_class(platform::next_scalar(segment.text, pos));
        if (previous && text_run_spacing_pair(previous->second, cls, slice))
            out.push_back({previous->first, amount});
        // This is set only after the check, so a segment's first character is only ever compared
        // with the character that follows it.
        previous.emplace(at, cls);
    }
    // Across a face boundary, the segment's last character is compared with the next segment's
    // first, so the space is added once, on this segment's side.
    if (previous && next && !next->text.empty() &&
        text_run_spacing_pair(previous->second,
                              ooxml_text::spacing_char_class(text_run_first_char(next->text)),
                              slice))
        out.push_back({previous->first, amount});
    return out;
}

std::vector<GlyphSegment> text_run_segments(const TextSlice& slice, std::span<const FontId> chain,
                                            const ooxml_text::FontStore& store) {
    std::vector<GlyphSegment> out;
    // Segments come out in logical order, each a byte substring of the slice text.
    for (const ooxml_text::FaceSegment& face : ooxml_text::split_by_face(store, chain, slice.text))
        out.push_back({slice.text.substr(face.start, face.end - face.start), face.font,
                       face.utf16_start, face.utf16_end});
    return out;
}

// The glyph runs of the slice in visiting order, or none when any segment
// fails to shape.
std::optional<std::vector<GlyphRunPrimitive>> text_run_glyph_runs(const TextSlice& slice,
                                                                  std::span<const FontId> chain,
                                                                  const PrimitiveMetadata& base) {
    const ooxml_text::FontStore& store = slice.fonts->store;
    const RunAttrsIn& run = slice.run;
    const std::vector<GlyphSegment> segments = text_run_segments(slice, chain, store);
    const double size = effective_font_size(run);
    // An odd bidi level shapes the slice right to left and reverses the order the segments are
    // visited in.
    const bool rtl = slice.bidi_level % 2 == 1;
    const auto direction =
        rtl ? ooxml_text::TextDirection::RightToLeft : ooxml_text::TextDirection::LeftToRight;
    const std::vector<ooxml_text::ShapingFeature> features =
        ooxml_text::default_shaping_features(run_kerning_on(run, size));
    // Auto space is a quarter of the font size: 4px at 16px.
    const float spacing_amount = static_cast<float>(size) * 0.25f;
    // Auto spacing is off in right-to-left slices, when both flags are off, or when the size is
    // not positive.
    const bool spacing = !rtl && (slice.auto_space_de || slice.auto_space_dn) && spacing_amount > 0;
    const double baseline = shifted_baseline(run, slice.baseline);
    const double word_spacing = slice.word_spacing ? slice.word_spacing->to_double() : 0;
    const std::string font_text = css_font_text(run);
    const std::string color = run_text_color(run);

    std::vector<GlyphRunPrimitive> runs;
    runs.reserve(segments.size());
    double pen = 0;
    double last_advance = 0;
    for (std::size_t k = 0; k < segments.size(); ++k) {
        // The pen only moves rightward from slice.x, so a right-to-left slice places its logically
        // last segment first.
        const std::size_t index = rtl ? segments.size() - 1 - k : k;
        const GlyphSegment& segment = segments[index];
        // This is judged by logical index, not by visiting order, so the next-segment lookup for
        // spacing and the doc_end choice both follow the text.
        const bool last_in_text = index + 1 == segments.size();
        auto shaped = store.shape_text(segment.font, segment.text, static_cast<float>(size),
                                       features, direction, std::nullopt);
        // A single shaping failure throws away all runs built so far.
        if (!shaped) return std::nullopt;
        const std::vector<SpacingInsertion> insertions =
            spacing ? text_run_spacing(segment, last_in_text ? nullptr : &segments[index + 1],
                                       spacing_amount, slice)
                    : std::vector<SpacingInsertion>{};
        GlyphRunPrimitive& glyph_run = runs.emplace_back();
        glyph_run.font_id = segment.font;
        glyph_run.size = round3_number(size).to_double();
        glyph_run.color = color;
        glyph_run.text = std::string(segment.text);
        glyph_run.glyphs.reserve(shaped->size());
        for (std::size_t g = 0; g < shaped->size(); ++g) {
            const ooxml_text::ShapedGlyph& glyph = (*shaped)[g];
            double advance = glyph.x_advance;
            // Word spacing is added only to glyphs whose cluster byte is a space, and only when
            // that cluster lies inside the segment.
            if (word_spacing != 0 && glyph.cluster < segment.text.size() &&
                segment.text[glyph.cluster] == ' ')
                advance += word_spacing;
            if (!insertions.empty()) {
                // A glyph's cluster runs up to the next glyph's cluster, or to the end of the text
                // for the last glyph; with clusters 0 and 3, an insertion at offset 0 widens only
                // the first glyph.
                const std::size_t end =
                    g + 1 < shaped->size() ? (*shaped)[g + 1].cluster : segment.text.size();
                for (const SpacingInsertion& insertion : insertions)
                    if (insertion.offset >= glyph.cluster && insertion.offset < end)
                        advance += insertion.amount;
            }
            glyph_run.glyphs.push_back({
                .id = glyph.glyph_id,
                .x = round3_number(slice.x + pen + glyph.x_offset).to_double(),
                .y = round3_number(baseline - glyph.y_offset).to_double(),
                .cluster = glyph.cluster,
                .advance = round3_number(advance).to_double(),
                .logical_order = slice.logical_order,
                .bidi_level =
                    slice.measured ? std::optional<std::uint8_t>(slice.bidi_level) : std::nullopt,
            });
            pen += advance;
            last_advance = advance;
        }
        // The clip spans only the slice's horizontal extent; its y and h are left absent.
        if (slice.clip)
            glyph_run.paint_clip =
                ClipRect{.x = round3_number(slice.x), .w = round3_number(slice.width)};
        glyph_run.word_spacing = slice.word_spacing;
        if (rtl) glyph_run.rtl = true;
        glyph_run.horizontal_scale = run_horizontal_scale(run);
        // Each run starts from its own copy of base, and then the document range is narrowed to
        // its segment.
        PrimitiveMetadata& meta = glyph_run.metadata = base;
        if (slice.doc_start) {
            // The start is slice.doc_start plus the segment's UTF-16 start. The logically last
            // segment takes slice.doc_end unchanged, and the others end at doc_start plus their
            // UTF-16 end.
            meta.doc_start = saturating_position(*slice.doc_start, segment.utf16_start);
            meta.doc_end = last_in_text ? slice.doc_end
                                        : saturating_position(*slice.doc_start, segment.utf16_end);
        } else {
            // Without a start, only the logically last segment carries an end.
            meta.doc_start = std::nullopt;
            meta.doc_end = last_in_text ? slice.doc_end : std::nullopt;
        }
        meta.fallback_font = font_text;
        if (run.modern_effects) meta.modern_effects = *run.modern_effects;
    }
    // The measured advance is the truth: the last glyph absorbs what shaping
    // made narrower or wider.
    if (slice.measured && !runs.empty() && !runs.back().glyphs.empty()) {
        PlacedGlyph& last = runs.back().glyphs.back();
        // For example, pen 100 against a measured width of 102 with a last advance of 10 gives 12.
        // In a right-to-left slice this glyph belongs to the logically first segment, because that
        // segment is placed last.
        last.advance = round3_number(last_advance + slice.width - pen).to_double();
    }
    return runs;
}

}  // namespace

std::string run_chain_name(const RunAttrsIn& run) {
    // For example, "Times New Roman" in bold comes out as "times new roman|1|0"; only a bold or
    // italic that is explicitly true gives "1".
    std::string name =
        platform::unicode::lower_case(run.font_family ? *run.font_family : std::string("Calibri"));
    name += run.bold == true ? "|1" : "|0";
    name += run.italic == true ? "|1" : "|0";
    return name;
}

bool run_kerning_on(const RunAttrsIn& run, double font_size) {
    if (!run.kerning_min_pt) return false;
    // The minimum in points is doubled into half points, and the size in pixels times 1.5 is also
    // in half points: a minimum of 14pt gives 28, and an 18.67px size gives 28, so kerning is on.
    // A zero minimum keeps kerning off.
    const std::uint32_t minimum = text_run_half_points(2 * *run.kerning_min_pt);
    return minimum != 0 && text_run_half_points(1.5 * font_size) >= minimum;
}

void emit_text_run(std::vector<Primitive>& primitives, const TextSlice& slice) {
    PrimitiveMetadata base = run_base_metadata(slice);
    push_background_decorations(primitives, slice, base);
    // This stays false when no chain is found or shaping fails, and then the text primitive draws
    // the slice.
    bool drawn = false;
    if (const std::span<const FontId> chain = text_run_chain(slice); !chain.empty()) {
        if (auto runs = text_run_glyph_runs(slice, chain, base)) {
            for (GlyphRunPrimitive& run : *runs)
                primitives.emplace_back().kind.emplace<GlyphRunPrimitive>(std::move(run));
            drawn = true;
        }
    }
    const bool decorated = has_foreground_decorations(slice.run);
    // When decorations follow, the text primitive gets a copy of base, so that base can still be
    // moved into the foreground decorations.
    if (!drawn)
        push_slice_text_primitive(primitives, slice,
                                  decorated ? PrimitiveMetadata(base) : std::move(base));
    if (decorated) push_foreground_decorations(primitives, slice, std::move(base));
}

}  // namespace docx_layout
