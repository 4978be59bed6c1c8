/*
 * Turns the parsed settings part into a DocumentSettings value. Each setting the engine uses is
 * read from one direct child of the root, and the default stays in place wherever that child or
 * its attribute is missing or unusable. read_settings_part is the only entry point, and each
 * anonymous helper handles one element. Every helper writes a different field, so their order does
 * not change the result. Tab stops, compatibility mode and theme languages are checked for range
 * or emptiness here, and on/off values go through the shared property toggles.
 */
#include "docx_parse/package_parts/settings_reader.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/section/note_properties.hpp"
#include "platform/xml/queries.hpp"

namespace docx_parse {

namespace {

using platform::xml::XmlElement;

// In the same unit as MAX_TAB_STOP. Returned whenever the element or its value is missing,
// unparsable, zero, negative or above the maximum.
constexpr double DEFAULT_TAB_STOP = 720;
constexpr double MAX_TAB_STOP = 31680;  // 22 inches
// Stored as uint8_t in the flags. The two bounds are double so they compare directly with the
// number attribute_number returns.
constexpr std::uint8_t DEFAULT_COMPATIBILITY_MODE = 12;
constexpr double NEWEST_COMPATIBILITY_MODE = 15;
constexpr double OLDEST_COMPATIBILITY_MODE = 11;
// A compatSetting counts only when both its name and this uri match exactly.
constexpr std::string_view WORD_COMPATIBILITY_URI = "http://schemas.microsoft.com/office/word";

// The attribute form ignores case, unlike the element form.
std::optional<bool> read_on_off_attribute(const XmlElement& element, std::string_view local) {
    // An absent attribute gives none, so an unset view flag stays distinct from an explicit off.
    // Any present value that is_off_value does not accept counts as on.
    auto value = element.attribute("w", local);
    if (!value) return std::nullopt;
    return !properties::is_off_value(*value);
}

// Empty counts as absent, so val="" leaves the setting unset rather than naming an empty style or
// language.
std::optional<std::string> non_empty_attribute(const XmlElement& element, std::string_view local) {
    auto value = element.attribute("w", local);
    if (!value || value->empty()) return std::nullopt;
    return std::string(*value);
}

double read_default_tab_stop(const XmlElement& root) {
    const XmlElement* element = root.child("w", "defaultTabStop");
    if (element == nullptr) return DEFAULT_TAB_STOP;
    auto text = element->attribute("w", "val");
    if (!text) return DEFAULT_TAB_STOP;
    // Strict documents write a universal measure ("36pt"); taking only its
    // leading digits would make tab stops twenty times too narrow.
    auto value = properties::parse_twips_measure(*text, false);
    if (!value) value = platform::xml::parse_leading_number(*text);
    // Out-of-range values are rejected, not clamped: 0 or 40000 gives DEFAULT_TAB_STOP, not 1 or
    // MAX_TAB_STOP.
    if (!value || *value <= 0 || *value > MAX_TAB_STOP) return DEFAULT_TAB_STOP;
    return *value;
}

std::optional<ThemeFontLanguages> read_theme_font_lang(const XmlElement& root) {
    const XmlElement* element = root.child("w", "themeFontLang");
    if (element == nullptr) return std::nullopt;
    ThemeFontLanguages languages{non_empty_attribute(*element, "eastAsia"),
                                 non_empty_attribute(*element, "bidi")};
    // A themeFontLang that carries neither language, or carries both as empty strings, is treated
    // as absent.
    if (!languages.eastAsia && !languages.bidi) return std::nullopt;
    return languages;
}

std::uint8_t read_compatibility_mode(const XmlElement& compat) {
    // The first compatSetting that matches both name and uri decides, and any later match is
    // ignored.
    for (const XmlElement& setting : compat.elements_matching("w", "compatSetting")) {
        if (setting.attribute("w", "name") != "compatibilityMode") continue;
        if (setting.attribute("w", "uri") != WORD_COMPATIBILITY_URI) continue;
        auto mode = setting.attribute_number("w", "val");
        // A missing or below-range mode gives the default rather than the oldest mode. A mode
        // above the range is clamped and a fraction is cut off: 10 gives 12, 16 gives 15 and 14.7
        // gives 14.
        if (!mode || *mode < OLDEST_COMPATIBILITY_MODE) return DEFAULT_COMPATIBILITY_MODE;
        return static_cast<std::uint8_t>(std::min(*mode, NEWEST_COMPATIBILITY_MODE));
    }
    return DEFAULT_COMPATIBILITY_MODE;
}

// With no w:compat the struct keeps its own defaults. Otherwise every toggle that is missing or
// unrecognised reads as false.
CompatibilityFlags read_compatibility_flags(const XmlElement* compat) {
    CompatibilityFlags flags;
    if (compat == nullptr) return flags;
    auto flag = [&](std::string_view local) {
        return properties::on_off_child(*compat, local).value_or(false);
    };
    flags.compatibilityMode = read_compatibility_mode(*compat);
    flags.noLeading = flag("noLeading");
    flags.doNotExpandShiftReturn = flag("doNotExpandShiftReturn");
    flags.useWord97LineBreakRules = flag("useWord97LineBreakRules");
    flags.balanceSingleByteDoubleByteWidth = flag("balanceSingleByteDoubleByteWidth");
    return flags;
}

// Each of the four flags is none when its attribute is absent, so an omitted flag never turns into
// an explicit off.
std::optional<RevisionView> read_revision_view(const XmlElement* element) {
    if (element == nullptr) return std::nullopt;
    return RevisionView{
        read_on_off_attribute(*element, "markup"), read_on_off_attribute(*element, "comments"),
        read_on_off_attribute(*element, "insDel"), read_on_off_attribute(*element, "formatting")};
}

}  // namespace

DocumentSettings read_settings_part(std::span<const platform::xml::XmlNode> nodes) {
    DocumentSettings settings;
    // Only the first top-level node is examined. When it yields no element, the defaults are
    // returned unchanged.
    const XmlElement* root = nodes.empty() ? nullptr : nodes.front().element();
    if (root == nullptr) return settings;

    settings.defaultTabStop = read_default_tab_stop(*root);
    // defaultTableStyle stays unset when the element is missing or its val is empty.
    if (const XmlElement* style = root->child("w", "defaultTableStyle"))
        settings.defaultTableStyle = non_empty_attribute(*style, "val");
    settings.themeFontLang = read_theme_font_lang(*root);
    settings.compatibilityFlags = read_compatibility_flags(root->child("w", "compat"));
    // Element toggles are case-sensitive and read an empty value as on,
    // unlike the attributes of w:revisionView.
    settings.updateFields = properties::on_off_child(*root, "updateFields");
    settings.evenAndOddHeaders = properties::on_off_child(*root, "evenAndOddHeaders");
    settings.trackRevisions = properties::on_off_child(*root, "trackRevisions");
    settings.doNotTrackMoves = properties::on_off_child(*root, "doNotTrackMoves");
    settings.doNotTrackFormatting = properties::on_off_child(*root, "doNotTrackFormatting");
    settings.revisionView = read_revision_view(root->child("w", "revisionView"));
    settings.footnotePr =
        read_optional_note_properties(root->child("w", "footnotePr"), NoteKind::Footnote);
    settings.endnotePr =
        read_optional_note_properties(root->child("w", "endnotePr"), NoteKind::Endnote);
    return settings;
}

}  // namespace docx_parse
