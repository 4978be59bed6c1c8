#pragma once
// The font table part: the fonts the document names, with their alternates,
// classification and the embedded font files they point to.

#include <optional>
#include <string>
#include <vector>

namespace docx_parse {

// A reference to an embedded font part; the part itself is never opened here.
struct FontEmbedding {
    std::string relId;  // never empty
    std::optional<std::string> fontKey;
    std::optional<bool> subsetted;  // only ever true

    bool operator==(const FontEmbedding&) const = default;
};

struct FontTableEntry {
    std::string name;  // never empty
    std::optional<std::string> altName;
    std::optional<std::string> panose1;
    std::optional<std::string> charset;
    std::optional<std::string> family;  // auto, roman, swiss, modern, script, decorative
    std::optional<std::string> pitch;   // fixed, variable, default
    std::optional<FontEmbedding> embedRegular;
    std::optional<FontEmbedding> embedBold;
    std::optional<FontEmbedding> embedItalic;
    std::optional<FontEmbedding> embedBoldItalic;

    bool operator==(const FontTableEntry&) const = default;
};

struct FontTable {
    std::vector<FontTableEntry> fonts;

    bool operator==(const FontTable&) const = default;
};

}  // namespace docx_parse
