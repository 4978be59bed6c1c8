/*
 * Merges a derived style's formatting records over its parent's, field by field. The run and
 * paragraph merges go through merge_frame_into, so an absent derived record leaves the base alone,
 * and an absent base takes a copy of the derived one. Only when both exist does the field lambda
 * edit the base in place; the copying versions copy the base first and then call the in-place
 * ones. Most fields follow set_wins, where a set derived value replaces the base whole. Underline,
 * colour, fonts, language, borders, numbering and first-line indents have their own rules. The
 * table-side merges combine colours field by field instead of replacing them.
 */
#include "docx_parse/styles/formatting_merge.hpp"

#include <array>

#include "docx_parse/styles/merge_rules.hpp"

namespace docx_parse {

namespace {

using merge_rules::merge_frame_into;
using merge_rules::set_wins;
using merge_rules::start_from;

// Member pointers to all twelve sides of Borders, walked by both border merges; a side left out of
// this list would never take the derived value and would keep the base's.
constexpr std::array BORDER_SIDES = {&Borders::top,     &Borders::bottom,  &Borders::left,
                                     &Borders::right,   &Borders::insideH, &Borders::insideV,
                                     &Borders::between, &Borders::bar,     &Borders::start,
                                     &Borders::end,     &Borders::tl2br,   &Borders::tr2bl};

// An automatic colour that says nothing else must not hide an inherited one.
bool is_bare_auto(const ColorValue& color) {
    return !color.rgb && !color.themeColor && !color.themeTint && !color.themeShade &&
           color.auto_ == true;
}

// The derived style always replaces the base style, but the colour falls back to the base's.
// Example: base {single, red} under derived {double, no colour} gives {double, red}.
void merge_underline(platform::Boxed<UnderlineValue>& base,
                     const platform::Boxed<UnderlineValue>& derived) {
    if (!derived) return;
    UnderlineValue result;
    result.style = derived->style;
    result.color = derived->color ? derived->color : (base ? base->color : std::nullopt);
    base = std::move(result);
}

// Run and paragraph shading replace colours whole.
void merge_run_shading(platform::Boxed<ShadingProperties>& base,
                       const platform::Boxed<ShadingProperties>& derived) {
    if (!derived) return;
    // start_from copies the base, or gives an empty record when the base is absent, so fields the
    // derived side leaves unset keep their base values.
    ShadingProperties result = start_from(base);
    set_wins(result.color, derived->color);
    set_wins(result.fill, derived->fill);
    set_wins(result.pattern, derived->pattern);
    base = std::move(result);
}

void merge_font_family(platform::Boxed<FontFamily>& base,
                       const platform::Boxed<FontFamily>& derived) {
    if (!derived) return;
    FontFamily result = start_from(base);
    // Each script's explicit font and theme font merge as a pair, so a derived theme font alone
    // clears the base's explicit font for that script.
    merge_font_slot_pair(result.ascii, result.asciiTheme, derived->ascii, derived->asciiTheme);
    merge_font_slot_pair(result.hAnsi, result.hAnsiTheme, derived->hAnsi, derived->hAnsiTheme);
    merge_font_slot_pair(result.eastAsia, result.eastAsiaTheme, derived->eastAsia,
                         derived->eastAsiaTheme);
    merge_font_slot_pair(result.cs, result.csTheme, derived->cs, derived->csTheme);
    set_wins(result.hint, derived->hint);
    base = std::move(result);
}

void merge_language(platform::Boxed<RunLanguage>& base,
                    const platform::Boxed<RunLanguage>& derived) {
    if (!derived) return;
    RunLanguage result = start_from(base);
    set_wins(result.latin, derived->latin);
    set_wins(result.eastAsia, derived->eastAsia);
    set_wins(result.bidi, derived->bidi);
    base = std::move(result);
}

// Paragraph borders replace each side whole, unlike table borders.
void merge_paragraph_borders(platform::Boxed<Borders>& base,
                             const platform::Boxed<Borders>& derived) {
    if (!derived) return;
    Borders result = start_from(base);
    // A side set in the derived value replaces the base side whole, size and colour included;
    // merge_border_set at 262 merges sides field by field instead.
    for (auto side : BORDER_SIDES) set_wins(result.*side, (*derived).*side);
    base = std::move(result);
}

void merge_numbering(std::optional<NumberingProperties>& base,
                     const std::optional<NumberingProperties>& derived) {
    if (!derived) return;
    NumberingProperties result = start_from(base);
    // numId and ilvl merge independently: a derived record with only ilvl keeps the base's numId.
    set_wins(result.numId, derived->numId);
    set_wins(result.ilvl, derived->ilvl);
    base = std::move(result);
}

// A first-line indent and its hanging flag come as a pair.
void merge_first_line(std::optional<double>& first_line, std::optional<bool>& hanging,
                      const std::optional<double>& derived_first_line,
                      const std::optional<bool>& derived_hanging) {
    // With no derived first-line value both base fields stay. Otherwise both are replaced
    // together, so base {360, hanging true} under derived {720, no hanging} gives {720, hanging
    // absent}.
    if (!derived_first_line) return;
    first_line = derived_first_line;
    hanging = derived_hanging;
}

}  // namespace

void merge_font_slot_pair(std::optional<std::string>& font, std::optional<std::string>& theme,
                          const std::optional<std::string>& derived_font,
                          const std::optional<std::string>& derived_theme) {
    // Returns early only when both derived values are absent; otherwise both are overwritten, and
    // the one the derived side omits becomes absent.
    if (!derived_font && !derived_theme) return;
    font = derived_font;
    theme = derived_theme;
}

namespace {

// On std::optional and platform::Boxed alike: a paragraph's mark formatting
// is boxed.
template <class Opt>
void merge_text_formatting_fields(Opt& base, const Opt& derived) {
    merge_frame_into(base, derived, [](TextFormatting& r, const TextFormatting& d) {
        // On/off flags, measures and text values each replace the base value only when the derived
        // value is set.
        for (auto flag :
             {&TextFormatting::bold, &TextFormatting::boldCs, &TextFormatting::italic,
              &TextFormatting::italicCs, &TextFormatting::strike, &TextFormatting::doubleStrike,
              &TextFormatting::smallCaps, &TextFormatting::allCaps, &TextFormatting::hidden,
              &TextFormatting::emboss, &TextFormatting::imprint, &TextFormatting::outline,
              &TextFormatting::shadow, &TextFormatting::rtl, &TextFormatting::cs,
              &TextFormatting::snapToGrid})
            set_wins(r.*flag, d.*flag);
        for (auto measure :
             {&TextFormatting::fontSize, &TextFormatting::fontSizeCs, &TextFormatting::spacing,
              &TextFormatting::position, &TextFormatting::scale, &TextFormatting::kerning})
            set_wins(r.*measure, d.*measure);
        for (auto text :
             {&TextFormatting::vertAlign, &TextFormatting::highlight, &TextFormatting::effect,
              &TextFormatting::emphasisMark, &TextFormatting::styleId})
            set_wins(r.*text, d.*text);
        set_wins(r.modernEffects, d.modernEffects);
        merge_underline(r.underline, d.underline);
        // A derived colour replaces the base colour whole, unless it is a bare automatic colour.
        if (d.color && !is_bare_auto(*d.color)) r.color = d.color;
        merge_run_shading(r.shading, d.shading);
        merge_font_family(r.fontFamily, d.fontFamily);
        merge_language(r.language, d.language);
    });
}

}  // namespace

void merge_text_formatting_into(std::optional<TextFormatting>& base,
                                const std::optional<TextFormatting>& derived) {
    merge_text_formatting_fields(base, derived);
}

std::optional<TextFormatting> merge_text_formatting(const std::optional<TextFormatting>& base,
                                                    const std::optional<TextFormatting>& derived) {
    // Copies the base once, then reuses the in-place merge so both entry points follow the same
    // rules.
    std::optional<TextFormatting> result = base;
    merge_text_formatting_into(result, derived);
    return result;
}

void merge_paragraph_formatting_into(std::optional<ParagraphFormatting>& base,
                                     const std::optional<ParagraphFormatting>& derived) {
    merge_frame_into(base, derived, [](ParagraphFormatting& r, const ParagraphFormatting& d) {
        using P = ParagraphFormatting;
        for (auto flag :
             {&P::bidi, &P::beforeAutospacing, &P::afterAutospacing, &P::keepNext, &P::keepLines,
              &P::widowControl, &P::pageBreakBefore, &P::contextualSpacing, &P::suppressLineNumbers,
              &P::suppressAutoHyphens, &P::snapToGrid, &P::autoSpaceDE, &P::autoSpaceDN})
            set_wins(r.*flag, d.*flag);
        for (auto measure : {&P::spaceBefore, &P::spaceAfter, &P::spaceBeforeLines,
                             &P::spaceAfterLines, &P::lineSpacing, &P::indentLeft, &P::indentRight,
                             &P::indentLeftChars, &P::indentRightChars, &P::outlineLevel})
            set_wins(r.*measure, d.*measure);
        for (auto text : {&P::alignment, &P::lineSpacingRule, &P::styleId})
            set_wins(r.*text, d.*text);
        // Paragraph shading, tabs, numPrFromStyle and the frame are replaced whole when set, with
        // no field-wise merge, unlike merge_shading.
        set_wins(r.spacingExplicit, d.spacingExplicit);
        set_wins(r.shading, d.shading);
        set_wins(r.tabs, d.tabs);
        set_wins(r.numPrFromStyle, d.numPrFromStyle);
        set_wins(r.frame, d.frame);
        // The twip and character first-line pairs are merged independently of each other.
        merge_first_line(r.indentFirstLine, r.hangingIndent, d.indentFirstLine, d.hangingIndent);
        merge_first_line(r.indentFirstLineChars, r.hangingIndentChars, d.indentFirstLineChars,
                         d.hangingIndentChars);
        merge_paragraph_borders(r.borders, d.borders);
        merge_numbering(r.numPr, d.numPr);
        // The paragraph mark's run properties follow exactly the run formatting rules.
        merge_text_formatting_fields(r.runProperties, d.runProperties);
    });
}

std::optional<ParagraphFormatting> merge_paragraph_formatting(
    const std::optional<ParagraphFormatting>& base,
    const std::optional<ParagraphFormatting>& derived) {
    std::optional<ParagraphFormatting> result = base;
    merge_paragraph_formatting_into(result, derived);
    return result;
}

std::optional<ColorValue> merge_color(const std::optional<ColorValue>& base,
                                      const std::optional<ColorValue>& derived) {
    // Always returns a value: with both sides absent the result is an empty ColorValue rather than
    // nullopt.
    ColorValue result = start_from(base);
    if (derived) {
        set_wins(result.rgb, derived->rgb);
        set_wins(result.themeColor, derived->themeColor);
        set_wins(result.themeTint, derived->themeTint);
        set_wins(result.themeShade, derived->themeShade);
        set_wins(result.auto_, derived->auto_);
    }
    return result;
}

std::optional<BorderSpec> merge_border_spec(const std::optional<BorderSpec>& base,
                                            const std::optional<BorderSpec>& derived) {
    // An absent derived spec returns the base unchanged.
    if (!derived) return base;
    BorderSpec result;
    result.style = derived->style;
    // This empty box gives base_color something to bind to when the base spec is absent.
    const platform::Boxed<ColorValue> no_color;
    const platform::Boxed<ColorValue>& base_color = base ? base->color : no_color;
    // A derived colour merges field by field over the base colour, for example keeping the base's
    // rgb under a derived theme tint; with no derived colour the base colour is kept.
    result.color = derived->color
                       ? platform::Boxed<ColorValue>(merge_color(base_color, derived->color))
                       : base_color;
    // Size, space, shadow and frame start from the base, then each one the derived spec sets
    // overrides it. Example: base {single, size 4, red} under derived {double} gives {double, size
    // 4, red}.
    if (base) {
        result.size = base->size;
        result.space = base->space;
        result.shadow = base->shadow;
        result.frame = base->frame;
    }
    set_wins(result.size, derived->size);
    set_wins(result.space, derived->space);
    set_wins(result.shadow, derived->shadow);
    set_wins(result.frame, derived->frame);
    return result;
}

std::optional<Borders> merge_border_set(const std::optional<Borders>& base,
                                        const std::optional<Borders>& derived) {
    if (!derived) return base;
    Borders result = start_from(base);
    // Each side goes through merge_border_spec, so a derived side that sets only a style keeps the
    // base side's size and colour.
    for (auto side : BORDER_SIDES) result.*side = merge_border_spec(result.*side, (*derived).*side);
    return result;
}

std::optional<ShadingProperties> merge_shading(const std::optional<ShadingProperties>& base,
                                               const std::optional<ShadingProperties>& derived) {
    if (!derived) return base;
    ShadingProperties result = start_from(base);
    // Colour and fill merge field-wise through merge_color, while the pattern is replaced when
    // set.
    if (derived->color) result.color = merge_color(result.color, derived->color);
    if (derived->fill) result.fill = merge_color(result.fill, derived->fill);
    set_wins(result.pattern, derived->pattern);
    return result;
}

}  // namespace docx_parse
