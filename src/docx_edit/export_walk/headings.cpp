/*
 * Decides whether a paragraph mark makes its paragraph a heading, and where the level came from.
 * read_outline_input gathers the mark's direct level, the level kept under "_originalFormatting",
 * and its "pStyle" id. resolve_heading takes the first level present, in the order direct,
 * original, resolved style, then document defaults. Only when none of these sets a level does it
 * fall back to the built-in "Heading1".."Heading9" style names. It then attributes the chosen
 * level to a source by comparing the value against each candidate.
 */
#include "docx_edit/export_walk/headings.hpp"

#include <cmath>

#include "docx_edit/export_walk/inline_readers.hpp"
#include "docx_edit/source/source_snapshot.hpp"

namespace docx_edit::walk {

namespace {

using JsonValue = platform::json::Value;

// Takes a double as it is and converts an int64 to double; any other value, or a missing one,
// gives nothing.
std::optional<double> number_of(const Value* value) {
    if (value == nullptr) return std::nullopt;
    if (const double* number = value->as_number()) return *number;
    if (const std::int64_t* integer = value->as_integer()) return static_cast<double>(*integer);
    return std::nullopt;
}

// A "pPr" object's numeric "outlineLevel".
std::optional<double> outline_level_of(const JsonValue* holder) {
    // A missing holder, a holder that is not an object, a missing or non-object "pPr", or a
    // non-numeric level each give nothing.
    if (holder == nullptr || !holder->is_object()) return std::nullopt;
    const JsonValue* properties = holder->find("pPr");
    if (properties == nullptr || !properties->is_object()) return std::nullopt;
    const JsonValue* level = properties->find("outlineLevel");
    if (level == nullptr || !level->is_number()) return std::nullopt;
    return level->to_double();
}

// "Heading" or "heading" and one digit 1 to 9.
std::optional<HeadingInfo> builtin_heading(const std::optional<std::string>& style) {
    // Exactly eight characters means "Heading" plus one digit, so "Heading10" and a bare "Heading"
    // are rejected; for example "heading3" gives level 2, because the digit '3' minus '1' is 2.
    if (!style || style->size() != 8) return std::nullopt;
    if (!style->starts_with("Heading") && !style->starts_with("heading")) return std::nullopt;
    const char digit = (*style)[7];
    if (digit < '1' || digit > '9') return std::nullopt;
    return HeadingInfo{static_cast<std::uint8_t>(digit - '1'), BuiltinStyleIdOutline{*style}};
}

}  // namespace

OutlineInput read_outline_input(const ValueMap& mark) {
    OutlineInput input;
    input.direct_level = number_of(find_entry(mark, "outlineLevel"));
    if (const Value* original = find_entry(mark, "_originalFormatting"))
        if (const ValueMap* map = original->as_map())
            input.original_level = number_of(find_entry(*map, "outlineLevel"));
    input.style_id = text_entry(mark, "pStyle");
    return input;
}

std::optional<HeadingInfo> resolve_heading(const OutlineInput& input,
                                           const SourceSnapshot* snapshot) {
    std::optional<std::string> resolved = input.style_id;
    std::optional<double> style_level;
    std::optional<double> defaults_level;
    if (snapshot != nullptr) {
        const seed::StyleContext& styles = snapshot->styles;
        // An absent style id, or one the snapshot does not know, is replaced by the default
        // paragraph style, and the style level is read from that replacement.
        if (!resolved || styles.style(*resolved) == nullptr)
            resolved = styles.default_paragraph_style;
        if (resolved) style_level = outline_level_of(styles.style(*resolved));
        if (styles.doc_defaults) defaults_level = outline_level_of(&*styles.doc_defaults);
    }
    // The first level present wins: direct, then original, then style, then document defaults.
    std::optional<double> level = input.direct_level;
    if (!level) level = input.original_level;
    if (!level) level = style_level;
    if (!level) level = defaults_level;
    // The built-in name check uses the mark's own style id, not the default style substituted
    // above.
    if (!level) return builtin_heading(input.style_id);
    const double value = *level;
    // Only whole numbers from 0 to 8 pass: 2.5, -1, 9 and NaN all give no heading, and the
    // built-in name check is not tried for them.
    if (!std::isfinite(value) || std::trunc(value) != value || value < 0 || value > 8)
        return std::nullopt;

    HeadingInfo heading{static_cast<std::uint8_t>(value), DirectOutline{}};
    // The source is chosen by equal value, not by which step supplied the level. For example, a
    // direct level 2 under a style that also sets 2 is reported as StyleOutline. A level matching
    // no later candidate stays DirectOutline.
    if (input.original_level && *input.original_level == value)
        heading.source = DirectOutline{};
    else if (style_level && resolved && *style_level == value)
        heading.source = StyleOutline{*resolved};
    else if (defaults_level && *defaults_level == value)
        heading.source = DocumentDefaultOutline{};
    return heading;
}

}  // namespace docx_edit::walk
