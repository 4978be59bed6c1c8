/*
 * Works out how a text run's slice looks apart from glyph shaping: its size in px, its shifted
 * baseline, its CSS font text, colour and effects, and the rectangles drawn around the text.
 * Background decorations (highlight and comment or revision tints) are meant to come before the
 * text, and underline and strike after it; has_foreground_decorations says whether the later step
 * adds anything. Every decoration gets a copy of the base metadata, except the final foreground
 * one, which takes it by move. Geometry goes through round3_number before it is stored.
 */
#include "docx_layout/display_build/run_text_style.hpp"

#include <cfloat>
#include <cmath>

#include <fmt/format.h>

#include "docx_layout/display_build/display_build_seams.hpp"
#include "docx_layout/display_build/run_metadata.hpp"

namespace docx_layout {

namespace {

// 11 pt × 96/72, the px size used when the run gives no size.
inline constexpr double RUN_STYLE_DEFAULT_SIZE = 14.666666666666666;  // 11 pt

// A whole number prints without a fraction, any other in its shortest form.
std::string run_style_size_text(double size) {
    // round3_number returns a DisplayNumber variant; visiting it formats whichever alternative it
    // holds, so the text depends on that alternative and not on a fixed precision.
    const DisplayNumber rounded = round3_number(size);
    return std::visit([](auto v) { return fmt::format("{}", v); }, rounded.value);
}

// One sixteenth of the size, rounded, with 1 px as the floor: 14.667 px gives round(0.917) = 1,
// and 32 px gives 2.
double run_style_rule_thickness(double size) {
    return std::max(1.0, std::round(0.0625 * size));
}

// Fills and returns the same decoration, so the caller can set metadata on the result straight
// away.
DecorationPrimitive& run_style_fill_decoration(DecorationPrimitive& deco, DecorationKind kind,
                                               std::string color, double x, double y, double w,
                                               double h) {
    deco.deco = kind;
    deco.x = round3_number(x);
    deco.y = round3_number(y);
    deco.w = round3_number(w);
    deco.h = round3_number(h);
    deco.color = std::move(color);
    return deco;
}

// Built where it stays: primitives are large, and each move copies one.
DecorationPrimitive& run_style_push_decoration(std::vector<Primitive>& primitives,
                                               DecorationKind kind, std::string color, double x,
                                               double y, double w, double h) {
    // The returned reference points into the vector. It must be used up before the next push,
    // which may reallocate the vector.
    return run_style_fill_decoration(primitives.emplace_back().kind.emplace<DecorationPrimitive>(),
                                     kind, std::move(color), x, y, w, h);
}

// `underline` given as true or as an object; anything else draws none.
bool run_style_own_underline(const RunAttrsIn& run) {
    // false, strings, numbers and null give no own underline, which is the same test
    // underline_decoration applies.
    return run.underline &&
           ((run.underline->is_bool() && run.underline->as_bool()) || run.underline->is_object());
}

// Rounded 3/16 of the size below the shifted baseline: 16 px puts the underline 3 px down.
double run_style_underline_y(double size, double shifted) {
    return shifted + std::round(0.1875 * size);
}

}  // namespace

// Points become px at 96/72, so 12 pt gives 16 px, or 12 px when the run is superscript or
// subscript.
double effective_font_size(const RunAttrsIn& run) {
    const double size = run.font_size ? *run.font_size * 96 / 72 : RUN_STYLE_DEFAULT_SIZE;
    return run.superscript == true || run.subscript == true ? size * 0.75 : size;
}

// The size here already has the 3/4 script reduction. A 12 pt superscript on baseline 100 gives
// 100 - 0.4 × 12 = 95.2. When both flags are set, both shifts apply.
double shifted_baseline(const RunAttrsIn& run, double baseline) {
    const double size = effective_font_size(run);
    double y = baseline - run.position_px.value_or(0);
    if (run.superscript == true) y -= 0.4 * size;
    if (run.subscript == true) y += 0.2 * size;
    return y;
}

// Deletion red overrides an explicit colour. Hyperlink blue applies only when the run has no
// colour and the link's no_default_style is not true.
std::string run_text_color(const RunAttrsIn& run) {
    if (run.is_deletion == true) return "#c62828";
    if (run.color) return *run.color;
    if (run.hyperlink && run.hyperlink->no_default_style != true) return "#0563c1";
    return "#000000";
}

// A bold italic 12 pt Arial run gives "italic 700 16px Arial, sans-serif". A run without a family
// gets "Calibri".
std::string css_font_text(const RunAttrsIn& run) {
    return fmt::format("{}{}{} {}px {}, sans-serif", run.italic == true ? "italic " : "",
                       run.small_caps == true ? "small-caps " : "",
                       run.bold == true ? "700" : "400",
                       run_style_size_text(effective_font_size(run)),
                       run.font_family ? std::string_view(*run.font_family) : "Calibri");
}

std::optional<std::string> text_effect_word(const RunAttrsIn& run) {
    if (run.emboss == true) return "emboss";
    if (run.imprint == true) return "imprint";
    if (run.text_shadow == true) return "shadow";
    return std::nullopt;
}

// A scale within DBL_EPSILON of 100 gives nothing. So does NaN, because the comparison is false
// and the negated test holds.
std::optional<DisplayNumber> run_horizontal_scale(const RunAttrsIn& run) {
    if (!run.horizontal_scale || !(std::abs(*run.horizontal_scale - 100) > DBL_EPSILON))
        return std::nullopt;
    return round3_number(*run.horizontal_scale);
}

// The colour comes from the object's "color" only when that is a string, else from the run's text
// colour. Dashed, DashDot and DashDotDot all draw dashed, Dotted draws dotted, and every other
// style is solid.
std::optional<DecorationPrimitive> underline_decoration(const RunAttrsIn& run,
                                                        PrimitiveMetadata metadata, double x,
                                                        double shifted, double width) {
    if (!run.underline) return std::nullopt;
    const platform::json::Value& underline = *run.underline;
    std::string color;
    // The style used when the underline is true, or is an object without a string "style".
    BorderLineStyle style = border_style_from_name(std::nullopt);
    if (underline.is_bool() && underline.as_bool()) {
        color = run_text_color(run);
    } else if (underline.is_object()) {
        const platform::json::Value* given_color = underline.find("color");
        color = given_color && given_color->is_string() ? std::string(given_color->as_string())
                                                        : run_text_color(run);
        const platform::json::Value* given_style = underline.find("style");
        if (given_style && given_style->is_string())
            style = border_style_from_name(given_style->as_string());
    } else {
        // Any other JSON value, including false, draws no underline.
        return std::nullopt;
    }
    const double size = effective_font_size(run);
    DecorationPrimitive deco;
    run_style_fill_decoration(deco, DecorationKind::Underline, std::move(color), x,
                              run_style_underline_y(size, shifted), width,
                              run_style_rule_thickness(size));
    deco.metadata = std::move(metadata);
    deco.dashed = style == BorderLineStyle::Dashed || style == BorderLineStyle::DashDot ||
                  style == BorderLineStyle::DashDotDot;
    deco.dotted = style == BorderLineStyle::Dotted;
    return deco;
}

// The highlight starts 0.8 of the size above the shifted baseline and is one size tall: 16 px on
// baseline 100 gives y 87.2 and h 16. Only the highlight carries a highlight_slice record.
void push_background_decorations(std::vector<Primitive>& primitives, const TextSlice& slice,
                                 const PrimitiveMetadata& base) {
    const RunAttrsIn& run = slice.run;
    if (run.highlight) {
        const double size = effective_font_size(run);
        const double shifted = shifted_baseline(run, slice.baseline);
        DecorationPrimitive& deco = run_style_push_decoration(
            primitives, DecorationKind::Highlight, *run.highlight, slice.x, shifted - 0.8 * size,
            slice.width, 0.8 * size + 0.2 * size);
        deco.metadata = base;
        deco.metadata.highlight_slice = highlight_slice_metadata(slice, size);
    }
    // Comment and revision tints span the whole line box, not the script-shifted glyph box. A run
    // flagged as both inserted and deleted gets both tints.
    const double box_height = slice.line_bottom - slice.line_top;
    const auto push_box = [&](DecorationKind kind, const char* color) {
        run_style_push_decoration(primitives, kind, color, slice.x, slice.line_top, slice.width,
                                  box_height)
            .metadata = base;
    };
    if (run.comment_ids && !run.comment_ids->empty())
        push_box(DecorationKind::CommentRange, "rgba(255, 212, 0, 0.15)");
    if (run.is_insertion == true) push_box(DecorationKind::Highlight, "rgba(52, 168, 83, 0.08)");
    if (run.is_deletion == true) push_box(DecorationKind::Highlight, "rgba(211, 47, 47, 0.08)");
}

// Mirrors the branches of push_foreground_decorations: an own underline, or insertion or hidden
// text, or strike or deletion.
bool has_foreground_decorations(const RunAttrsIn& run) {
    return run_style_own_underline(run) || run.is_insertion == true || run.hidden == true ||
           run.strike == true || run.is_deletion == true;
}

// rtl is set only for an odd bidi level. The clip reuses the text's own x and width after
// rounding, so it covers exactly the slice.
void push_slice_text_primitive(std::vector<Primitive>& primitives, const TextSlice& slice,
                               PrimitiveMetadata&& base) {
    const RunAttrsIn& run = slice.run;
    TextRunPrimitive& text = primitives.emplace_back().kind.emplace<TextRunPrimitive>();
    text.text = std::string(slice.text);
    text.x = round3_number(slice.x);
    text.baseline_y = round3_number(shifted_baseline(run, slice.baseline));
    text.width = round3_number(slice.width);
    text.font = css_font_text(run);
    text.color = run_text_color(run);
    if (run.letter_spacing) text.letter_spacing = round3_number(*run.letter_spacing);
    text.word_spacing = slice.word_spacing;
    if (slice.bidi_level % 2 == 1) text.rtl = true;
    text.horizontal_scale = run_horizontal_scale(run);
    if (slice.clip) text.paint_clip = ClipRect{.x = text.x, .w = text.width};
    text.all_caps = run.all_caps == true;
    text.small_caps = run.small_caps == true;
    text.hidden = run.hidden == true;
    text.text_outline = run.text_outline == true;
    text.text_shadow = text_effect_word(run);
    if (run.emphasis_mark) text.emphasis_mark = *run.emphasis_mark;
    if (run.text_effect) text.text_effect = *run.text_effect;
    text.metadata = std::move(base);
    // Must follow the move of base into metadata, which would otherwise overwrite it.
    if (run.modern_effects) text.metadata.modern_effects = *run.modern_effects;
}

// Strike is drawn for struck and deleted runs alike, 0.3 of the size above the shifted baseline
// and rounded: 16 px gives 5 px up and 1 px thick.
void push_foreground_decorations(std::vector<Primitive>& primitives, const TextSlice& slice,
                                 PrimitiveMetadata&& base) {
    const RunAttrsIn& run = slice.run;
    const double size = effective_font_size(run);
    const double shifted = shifted_baseline(run, slice.baseline);
    const double thickness = run_style_rule_thickness(size);
    const bool strike = run.strike == true || run.is_deletion == true;
    // The last decoration takes the base record itself.
    const auto underline_metadata = [&]() -> PrimitiveMetadata {
        // Copies base when a strike still follows and moves it otherwise, so base is moved exactly
        // once, into the last decoration pushed.
        return strike ? PrimitiveMetadata(base) : std::move(base);
    };
    if (run_style_own_underline(run)) {
        if (auto own =
                underline_decoration(run, underline_metadata(), slice.x, shifted, slice.width))
            primitives.emplace_back().kind.emplace<DecorationPrimitive>(std::move(*own));
    } else if (run.is_insertion == true || run.hidden == true) {
        // Insertion wins over hidden: a green dashed line. Hidden text alone gets a dotted line in
        // the text colour.
        const bool inserted = run.is_insertion == true;
        DecorationPrimitive& deco = run_style_push_decoration(
            primitives, DecorationKind::Underline, inserted ? "#2e7d32" : run_text_color(run),
            slice.x, run_style_underline_y(size, shifted), slice.width, thickness);
        deco.metadata = underline_metadata();
        deco.dashed = inserted;
        deco.dotted = !inserted;
    }
    if (strike) {
        run_style_push_decoration(primitives, DecorationKind::Strike, run_text_color(run), slice.x,
                                  shifted - std::round(0.3 * size), slice.width, thickness)
            .metadata = std::move(base);
    }
}

}  // namespace docx_layout
