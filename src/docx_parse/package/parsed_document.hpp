#pragma once
// The parsed document: everything one package read yields, held by whoever
// opened the package (the Python Document, the save, the edit engine).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/body.hpp"
#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/model/comment.hpp"
#include "docx_parse/model/font_table.hpp"
#include "docx_parse/model/header_footer.hpp"
#include "docx_parse/model/media.hpp"
#include "docx_parse/model/note.hpp"
#include "docx_parse/model/numbering.hpp"
#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/model/section.hpp"
#include "docx_parse/model/settings.hpp"
#include "docx_parse/model/styles.hpp"
#include "docx_parse/model/theme.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "docx_parse/xml/zip_container.hpp"

namespace docx_parse {

using RelationshipEntry = std::pair<std::string, Relationship>;
using MediaItem = MediaCollection::Item;  // key, shared entry
using ChartItem = ChartMap::Item;

struct ParsedDocument {
    DocumentBody document;
    StyleSheet styles;
    Theme theme;
    NumberingDefinitions numbering;
    DocumentSettings settings;
    FontTable fontTable;
    // Absent when the read skipped headers and footers.
    std::optional<std::vector<HeaderFooterEntry>> headerEntries;
    std::optional<std::vector<HeaderFooterEntry>> footerEntries;
    // Absent when the read skipped notes.
    std::optional<std::vector<Note>> footnotes;
    std::optional<std::vector<Note>> endnotes;
    std::optional<std::vector<Note>> footnoteSeparators;
    std::optional<std::vector<Note>> endnoteSeparators;
    std::vector<RelationshipEntry> relationships;  // the main part's, in part order
    std::vector<MediaItem> media;
    std::vector<ChartItem> charts;

    // Not part of the model's JSON form.
    std::optional<std::vector<std::string>> templateVariables;
    std::optional<std::vector<std::string>> warnings;  // never present and empty
    std::vector<EmbeddedFontPart> embeddedFonts;
    std::optional<std::string> fontTableRelationships;
    std::optional<std::string> canonicalText;
    std::optional<std::string> fingerprint;
    std::vector<PackageEntry> packageEntries;  // archive order
};

}  // namespace docx_parse
