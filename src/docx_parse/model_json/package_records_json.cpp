/*
 * Defines the JSON codecs that the header declares for settings, fonts, relationships and media.
 * Each codec is a record that pairs a member pointer with a JSON key and a value codec. A nested
 * record is coded by passing an already defined codec as the value codec: DOCUMENT_SETTINGS nests
 * the theme-font, compatibility and revision-view codecs from this file and NOTE_PROPERTIES from
 * the section codecs. All of them are constinit, so each is built at compile time and is ready
 * before any dynamic initializer in another file reads it.
 */
#include "docx_parse/model_json/package_records_json.hpp"

#include "docx_parse/model_json/section_json.hpp"

namespace docx_parse {

namespace json = platform::json;

// The 2 in the type is the number of fields listed. The header declares the same type, and a
// definition whose type differs from its extern declaration is ill-formed, so the count must agree
// in both places.
constinit const json::RecordCodec<ThemeFontLanguages, 2> THEME_FONT_LANGUAGES =
    json::record<ThemeFontLanguages>(
        "ThemeFontLang", json::field<&ThemeFontLanguages::eastAsia>("eastAsia", json::STR),
        json::field<&ThemeFontLanguages::bidi>("bidi", json::STR));

// The mode is the one small integer of the settings: written as digits,
// never as a float.
using Flags = CompatibilityFlags;
// Five entries in all. The four switches after the mode are plain booleans.
constinit const json::RecordCodec<Flags, 5> COMPATIBILITY_FLAGS = json::record<Flags>(
    "CompatibilityFlags", json::field<&Flags::compatibilityMode>("compatibilityMode", json::U8),
    json::field<&Flags::noLeading>("noLeading", json::BOOL),
    json::field<&Flags::doNotExpandShiftReturn>("doNotExpandShiftReturn", json::BOOL),
    json::field<&Flags::useWord97LineBreakRules>("useWord97LineBreakRules", json::BOOL),
    json::field<&Flags::balanceSingleByteDoubleByteWidth>("balanceSingleByteDoubleByteWidth",
                                                          json::BOOL));

// One boolean per kind of revision this view covers.
constinit const json::RecordCodec<RevisionView, 4> REVISION_VIEW_SETTINGS =
    json::record<RevisionView>(
        "RevisionViewSettings", json::field<&RevisionView::markup>("markup", json::BOOL),
        json::field<&RevisionView::comments>("comments", json::BOOL),
        json::field<&RevisionView::insertionsDeletions>("insertionsDeletions", json::BOOL),
        json::field<&RevisionView::formatting>("formatting", json::BOOL));

using Settings = DocumentSettings;
// Twelve keys. defaultTabStop is an F64 number. themeFontLang, compatibilityFlags and revisionView
// nest the three records above. footnotePr and endnotePr both use NOTE_PROPERTIES, which is the
// reason this file includes section_json.hpp.
constinit const json::RecordCodec<Settings, 12> DOCUMENT_SETTINGS = json::record<Settings>(
    "DocumentSettings", json::field<&Settings::defaultTabStop>("defaultTabStop", json::F64),
    json::field<&Settings::defaultTableStyle>("defaultTableStyle", json::STR),
    json::field<&Settings::themeFontLang>("themeFontLang", THEME_FONT_LANGUAGES),
    json::field<&Settings::compatibilityFlags>("compatibilityFlags", COMPATIBILITY_FLAGS),
    json::field<&Settings::updateFields>("updateFields", json::BOOL),
    json::field<&Settings::evenAndOddHeaders>("evenAndOddHeaders", json::BOOL),
    json::field<&Settings::trackRevisions>("trackRevisions", json::BOOL),
    json::field<&Settings::doNotTrackMoves>("doNotTrackMoves", json::BOOL),
    json::field<&Settings::doNotTrackFormatting>("doNotTrackFormatting", json::BOOL),
    json::field<&Settings::revisionView>("revisionView", REVISION_VIEW_SETTINGS),
    json::field<&Settings::footnotePr>("footnotePr", NOTE_PROPERTIES),
    json::field<&Settings::endnotePr>("endnotePr", NOTE_PROPERTIES));

// A single embedding codec, reused below for each of the four font styles. It holds a relationship
// id, a key string and a subsetted flag.
constinit const json::RecordCodec<FontEmbedding, 3> FONT_EMBEDDING = json::record<FontEmbedding>(
    "FontEmbedding", json::field<&FontEmbedding::relId>("relId", json::STR),
    json::field<&FontEmbedding::fontKey>("fontKey", json::STR),
    json::field<&FontEmbedding::subsetted>("subsetted", json::BOOL));

using Font = FontTableEntry;
// All six descriptive values, panose1 and charset among them, stay strings as read. Only the four
// embed fields carry nested records.
constinit const json::RecordCodec<Font, 10> FONT_TABLE_ENTRY = json::record<Font>(
    "FontTableEntry", json::field<&Font::name>("name", json::STR),
    json::field<&Font::altName>("altName", json::STR),
    json::field<&Font::panose1>("panose1", json::STR),
    json::field<&Font::charset>("charset", json::STR),
    json::field<&Font::family>("family", json::STR), json::field<&Font::pitch>("pitch", json::STR),
    json::field<&Font::embedRegular>("embedRegular", FONT_EMBEDDING),
    json::field<&Font::embedBold>("embedBold", FONT_EMBEDDING),
    json::field<&Font::embedItalic>("embedItalic", FONT_EMBEDDING),
    json::field<&Font::embedBoldItalic>("embedBoldItalic", FONT_EMBEDDING));

// The fonts member is given the entry codec directly, the same way tabs and content are given
// their item codecs elsewhere. No separate array codec appears here.
constinit const json::RecordCodec<FontTable, 1> FONT_TABLE =
    json::record<FontTable>("FontTable", json::field<&FontTable::fonts>("fonts", FONT_TABLE_ENTRY));

// The enumeration's order: External first.
constinit const json::NameCodec<TargetMode, 2> TARGET_MODE{"TargetMode", {"External", "Internal"}};

// The member target_mode is written under the key targetMode. In this record, that is the one key
// spelled differently from its member.
constinit const json::RecordCodec<Relationship, 4> RELATIONSHIP =
    json::record<Relationship>("Relationship", json::field<&Relationship::id>("id", json::STR),
                               json::field<&Relationship::type>("type", json::STR),
                               json::field<&Relationship::target>("target", json::STR),
                               json::field<&Relationship::target_mode>("targetMode", TARGET_MODE));

// Every value is a string, base64 and dataUrl included, so the encoded content stays text like the
// rest of the record.
constinit const json::RecordCodec<MediaEntry, 5> MEDIA_ENTRY =
    json::record<MediaEntry>("MediaEntry", json::field<&MediaEntry::path>("path", json::STR),
                             json::field<&MediaEntry::filename>("filename", json::STR),
                             json::field<&MediaEntry::mimeType>("mimeType", json::STR),
                             json::field<&MediaEntry::base64>("base64", json::STR),
                             json::field<&MediaEntry::dataUrl>("dataUrl", json::STR));

}  // namespace docx_parse
