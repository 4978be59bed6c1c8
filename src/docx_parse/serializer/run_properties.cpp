/*
 * Writes a run's formatting as a `w:rPr` element. `append_run_properties` places caller-given
 * leading markup, the children `write_formatting_children` makes in a fixed order, and trailing
 * markup (e.g. `w:rPrChange`) inside the element. It hands them to `write_with_kept_children`,
 * which merges children and attributes kept from reading using `RUN_PROPERTY_ORDER`. The shared
 * helpers (val, on/off, rounded, text attribute, shading) write nothing for absent values, so a
 * record with nothing set gives an element with no children. Text effects are converted from
 * pixels, degrees and fractions to the units of the w14 markup.
 */
#include "docx_parse/serializer/run_properties.hpp"

#include "docx_parse/serializer/extra_elements.hpp"
#include "docx_parse/serializer/fragments.hpp"
#include "docx_parse/serializer/properties_element.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/core/units.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace docx_parse::serializer {

namespace {

// A paragraph mark's changes first, then the run properties; other
// vocabularies' properties close the list, before its change.
constexpr std::string_view RUN_PROPERTY_ORDER[] = {"ins",
                                                   "del",
                                                   "moveFrom",
                                                   "moveTo",
                                                   "rStyle",
                                                   "rFonts",
                                                   "b",
                                                   "bCs",
                                                   "i",
                                                   "iCs",
                                                   "caps",
                                                   "smallCaps",
                                                   "strike",
                                                   "dstrike",
                                                   "outline",
                                                   "shadow",
                                                   "emboss",
                                                   "imprint",
                                                   "noProof",
                                                   "snapToGrid",
                                                   "vanish",
                                                   "webHidden",
                                                   "color",
                                                   "spacing",
                                                   "w",
                                                   "kern",
                                                   "position",
                                                   "sz",
                                                   "szCs",
                                                   "highlight",
                                                   "u",
                                                   "effect",
                                                   "bdr",
                                                   "shd",
                                                   "fitText",
                                                   "vertAlign",
                                                   "rtl",
                                                   "cs",
                                                   "em",
                                                   "lang",
                                                   "eastAsianLayout",
                                                   "specVanish",
                                                   "oMath",
                                                   "",
                                                   "rPrChange"};

// Matched exactly and case-sensitively: "yellow" is written as a highlight, while "Yellow" is not
// a name and, not being hex either, is dropped.
constexpr std::array<std::string_view, 16> HIGHLIGHT_NAMES = {
    "black",   "blue",       "cyan",     "green",    "magenta",   "red",
    "yellow",  "white",      "darkBlue", "darkCyan", "darkGreen", "darkMagenta",
    "darkRed", "darkYellow", "darkGray", "lightGray"};

// Exactly six ASCII hex digits, e.g. "FF00aa" passes; callers strip a leading '#' first.
bool is_hex6(std::string_view text) {
    return text.size() == 6 && std::ranges::all_of(text, platform::is_ascii_hex_digit);
}

void write_color(XmlWriter& w, const std::optional<ColorValue>& color) {
    if (!color) return;
    // Auto wins over an RGB value: when auto is set, the RGB value is not written.
    const bool is_auto = color->auto_.value_or(false);
    // A colour with nothing to write, not auto and with no RGB or theme part holding text, writes
    // no `w:color` at all.
    if (!is_auto && !has_text(color->rgb) && !has_text(color->themeColor) &&
        !has_text(color->themeTint) && !has_text(color->themeShade))
        return;
    w.start_element("w:color");
    if (is_auto)
        w.attribute("w:val", "auto");
    else
        write_text_attribute(w, "w:val", color->rgb);
    write_text_attribute(w, "w:themeColor", color->themeColor);
    write_text_attribute(w, "w:themeTint", color->themeTint);
    write_text_attribute(w, "w:themeShade", color->themeShade);
    w.end_element();
}

// A highlight that is no highlight name but a hexadecimal colour is written
// as the shading it stands for, unless the run has shading of its own.
void write_highlight(XmlWriter& w, const TextFormatting& f) {
    // "none" writes nothing.
    if (!f.highlight || *f.highlight == "none") return;
    const std::string& value = *f.highlight;
    for (std::string_view name : HIGHLIGHT_NAMES) {
        if (value == name) {
            w.start_element("w:highlight");
            w.attribute("w:val", value);
            w.end_element();
            return;
        }
    }
    // At most one leading '#' is removed, e.g. "#FFCC00" gives fill "FFCC00".
    std::string_view digits = value;
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    // Skipped when the run has shading of its own, so `write_shading` later writes the only
    // `w:shd`.
    if (f.shading || !is_hex6(digits)) return;
    w.start_element("w:shd");
    w.attribute("w:val", "clear");
    w.attribute("w:color", "auto");
    w.attribute("w:fill", digits);
    w.end_element();
}

void write_underline(XmlWriter& w, const std::optional<UnderlineValue>& underline) {
    if (!underline) return;
    w.start_element("w:u");
    // The style is always written as `w:val`; colour attributes follow only when a colour is set,
    // with auto winning over RGB.
    w.attribute("w:val", underline->style);
    if (underline->color) {
        if (underline->color->auto_.value_or(false))
            w.attribute("w:color", "auto");
        else
            write_text_attribute(w, "w:color", underline->color->rgb);
        write_text_attribute(w, "w:themeColor", underline->color->themeColor);
        write_text_attribute(w, "w:themeTint", underline->color->themeTint);
        write_text_attribute(w, "w:themeShade", underline->color->themeShade);
    }
    w.end_element();
}

void write_fonts(XmlWriter& w, const std::optional<FontFamily>& fonts) {
    if (!fonts) return;
    const std::pair<std::string_view, const std::optional<std::string>*> attributes[] = {
        {"w:ascii", &fonts->ascii},
        {"w:hAnsi", &fonts->hAnsi},
        {"w:eastAsia", &fonts->eastAsia},
        {"w:cs", &fonts->cs},
        {"w:asciiTheme", &fonts->asciiTheme},
        {"w:hAnsiTheme", &fonts->hAnsiTheme},
        {"w:eastAsiaTheme", &fonts->eastAsiaTheme},
        {"w:csTheme", &fonts->csTheme},
        {"w:hint", &fonts->hint}};
    // A slot the theme filled was never written: its reference stands for it.
    auto filled = [&](std::string_view name) {
        if (!fonts->themeFilled) return false;
        const std::string_view slot = name.substr(2);
        return std::find(fonts->themeFilled->begin(), fonts->themeFilled->end(), slot) !=
               fonts->themeFilled->end();
    };
    // The element is written whenever fonts are present, even if every attribute is then left out.
    w.start_element("w:rFonts");
    for (const auto& [name, value] : attributes)
        if (!filled(name)) write_text_attribute(w, name, *value);
    w.end_element();
}

void write_language(XmlWriter& w, const std::optional<RunLanguage>& language) {
    // Nothing is written unless at least one of the three languages holds text.
    if (!language ||
        (!has_text(language->latin) && !has_text(language->eastAsia) && !has_text(language->bidi)))
        return;
    w.start_element("w:lang");
    write_text_attribute(w, "w:val", language->latin);
    write_text_attribute(w, "w:eastAsia", language->eastAsia);
    write_text_attribute(w, "w:bidi", language->bidi);
    w.end_element();
}

// The text effects are held in pixels at 96 per inch, degrees and fractions;
// the markup wants EMU, 60000ths of a degree and 1000ths of a percent.
std::optional<double> pixels_to_emu(const std::optional<double>& pixels) {
    if (!pixels) return std::nullopt;
    // 2 pixels becomes 2 × `EMU_PER_PIXEL` EMU.
    return *pixels * platform::EMU_PER_PIXEL;
}
std::optional<double> degrees_to_angle(const std::optional<double>& degrees) {
    if (!degrees) return std::nullopt;
    // 45 degrees becomes 2700000.
    return *degrees * 60000.0;
}
std::optional<double> fraction_to_percent(const std::optional<double>& fraction) {
    if (!fraction) return std::nullopt;
    // 0.5 becomes 50000.
    return *fraction * 100000.0;
}

void write_finite_rounded_attribute(XmlWriter& w, std::string_view name,
                                    const std::optional<double>& value) {
    // Absent, NaN and infinite values leave the attribute out instead of writing an unusable
    // number.
    if (value && std::isfinite(*value)) w.attribute(name, format_integral_number(*value));
}

void write_effect_color(XmlWriter& w, const std::optional<std::string>& color) {
    if (!color) return;
    std::string_view digits = *color;
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    // A colour that is not six hex digits writes nothing, leaving the enclosing fill element
    // empty.
    if (!is_hex6(digits)) return;
    w.start_element("w14:srgbClr");
    w.attribute("w14:val", digits);
    w.end_element();
}

void write_effect_fill(XmlWriter& w, const TextFill& fill) {
    // Only "none", "solid" and "gradient" are known; any other kind writes nothing inside
    // `w14:textFill`.
    if (fill.kind == "none") {
        w.start_element("w14:noFill");
        w.end_element();
    } else if (fill.kind == "solid") {
        w.start_element("w14:solidFill");
        write_effect_color(w, fill.color);
        w.end_element();
    } else if (fill.kind == "gradient") {
        w.start_element("w14:gradFill");
        // The stop list is written only when there is at least one stop; each position is
        // converted from a fraction, e.g. 0.25 gives 25000.
        if (fill.stops && !fill.stops->empty()) {
            w.start_element("w14:gsLst");
            for (const TextGradientStop& stop : *fill.stops) {
                w.start_element("w14:gs");
                w.attribute("w14:pos", format_integral_number(fraction_to_percent(stop.position)));
                write_effect_color(w, stop.color);
                w.end_element();
            }
            w.end_element();
        }
        // A linear direction is written only when an angle is set, always unscaled.
        if (fill.angle) {
            w.start_element("w14:lin");
            write_finite_rounded_attribute(w, "w14:ang", degrees_to_angle(fill.angle));
            w.attribute("w14:scaled", "0");
            w.end_element();
        }
        w.end_element();
    }
}

CheckResult write_modern_effects(XmlWriter& w, const std::optional<TextModernEffects>& effects) {
    if (!effects) return {};
    // Effects kept as written are replayed verbatim, and the structured fields are then ignored.
    if (effects->written) {
        for (const std::string& effect : *effects->written) {
            TDX_TRY_VOID(validate_replayed_fragment(effect));
            w.write_raw(effect);
        }
        return {};
    }
    // Structured effects go out in a fixed order: glow, shadow, reflection, outline, fill.
    if (const auto& glow = effects->glow) {
        w.start_element("w14:glow");
        write_finite_rounded_attribute(w, "w14:rad", pixels_to_emu(glow->radius));
        write_effect_color(w, glow->color);
        w.end_element();
    }
    if (const auto& shadow = effects->shadow) {
        w.start_element("w14:shadow");
        write_finite_rounded_attribute(w, "w14:blurRad", pixels_to_emu(shadow->blurRadius));
        write_finite_rounded_attribute(w, "w14:dist", pixels_to_emu(shadow->distance));
        write_finite_rounded_attribute(w, "w14:dir", degrees_to_angle(shadow->direction));
        write_effect_color(w, shadow->color);
        w.end_element();
    }
    if (const auto& reflection = effects->reflection) {
        w.start_element("w14:reflection");
        write_finite_rounded_attribute(w, "w14:blurRad", pixels_to_emu(reflection->blurRadius));
        write_finite_rounded_attribute(w, "w14:stA", fraction_to_percent(reflection->startOpacity));
        write_finite_rounded_attribute(w, "w14:endA", fraction_to_percent(reflection->endOpacity));
        write_finite_rounded_attribute(w, "w14:dist", pixels_to_emu(reflection->distance));
        write_finite_rounded_attribute(w, "w14:dir", degrees_to_angle(reflection->direction));
        w.end_element();
    }
    if (const auto& outline = effects->textOutline) {
        w.start_element("w14:textOutline");
        write_finite_rounded_attribute(w, "w14:w", pixels_to_emu(outline->width));
        // No-fill wins over a colour; with neither, the outline has no fill child.
        if (outline->noFill.value_or(false)) {
            w.start_element("w14:noFill");
            w.end_element();
        } else if (outline->color) {
            w.start_element("w14:solidFill");
            write_effect_color(w, outline->color);
            w.end_element();
        }
        if (has_text(outline->dash)) {
            w.start_element("w14:prstDash");
            w.attribute("w14:val", *outline->dash);
            w.end_element();
        }
        w.end_element();
    }
    if (const auto& fill = effects->textFill) {
        w.start_element("w14:textFill");
        write_effect_fill(w, *fill);
        w.end_element();
    }
    return {};
}

}  // namespace

void write_text_attribute(XmlWriter& writer, std::string_view name,
                          const std::optional<std::string>& value) {
    // Absent values and values without text write no attribute.
    if (has_text(value)) writer.attribute(name, *value);
}

void write_val_element(XmlWriter& writer, std::string_view name,
                       std::optional<std::string_view> value) {
    // Absent values and values without text write no element.
    if (!has_text(value)) return;
    writer.start_element(name);
    writer.attribute("w:val", *value);
    writer.end_element();
}

void write_on_off(XmlWriter& writer, std::string_view name, const std::optional<bool>& flag) {
    // True writes the bare element, false writes `w:val="0"` and absent writes nothing, e.g. bold
    // false gives `<w:b w:val="0"/>`.
    if (!flag) return;
    writer.start_element(name);
    if (!*flag) writer.attribute("w:val", "0");
    writer.end_element();
}

void write_rounded_val_element(XmlWriter& writer, std::string_view name,
                               const std::optional<double>& value) {
    if (!value) return;
    writer.start_element(name);
    // The value is written through `format_integral_number`, as for the text-effect attributes.
    writer.attribute("w:val", format_integral_number(*value));
    writer.end_element();
}

void write_shading(XmlWriter& writer, const std::optional<ShadingProperties>& shading) {
    if (!shading) return;
    writer.start_element("w:shd");
    // The pattern defaults to "clear" when not set.
    writer.attribute("w:val", shading->pattern ? std::string_view(*shading->pattern) : "clear");
    if (const auto& color = shading->color) {
        // For both colour and fill, an RGB value wins over auto; theme attributes are written
        // beside either.
        if (color->rgb)
            writer.attribute("w:color", *color->rgb);
        else if (color->auto_.value_or(false))
            writer.attribute("w:color", "auto");
        write_text_attribute(writer, "w:themeColor", color->themeColor);
        write_text_attribute(writer, "w:themeTint", color->themeTint);
        write_text_attribute(writer, "w:themeShade", color->themeShade);
    }
    if (const auto& fill = shading->fill) {
        if (fill->rgb)
            writer.attribute("w:fill", *fill->rgb);
        else if (fill->auto_.value_or(false))
            writer.attribute("w:fill", "auto");
        write_text_attribute(writer, "w:themeFill", fill->themeColor);
        write_text_attribute(writer, "w:themeFillTint", fill->themeTint);
        write_text_attribute(writer, "w:themeFillShade", fill->themeShade);
    }
    writer.end_element();
}

namespace {

// The kept-attribute entry with this key holds the attributes of the `w:r` element itself, not of
// `w:rPr`.
constexpr std::string_view RUN_ELEMENT_KEY = "r";

}  // namespace

std::span<const RawAttribute> run_element_attributes(const TextFormatting* formatting) {
    // The first entry with the run key wins; no formatting or no kept attributes gives an empty
    // span.
    if (formatting == nullptr || !formatting->keptAttributes) return {};
    for (const KeptAttributes& kept : *formatting->keptAttributes)
        if (kept.element == RUN_ELEMENT_KEY) return kept.attributes;
    return {};
}

namespace {

// The children the record writes, in the order the format gives them.
CheckResult write_formatting_children(XmlWriter& w, const TextFormatting& f) {
    // Child order here follows the format; `write_with_kept_children` fits kept children around
    // these using `RUN_PROPERTY_ORDER`.
    write_val_element(w, "w:rStyle", f.styleId);
    write_fonts(w, f.fontFamily);
    write_on_off(w, "w:b", f.bold);
    write_on_off(w, "w:bCs", f.boldCs);
    write_on_off(w, "w:i", f.italic);
    write_on_off(w, "w:iCs", f.italicCs);
    write_on_off(w, "w:caps", f.allCaps);
    write_on_off(w, "w:smallCaps", f.smallCaps);
    write_on_off(w, "w:strike", f.strike);
    write_on_off(w, "w:dstrike", f.doubleStrike);
    write_on_off(w, "w:outline", f.outline);
    write_on_off(w, "w:shadow", f.shadow);
    write_on_off(w, "w:emboss", f.emboss);
    write_on_off(w, "w:imprint", f.imprint);
    write_on_off(w, "w:vanish", f.hidden);
    write_color(w, f.color);
    write_rounded_val_element(w, "w:spacing", f.spacing);
    write_rounded_val_element(w, "w:w", f.scale);
    write_rounded_val_element(w, "w:kern", f.kerning);
    write_rounded_val_element(w, "w:position", f.position);
    write_rounded_val_element(w, "w:sz", f.fontSize);
    write_rounded_val_element(w, "w:szCs", f.fontSizeCs);
    // This can emit a `w:shd` in highlight position; that happens only when the run has no shading
    // of its own.
    write_highlight(w, f);
    write_underline(w, f.underline);
    // "none" and "baseline" are written as read: they override a style.
    write_val_element(w, "w:effect", f.effect);
    write_val_element(w, "w:em", f.emphasisMark);
    write_shading(w, f.shading);
    write_val_element(w, "w:vertAlign", f.vertAlign);
    write_on_off(w, "w:rtl", f.rtl);
    write_on_off(w, "w:cs", f.cs);
    write_on_off(w, "w:snapToGrid", f.snapToGrid);
    // Language and the Word 2010 text effects close the element, in the
    // order the format gives them after the main-namespace properties.
    write_language(w, f.language);
    // The effects are the only child that can fail, since they validate replayed markup.
    return write_modern_effects(w, f.modernEffects);
}

}  // namespace

CheckResult append_run_properties(const TextFormatting* formatting, std::string_view leading,
                                  std::string_view trailing, std::string& out) {
    // A run without formatting or changes has no properties element.
    if (formatting == nullptr && leading.empty() && trailing.empty()) return {};
    const platform::Boxed<std::vector<std::string>> none;
    std::span<const KeptAttributes> kept;
    std::vector<KeptAttributes> without_run;
    // The filtered copy is made only when a run entry exists; otherwise the span points at the
    // record's own list. `without_run` must outlive the write below, which it does because both
    // are in this call.
    if (formatting) {
        kept = kept_attribute_list(formatting->keptAttributes);
        // The run element's attributes are the run writer's.
        if (!run_element_attributes(formatting).empty()) {
            for (const KeptAttributes& entry : kept)
                if (entry.element != RUN_ELEMENT_KEY) without_run.push_back(entry);
            kept = without_run;
        }
    }
    return write_with_kept_children(
        out, "w:rPr", formatting ? formatting->extraElements : none, kept, RUN_PROPERTY_ORDER,
        [&](XmlWriter& w) -> CheckResult {
            // Leading markup comes first and trailing last, so a trailing `w:rPrChange` follows
            // every property.
            if (!leading.empty()) w.write_raw(leading);
            if (formatting) TDX_TRY_VOID(write_formatting_children(w, *formatting));
            if (!trailing.empty()) w.write_raw(trailing);
            return {};
        });
}

// With null formatting and no changes this returns empty text, which `write_run_property_change`
// turns into `<w:rPr/>`.
WriteResult write_run_properties(const TextFormatting* formatting) {
    std::string out;
    TDX_TRY_VOID(append_run_properties(formatting, {}, {}, out));
    return out;
}

}  // namespace docx_parse::serializer
