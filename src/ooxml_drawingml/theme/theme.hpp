#pragma once
// The document theme: a name, twelve scheme colours, the major and minor font
// sets and a colour map. Plain values; the package reader fills them and the
// run readers look colours and fonts up in them. Field names follow the keys
// of the model's JSON form, as the rest of the document model does.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ooxml_drawingml {

// One font set of the font scheme. `fonts` maps a script tag (Jpan, Hang, ...)
// to a typeface and keeps the order in which scripts first appeared.
struct ThemeFonts {
    std::string latin;
    std::string ea;
    std::string cs;
    std::vector<std::pair<std::string, std::string>> fonts;

    const std::string* script_font(std::string_view script) const {
        for (const auto& [name, typeface] : fonts)
            if (name == script) return &typeface;
        return nullptr;
    }

    // A script seen before keeps its place and takes the new typeface.
    void set_script_font(std::string script, std::string typeface) {
        for (auto& [name, existing] : fonts) {
            if (name == script) {
                existing = std::move(typeface);
                return;
            }
        }
        fonts.emplace_back(std::move(script), std::move(typeface));
    }

    bool operator==(const ThemeFonts&) const = default;
};

// Colours as written in the theme (normally six hex digits, no '#').
struct ColorScheme {
    std::string dk1;
    std::string lt1;
    std::string dk2;
    std::string lt2;
    std::string accent1;
    std::string accent2;
    std::string accent3;
    std::string accent4;
    std::string accent5;
    std::string accent6;
    std::string hlink;
    std::string folHlink;

    bool operator==(const ColorScheme&) const = default;
};

// The slots of a colour scheme in their fixed order, by the element names a
// theme part uses for them.
struct ColorSchemeSlot {
    std::string_view name;
    std::string ColorScheme::*member;
};
inline constexpr std::size_t COLOR_SCHEME_SLOT_COUNT = 12;
inline constexpr ColorSchemeSlot COLOR_SCHEME_SLOTS[COLOR_SCHEME_SLOT_COUNT] = {
    {"dk1", &ColorScheme::dk1},         {"lt1", &ColorScheme::lt1},
    {"dk2", &ColorScheme::dk2},         {"lt2", &ColorScheme::lt2},
    {"accent1", &ColorScheme::accent1}, {"accent2", &ColorScheme::accent2},
    {"accent3", &ColorScheme::accent3}, {"accent4", &ColorScheme::accent4},
    {"accent5", &ColorScheme::accent5}, {"accent6", &ColorScheme::accent6},
    {"hlink", &ColorScheme::hlink},     {"folHlink", &ColorScheme::folHlink},
};

struct FontScheme {
    ThemeFonts majorFont;
    ThemeFonts minorFont;

    bool operator==(const FontScheme&) const = default;
};

struct Theme {
    std::string name;
    ColorScheme colorScheme;
    FontScheme fontScheme;
    std::map<std::string, std::string> colorMap;

    bool operator==(const Theme&) const = default;
};

}  // namespace ooxml_drawingml
