#pragma once
// The JSON form of the package records only the whole-document envelope
// holds: the document settings with their theme-font languages,
// compatibility flags and revision view, the font table with its embedded
// font references, the main part's relationships with their target mode,
// and the media parts.

#include "docx_parse/model/font_table.hpp"
#include "docx_parse/model/media.hpp"
#include "docx_parse/model/settings.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/json/name_codec.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<ThemeFontLanguages, 2> THEME_FONT_LANGUAGES;
extern const platform::json::RecordCodec<CompatibilityFlags, 5> COMPATIBILITY_FLAGS;
extern const platform::json::RecordCodec<RevisionView, 4> REVISION_VIEW_SETTINGS;
extern const platform::json::RecordCodec<DocumentSettings, 12> DOCUMENT_SETTINGS;

extern const platform::json::RecordCodec<FontEmbedding, 3> FONT_EMBEDDING;
extern const platform::json::RecordCodec<FontTableEntry, 10> FONT_TABLE_ENTRY;
extern const platform::json::RecordCodec<FontTable, 1> FONT_TABLE;

extern const platform::json::NameCodec<TargetMode, 2> TARGET_MODE;
extern const platform::json::RecordCodec<Relationship, 4> RELATIONSHIP;

extern const platform::json::RecordCodec<MediaEntry, 5> MEDIA_ENTRY;

}  // namespace docx_parse
