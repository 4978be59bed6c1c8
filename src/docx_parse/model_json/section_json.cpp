/*
 * Defines the JSON codecs for a section's page setup and for every record that setup nests. The
 * small records (columns, line and page numbering, borders, background, note properties and the
 * grid) come first. SECTION_PROPERTIES at the end gathers them, together with three name codecs
 * private to this file and codecs from the included headers. Lengths, counts and ids use F64, and
 * most other settings stay plain strings; only orientation, section start and vertical alignment
 * go through name codecs.
 */
#include "docx_parse/model_json/section_json.hpp"

#include "docx_parse/model_json/borders_json.hpp"
#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/color_json.hpp"
#include "docx_parse/model_json/table_json.hpp"
#include "platform/json/open_name_codec.hpp"

namespace docx_parse {

namespace json = platform::json;

namespace {

// These three codecs are default-constructed and set only by their name type. The unnamed
// namespace gives them internal linkage, so the header does not export them and only
// SECTION_PROPERTIES below uses them.
constinit const json::OpenNameCodec<PageOrientationName> PAGE_ORIENTATION;
constinit const json::OpenNameCodec<SectionStartName> SECTION_START;
constinit const json::OpenNameCodec<PageVerticalAlignName> PAGE_VERTICAL_ALIGN;

}  // namespace

using StoryRef = StoryReference;
// type and rId are both plain text. Extra attributes go into keptAttributes through RAW_ATTRIBUTE,
// marked as an extension, whereas SectionProperties uses KEPT_ATTRIBUTES for its own.
constinit const json::RecordCodec<StoryRef, 3> STORY_REFERENCE =
    json::record<StoryRef>(
        "StoryReference", json::field<&StoryRef::type>("type", json::STR),
        json::field<&StoryRef::rId>("rId", json::STR),
        json::field<&StoryRef::keptAttributes>("keptAttributes", RAW_ATTRIBUTE).extension());

// Holds one entry per explicit column, with width and space as numbers and RAW_ATTRIBUTE for extra
// attributes. SECTION_PROPERTIES uses it for columns, next to the section-wide numbers columnCount
// and columnSpace.
constinit const json::RecordCodec<Column, 3> COLUMN = json::record<Column>(
    "Column", json::field<&Column::width>("width", json::F64),
    json::field<&Column::space>("space", json::F64),
    json::field<&Column::keptAttributes>("keptAttributes", RAW_ATTRIBUTE).extension());

using Lines = LineNumbering;
// restart is a string, while start, countBy and distance are numbers.
constinit const json::RecordCodec<Lines, 4> LINE_NUMBERING =
    json::record<Lines>("LineNumbering", json::field<&Lines::start>("start", json::F64),
                        json::field<&Lines::countBy>("countBy", json::F64),
                        json::field<&Lines::distance>("distance", json::F64),
                        json::field<&Lines::restart>("restart", json::STR));

using Pages = PageNumberingProperties;
// chapterStyle is a number, while format and chapterSeparator are text.
constinit const json::RecordCodec<Pages, 4> PAGE_NUMBERING_PROPERTIES =
    json::record<Pages>("PageNumberingProperties", json::field<&Pages::start>("start", json::F64),
                        json::field<&Pages::format>("format", json::STR),
                        json::field<&Pages::chapterStyle>("chapterStyle", json::F64),
                        json::field<&Pages::chapterSeparator>("chapterSeparator", json::STR));

using Page = PageBorders;
// All four sides share BORDER_SPEC; display, offsetFrom and zOrder stay strings.
constinit const json::RecordCodec<Page, 7> PAGE_BORDERS = json::record<Page>(
    "PageBorders", json::field<&Page::top>("top", BORDER_SPEC),
    json::field<&Page::bottom>("bottom", BORDER_SPEC),
    json::field<&Page::left>("left", BORDER_SPEC), json::field<&Page::right>("right", BORDER_SPEC),
    json::field<&Page::display>("display", json::STR),
    json::field<&Page::offsetFrom>("offsetFrom", json::STR),
    json::field<&Page::zOrder>("zOrder", json::STR));

using Background = SectionBackground;
// color goes through COLOR_VALUE, while the theme name, tint and shade are kept as separate
// strings.
constinit const json::RecordCodec<Background, 4> SECTION_BACKGROUND = json::record<Background>(
    "SectionBackground", json::field<&Background::color>("color", COLOR_VALUE),
    json::field<&Background::themeColor>("themeColor", json::STR),
    json::field<&Background::themeTint>("themeTint", json::STR),
    json::field<&Background::themeShade>("themeShade", json::STR));

using Separator = NoteSeparatorReference;
// Ties a separator kind to a note through the note's numeric id.
constinit const json::RecordCodec<Separator, 2> NOTE_SEPARATOR_REFERENCE = json::record<Separator>(
    "NoteSeparatorReference", json::field<&Separator::kind>("kind", json::STR),
    json::field<&Separator::noteId>("noteId", json::F64));

using Notes = NoteProperties;
// Shared by footnotePr and endnotePr in SECTION_PROPERTIES. separators is given
// NOTE_SEPARATOR_REFERENCE, the codec for one reference.
constinit const json::RecordCodec<Notes, 6> NOTE_PROPERTIES =
    json::record<Notes>("NoteProperties", json::field<&Notes::position>("position", json::STR),
                        json::field<&Notes::numFmt>("numFmt", json::STR),
                        json::field<&Notes::numStart>("numStart", json::F64),
                        json::field<&Notes::numRestart>("numRestart", json::STR),
                        json::field<&Notes::customNumberFormat>("customNumberFormat", json::STR),
                        json::field<&Notes::separators>("separators", NOTE_SEPARATOR_REFERENCE));

using Grid = DocumentGrid;
// extraElements is a single string marked as an extension; SectionProperties has its own separate
// extraElements string as well.
constinit const json::RecordCodec<Grid, 4> DOCUMENT_GRID = json::record<Grid>(
    "DocumentGrid", json::field<&Grid::type>("type", json::STR),
    json::field<&Grid::linePitch>("linePitch", json::F64),
    json::field<&Grid::charSpace>("charSpace", json::F64),
    json::field<&Grid::extraElements>("extraElements", json::STR).extension());

using SectionProps = SectionProperties;
// The thirty-three ordinary fields come first, followed by four marked as extensions:
// columnCountCounted, columnsExtraElements, extraElements and keptAttributes. Each .extension()
// call is chained onto its own field before that field is passed, so the one after
// columnsExtraElements applies to that field alone even though the line break sets it apart. The
// codecs for columns, header and footer references, both note properties and the grid are the ones
// defined above.
constinit const json::RecordCodec<SectionProps, 37> SECTION_PROPERTIES = json::record<SectionProps>(
    "SectionProperties", json::field<&SectionProps::sectionId>("sectionId", json::STR),
    json::field<&SectionProps::pageWidth>("pageWidth", json::F64),
    json::field<&SectionProps::pageHeight>("pageHeight", json::F64),
    json::field<&SectionProps::orientation>("orientation", PAGE_ORIENTATION),
    json::field<&SectionProps::marginTop>("marginTop", json::F64),
    json::field<&SectionProps::marginBottom>("marginBottom", json::F64),
    json::field<&SectionProps::marginLeft>("marginLeft", json::F64),
    json::field<&SectionProps::marginRight>("marginRight", json::F64),
    json::field<&SectionProps::headerDistance>("headerDistance", json::F64),
    json::field<&SectionProps::footerDistance>("footerDistance", json::F64),
    json::field<&SectionProps::gutter>("gutter", json::F64),
    json::field<&SectionProps::columnCount>("columnCount", json::F64),
    json::field<&SectionProps::columnSpace>("columnSpace", json::F64),
    json::field<&SectionProps::equalWidth>("equalWidth", json::BOOL),
    json::field<&SectionProps::separator>("separator", json::BOOL),
    json::field<&SectionProps::columns>("columns", COLUMN),
    json::field<&SectionProps::footnoteColumns>("footnoteColumns", json::F64),
    json::field<&SectionProps::sectionStart>("sectionStart", SECTION_START),
    json::field<&SectionProps::verticalAlign>("verticalAlign", PAGE_VERTICAL_ALIGN),
    json::field<&SectionProps::bidi>("bidi", json::BOOL),
    json::field<&SectionProps::headerReferences>("headerReferences", STORY_REFERENCE),
    json::field<&SectionProps::footerReferences>("footerReferences", STORY_REFERENCE),
    json::field<&SectionProps::titlePg>("titlePg", json::BOOL),
    json::field<&SectionProps::evenAndOddHeaders>("evenAndOddHeaders", json::BOOL),
    json::field<&SectionProps::lineNumbers>("lineNumbers", LINE_NUMBERING),
    json::field<&SectionProps::pageNumbering>("pageNumbering", PAGE_NUMBERING_PROPERTIES),
    json::field<&SectionProps::pageBorders>("pageBorders", PAGE_BORDERS),
    json::field<&SectionProps::background>("background", SECTION_BACKGROUND),
    json::field<&SectionProps::footnotePr>("footnotePr", NOTE_PROPERTIES),
    json::field<&SectionProps::endnotePr>("endnotePr", NOTE_PROPERTIES),
    json::field<&SectionProps::docGrid>("docGrid", DOCUMENT_GRID),
    json::field<&SectionProps::paperSrcFirst>("paperSrcFirst", json::F64),
    json::field<&SectionProps::paperSrcOther>("paperSrcOther", json::F64),
    json::field<&SectionProps::columnCountCounted>("columnCountCounted", json::BOOL).extension(),
    json::field<&SectionProps::columnsExtraElements>("columnsExtraElements", PLACED_RAW_XML)
        .extension(),
    json::field<&SectionProps::extraElements>("extraElements", json::STR).extension(),
    json::field<&SectionProps::keptAttributes>("keptAttributes", KEPT_ATTRIBUTES).extension());

}  // namespace docx_parse
