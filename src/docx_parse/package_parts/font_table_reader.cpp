/*
 * Reads font names from a theme font set and from the font table part into model records, skipping
 * any element whose required attributes are missing or empty rather than failing.
 */
#include "docx_parse/package_parts/font_table_reader.hpp"

#include <cstddef>
#include <string>
#include <unordered_map>

#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/run_properties.hpp"

namespace docx_parse {

namespace {

using platform::xml::XmlElement;

// A missing element or attribute gives an empty typeface, so latin, ea and cs are set even when
// the theme lacks them.
std::string typeface_of(const XmlElement* element) {
    if (element == nullptr) return {};
    return std::string(element->attribute("a", "typeface").value_or(""));
}

}  // namespace

ThemeFonts read_theme_fonts(const XmlElement& font_set) {
    ThemeFonts fonts;
    fonts.latin = typeface_of(font_set.child("a", "latin"));
    fonts.ea = typeface_of(font_set.child("a", "ea"));
    fonts.cs = typeface_of(font_set.child("a", "cs"));
    // A hostile theme may repeat thousands of scripts; look positions up by
    // hash instead of rescanning the list for each one.
    std::unordered_map<std::string_view, std::size_t> position;
    for (const XmlElement& font : font_set.elements_matching("a", "font")) {
        auto script = font.attribute("a", "script");
        auto typeface = font.attribute("a", "typeface");
        // Entries lacking a script or typeface, or with either empty, are skipped and take no
        // position.
        if (!script || script->empty() || !typeface || typeface->empty()) continue;
        // The first occurrence of a script fixes its position and a later one only replaces the
        // typeface. Example: scripts A, B, A give two entries, A first with its second typeface.
        auto [it, fresh] = position.try_emplace(*script, fonts.fonts.size());
        if (fresh)
            fonts.fonts.emplace_back(std::string(*script), std::string(*typeface));
        else
            fonts.fonts[it->second].second = std::string(*typeface);
    }
    return fonts;
}

std::vector<FontTableEntry> read_font_table(const XmlElement* root) {
    std::vector<FontTableEntry> entries;
    if (root == nullptr) return entries;
    for (const XmlElement& font : root->elements_matching("w", "font"))
        if (auto entry = read_font_table_entry(font)) entries.push_back(std::move(*entry));
    return entries;
}

std::optional<FontTableEntry> read_font_table_entry(const XmlElement& font) {
    auto name = font.attribute("w", "name");
    if (!name || name->empty()) return std::nullopt;
    FontTableEntry entry;
    entry.name = std::string(*name);
    entry.altName = properties::child_val_text(font, "altName");
    entry.panose1 = properties::child_val_text(font, "panose1");
    entry.charset = properties::child_val_text(font, "charset");
    // The allowed values are passed in; read_choice_val decides what other values yield.
    entry.family = read_choice_val(font, "family",
                                   {"auto", "roman", "swiss", "modern", "script", "decorative"});
    entry.pitch = read_choice_val(font, "pitch", {"fixed", "variable", "default"});
    // Each of the four embed children is read on its own; a missing one, or one without an r:id,
    // leaves that slot empty.
    entry.embedRegular = read_font_embedding(font, "embedRegular");
    entry.embedBold = read_font_embedding(font, "embedBold");
    entry.embedItalic = read_font_embedding(font, "embedItalic");
    entry.embedBoldItalic = read_font_embedding(font, "embedBoldItalic");
    return entry;
}

std::optional<FontEmbedding> read_font_embedding(const XmlElement& font,
                                                 std::string_view local_name) {
    const XmlElement* element = font.child("w", local_name);
    if (element == nullptr) return std::nullopt;
    auto rel_id = element->attribute("r", "id");
    if (!rel_id || rel_id->empty()) return std::nullopt;
    FontEmbedding embedding;
    embedding.relId = std::string(*rel_id);
    // fontKey is kept only when non-empty, and subsetted is set only when the attribute reads as
    // true to is_true_word; otherwise both keep the struct's defaults.
    if (auto key = element->attribute("w", "fontKey"); key && !key->empty())
        embedding.fontKey = std::string(*key);
    if (auto subsetted = element->attribute("w", "subsetted");
        subsetted && properties::is_true_word(*subsetted))
        embedding.subsetted = true;
    return embedding;
}

}  // namespace docx_parse
