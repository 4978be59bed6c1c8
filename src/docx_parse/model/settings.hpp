/*
 * DocumentSettings gives the tab stop and compatibility flags fixed defaults, so they always hold
 * a value. Every other setting is optional, so a stated value can be told from silence. Note
 * settings reuse the section's NoteProperties record.
 */
#pragma once
// The few document settings the rest of the system uses. Defaults are those
// of a document whose settings part says nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "docx_parse/model/section.hpp"

namespace docx_parse {

struct ThemeFontLanguages {
    std::optional<std::string> eastAsia;
    std::optional<std::string> bidi;

    bool operator==(const ThemeFontLanguages&) const = default;
};

struct CompatibilityFlags {
    std::uint8_t compatibilityMode = 12;
    bool noLeading = false;
    bool doNotExpandShiftReturn = false;
    bool useWord97LineBreakRules = false;
    bool balanceSingleByteDoubleByteWidth = false;

    bool operator==(const CompatibilityFlags&) const = default;
};

struct RevisionView {
    std::optional<bool> markup;
    std::optional<bool> comments;
    std::optional<bool> insertionsDeletions;
    std::optional<bool> formatting;

    bool operator==(const RevisionView&) const = default;
};

struct DocumentSettings {
    // 720 twips is half an inch, the stop spacing used when the settings part gives none.
    double defaultTabStop = 720;  // twips
    std::optional<std::string> defaultTableStyle;
    std::optional<ThemeFontLanguages> themeFontLang;
    CompatibilityFlags compatibilityFlags;
    std::optional<bool> updateFields;
    std::optional<bool> evenAndOddHeaders;
    std::optional<bool> trackRevisions;
    std::optional<bool> doNotTrackMoves;
    std::optional<bool> doNotTrackFormatting;
    std::optional<RevisionView> revisionView;
    // Absent, rather than an empty record, when the part states no note settings.
    std::optional<NoteProperties> footnotePr;
    std::optional<NoteProperties> endnotePr;

    bool operator==(const DocumentSettings&) const = default;
};

}  // namespace docx_parse
