// The Word 2010 text effects of an `rPr`: glow, shadow, reflection, text
// fill and outline, converted to pixels, degrees and fractions.

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "docx_parse/properties/element_namespace.hpp"
#include "docx_parse/properties/run_properties.hpp"
#include "docx_parse/properties/unicode_text.hpp"
#include "docx_parse/properties/unread_children.hpp"
#include "ooxml_drawingml/theme/default_theme.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/core/units.hpp"
#include "platform/unicode/scalar_prefix.hpp"
#include "platform/xml/queries.hpp"
#include "platform/xml/raw_writer.hpp"

namespace docx_parse {

using platform::xml::XmlElement;

namespace {

// What the run and effect readers take from an `rPr`, and the marks and
// changes their callers read from it.
constexpr std::string_view RUN_PROPERTY_NAMES[] = {
    "b",           "bCs",       "i",          "iCs",    "u",       "strike",     "dstrike",
    "vertAlign",   "smallCaps", "caps",       "vanish", "color",   "highlight",  "shd",
    "sz",          "szCs",      "rFonts",     "lang",   "spacing", "position",   "w",
    "kern",        "effect",    "em",         "emboss", "imprint", "outline",    "shadow",
    "rtl",         "cs",        "snapToGrid", "rStyle", "glow",    "reflection", "textFill",
    "textOutline", "rPrChange", "ins",        "del"};

// RUN_PROPERTY_NAMES as a set of name ids; every one of them is listed.
consteval std::array<bool, std::size(platform::xml::KNOWN_NAMES) + 1> run_property_ids() {
    // Indexed by name id and built at compile time, so each child test is a single lookup.
    std::array<bool, std::size(platform::xml::KNOWN_NAMES) + 1> ids{};
    for (std::string_view name : RUN_PROPERTY_NAMES) ids[platform::xml::known_name(name)] = true;
    return ids;
}
constexpr auto RUN_PROPERTY_IDS = run_property_ids();

// Whether every child is one the readers take, as in most runs: then
// nothing is kept and the children need no second look.
bool all_children_read(const XmlElement& rPr) {
    // An `rPr` with no children counts as all read.
    return std::ranges::all_of(
        rPr.elements(), [](const XmlElement& child) { return RUN_PROPERTY_IDS[child.local_id()]; });
}

// The five effect names, used for the quick presence test and for the written-back loop.
constexpr platform::xml::XmlName EFFECT_NAMES[] = {"glow", "shadow", "reflection", "textFill",
                                                   "textOutline"};

// Stops after the sixteenth gradient stop, and a dash value is cut to thirty-two characters.
constexpr std::size_t MAX_GRADIENT_STOPS = 16;
constexpr std::size_t MAX_DASH_CHARS = 32;

std::optional<double> w14_number(const XmlElement& element, const platform::xml::XmlName& name) {
    auto value = element.attribute("w14", name);
    if (!value) return std::nullopt;
    // The attribute is read from the w14 namespace, and only its leading number is taken.
    return platform::xml::parse_leading_number(*value);
}

// A length near the largest double overflows on scaling; it is dropped like
// an unreadable one, so the model never holds a number its JSON form cannot.
std::optional<double> emu_to_pixels(const XmlElement& element, const platform::xml::XmlName& name) {
    auto emu = w14_number(element, name);
    if (!emu) return std::nullopt;
    // The EMU value is scaled by PIXELS_PER_INCH / EMU_PER_INCH and rounded, so one inch in EMU
    // becomes PIXELS_PER_INCH pixels.
    const double pixels = std::round(*emu * platform::PIXELS_PER_INCH /
                                     platform::EMU_PER_INCH);  // halves away from zero
    // Infinity and NaN from the scaling are dropped.
    if (!std::isfinite(pixels)) return std::nullopt;
    return pixels;
}

std::optional<double> angle_degrees(const XmlElement& element, const platform::xml::XmlName& name) {
    auto angle = w14_number(element, name);
    if (!angle) return std::nullopt;
    // Angles are written in 60000ths of a degree: 5400000 gives 90.
    return *angle / 60000.0;
}

std::optional<double> fraction(const XmlElement& element, const platform::xml::XmlName& name) {
    auto value = w14_number(element, name);
    if (!value) return std::nullopt;
    // Fractions are written in 100000ths: 50000 gives 0.5, and 150000 or a negative value clamps
    // to 1 or 0.
    return std::clamp(*value / 100000.0, 0.0, 1.0);
}

// The effect element of this name. A main-namespace element of the same
// local name (the legacy `shadow` toggle) is never an effect.
const XmlElement* effect_child(const XmlElement& rPr, const platform::xml::XmlName& name) {
    // The first child of that local name outside the main namespace wins; later ones give no
    // fields.
    for (const XmlElement& child : rPr.elements_by_local_name(name))
        if (!properties::in_main_namespace(child, rPr)) return &child;
    return nullptr;
}

// tx1, tx2, bg1 and bg2 map to dk1, dk2, lt1 and lt2. Any name outside the twelve, such as
// "phClr", gives nullopt.
std::optional<std::string> scheme_name(std::string_view value) {
    static constexpr std::string_view ALIASES[][2] = {
        {"tx1", "dk1"}, {"tx2", "dk2"}, {"bg1", "lt1"}, {"bg2", "lt2"}};
    for (const auto& alias : ALIASES)
        if (value == alias[0]) return std::string(alias[1]);
    static constexpr std::string_view NAMES[] = {"dk1",     "dk2",     "lt1",     "lt2",
                                                 "accent1", "accent2", "accent3", "accent4",
                                                 "accent5", "accent6", "hlink",   "folHlink"};
    for (std::string_view name : NAMES)
        if (value == name) return std::string(name);
    return std::nullopt;
}

std::optional<std::string> read_effect_color(const XmlElement& effect,
                                             const ooxml_drawingml::Theme* theme) {
    // The first child that yields a color wins. A child without `w14:val`, or with a value that
    // does not fit, is skipped: srgbClr "12345" falls through to the next child.
    for (const XmlElement& child : effect.elements()) {
        auto value = child.attribute("w14", "val");
        if (!value) continue;
        std::string_view local = child.local_name();
        if (local == "srgbClr") {
            if (value->size() != 6 ||
                !std::all_of(value->begin(), value->end(), platform::is_ascii_hex_digit))
                continue;
            std::string color = "#";
            // Upper-case hex digits are lowered, so "FF00AA" becomes "#ff00aa".
            for (char c : *value) color += static_cast<char>(c >= 'A' && c <= 'F' ? c + 32 : c);
            return color;
        }
        if (local == "schemeClr") {
            auto name = scheme_name(*value);
            if (!name) continue;
            std::string color = "#";
            // The scheme name is resolved with the theme pointer as given, and the result follows
            // the "#".
            color += ooxml_drawingml::resolve_scheme_color_name(theme, *name);
            return color;
        }
    }
    return std::nullopt;
}

std::optional<TextFill> read_effect_fill(const XmlElement& effect,
                                         const ooxml_drawingml::Theme* theme) {
    TextFill fill;
    // noFill is tried first, then solidFill, then gradFill, and the first one found decides the
    // kind; with none of them the result is nullopt.
    if (effect.child_by_local_name("noFill")) {
        fill.kind = "none";
        return fill;
    }
    if (const XmlElement* solid = effect.child_by_local_name("solidFill")) {
        fill.kind = "solid";
        // A solid fill whose color cannot be read still has kind "solid", with no color.
        fill.color = read_effect_color(*solid, theme);
        return fill;
    }
    const XmlElement* gradient = effect.child_by_local_name("gradFill");
    if (!gradient) return std::nullopt;
    fill.kind = "gradient";
    if (const XmlElement* list = gradient->child_by_local_name("gsLst")) {
        std::vector<TextGradientStop> stops;
        for (const XmlElement& stop : list->elements_by_local_name("gs")) {
            if (stops.size() == MAX_GRADIENT_STOPS) break;
            // A stop whose pos cannot be read keeps it unset and stays in the list.
            stops.push_back({fraction(stop, "pos"), read_effect_color(stop, theme)});
        }
        // An empty or missing stop list leaves stops unset; only a `lin` angle is read.
        if (!stops.empty()) fill.stops = std::move(stops);
    }
    if (const XmlElement* linear = gradient->child_by_local_name("lin"))
        fill.angle = angle_degrees(*linear, "ang");
    return fill;
}

std::optional<TextModernEffects> read_modern_effects(const XmlElement& rPr,
                                                     const ooxml_drawingml::Theme* theme) {
    // When no child of these five names can be present, the result is nullopt before any element
    // is searched.
    if (std::ranges::none_of(EFFECT_NAMES, [&rPr](const platform::xml::XmlName& name) {
            return rPr.may_have_child(name);
        }))
        return std::nullopt;
    TextModernEffects effects;
    if (const XmlElement* glow = effect_child(rPr, "glow"))
        effects.glow = TextGlow{read_effect_color(*glow, theme), emu_to_pixels(*glow, "rad")};
    if (const XmlElement* shadow = effect_child(rPr, "shadow"))
        effects.shadow =
            TextShadow{read_effect_color(*shadow, theme), emu_to_pixels(*shadow, "blurRad"),
                       emu_to_pixels(*shadow, "dist"), angle_degrees(*shadow, "dir")};
    if (const XmlElement* reflection = effect_child(rPr, "reflection"))
        effects.reflection =
            TextReflection{emu_to_pixels(*reflection, "blurRad"), fraction(*reflection, "stA"),
                           fraction(*reflection, "endA"), emu_to_pixels(*reflection, "dist"),
                           angle_degrees(*reflection, "dir")};
    if (const XmlElement* fill = effect_child(rPr, "textFill"))
        effects.textFill = read_effect_fill(*fill, theme);
    // The outline takes a color only from a solid fill and sets noFill only for "none"; a gradient
    // gives neither, though the width and dash are still read.
    if (const XmlElement* outline = effect_child(rPr, "textOutline")) {
        TextOutline result;
        if (auto fill = read_effect_fill(*outline, theme)) {
            if (fill->kind == "solid") result.color = fill->color;
            if (fill->kind == "none") result.noFill = true;
        }
        result.width = emu_to_pixels(*outline, "w");
        if (const XmlElement* dash = outline->child_by_local_name("prstDash"))
            if (auto value = dash->attribute("w14", "val"))
                result.dash = platform::unicode::truncate_chars(*value, MAX_DASH_CHARS);
        effects.textOutline = std::move(result);
    }
    // Every effect element goes back as written, one that gave no field too.
    std::vector<std::string> written;
    // Document order is kept. Only the child that effect_child picks is written, so a second glow
    // or a main-namespace shadow is not.
    for (const XmlElement& child : rPr.elements()) {
        for (const platform::xml::XmlName& name : EFFECT_NAMES)
            if (child.local_name() == name.text() && effect_child(rPr, name) == &child)
                platform::xml::write_raw_xml(child, written.emplace_back());
    }
    if (!written.empty()) effects.written = std::move(written);
    // Any effect element found adds to written, so nullopt here means that no effect element was
    // found.
    if (effects == TextModernEffects{}) return std::nullopt;
    return effects;
}

}  // namespace

// Adds the effects, the unread children and the foreign attributes on top of the plain run read.
std::optional<TextFormatting> read_run_properties_with_effects(
    const XmlElement* rPr, const ooxml_drawingml::Theme* theme) {
    if (!rPr) return std::nullopt;
    // A base read that gives nothing starts from an empty formatting, so effects alone can still
    // make a result.
    TextFormatting formatting = read_run_properties(rPr, theme).value_or(TextFormatting{});
    formatting.modernEffects = read_modern_effects(*rPr, theme);
    // The unread-child scan runs only when some child is not among the names.
    if (!all_children_read(*rPr))
        formatting.extraElements = properties::UnreadChildren(*rPr, RUN_PROPERTY_NAMES).take();
    // Starts from the attributes the base read kept, so the two sets are merged rather than
    // replaced.
    properties::KeptAttributeList kept(std::move(formatting.keptAttributes));
    kept.keep_foreign_attributes(*rPr, RUN_PROPERTY_NAMES);
    formatting.keptAttributes = kept.take_boxed();
    // An `rPr` with a `shd` child returns a formatting even when nothing else was read from it.
    if (formatting.empty() && !rPr->child("w", "shd")) return std::nullopt;
    return formatting;
}

}  // namespace docx_parse
