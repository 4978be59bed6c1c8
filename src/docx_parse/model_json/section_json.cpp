#include "docx_parse/model_json/section_json.hpp"

#include "docx_parse/model_json/borders_json.hpp"
#include "docx_parse/model_json/color_json.hpp"

namespace docx_parse {

namespace json = platform::json;

using Story = StoryReference;
constinit const json::RecordCodec<Story, 2> STORY_REFERENCE =
    json::record<Story>("StoryReference", json::field<&Story::type>("type", json::STR),
                        json::field<&Story::rId>("rId", json::STR));

constinit const json::RecordCodec<Column, 2> COLUMN =
    json::record<Column>("Column", json::field<&Column::width>("width", json::F64),
                         json::field<&Column::space>("space", json::F64));

using Lines = LineNumbering;
constinit const json::RecordCodec<Lines, 4> LINE_NUMBERING =
    json::record<Lines>("LineNumbering", json::field<&Lines::start>("start", json::F64),
                        json::field<&Lines::countBy>("countBy", json::F64),
                        json::field<&Lines::distance>("distance", json::F64),
                        json::field<&Lines::restart>("restart", json::STR));

using Pages = PageNumberingProperties;
constinit const json::RecordCodec<Pages, 4> PAGE_NUMBERING_PROPERTIES =
    json::record<Pages>("PageNumberingProperties", json::field<&Pages::start>("start", json::F64),
                        json::field<&Pages::format>("format", json::STR),
                        json::field<&Pages::chapterStyle>("chapterStyle", json::F64),
                        json::field<&Pages::chapterSeparator>("chapterSeparator", json::STR));

using Page = PageBorders;
constinit const json::RecordCodec<Page, 7> PAGE_BORDERS = json::record<Page>(
    "PageBorders", json::field<&Page::top>("top", BORDER_SPEC),
    json::field<&Page::bottom>("bottom", BORDER_SPEC),
    json::field<&Page::left>("left", BORDER_SPEC), json::field<&Page::right>("right", BORDER_SPEC),
    json::field<&Page::display>("display", json::STR),
    json::field<&Page::offsetFrom>("offsetFrom", json::STR),
    json::field<&Page::zOrder>("zOrder", json::STR));

using Background = SectionBackground;
constinit const json::RecordCodec<Background, 4> SECTION_BACKGROUND = json::record<Background>(
    "SectionBackground", json::field<&Background::color>("color", COLOR_VALUE),
    json::field<&Background::themeColor>("themeColor", json::STR),
    json::field<&Background::themeTint>("themeTint", json::STR),
    json::field<&Background::themeShade>("themeShade", json::STR));

using Separator = NoteSeparatorReference;
constinit const json::RecordCodec<Separator, 2> NOTE_SEPARATOR_REFERENCE = json::record<Separator>(
    "NoteSeparatorReference", json::field<&Separator::kind>("kind", json::STR),
    json::field<&Separator::noteId>("noteId", json::F64));

using Notes = NoteProperties;
constinit const json::RecordCodec<Notes, 6> NOTE_PROPERTIES =
    json::record<Notes>("NoteProperties", json::field<&Notes::position>("position", json::STR),
                        json::field<&Notes::numFmt>("numFmt", json::STR),
                        json::field<&Notes::numStart>("numStart", json::F64),
                        json::field<&Notes::numRestart>("numRestart", json::STR),
                        json::field<&Notes::customNumberFormat>("customNumberFormat", json::STR),
                        json::field<&Notes::separators>("separators", NOTE_SEPARATOR_REFERENCE));

using Grid = DocumentGrid;
constinit const json::RecordCodec<Grid, 3> DOCUMENT_GRID =
    json::record<Grid>("DocumentGrid", json::field<&Grid::type>("type", json::STR),
                       json::field<&Grid::linePitch>("linePitch", json::F64),
                       json::field<&Grid::charSpace>("charSpace", json::F64));

using Section = SectionProperties;
constinit const json::RecordCodec<Section, 34> SECTION_PROPERTIES = json::record<Section>(
    "SectionProperties", json::field<&Section::sectionId>("sectionId", json::STR),
    json::field<&Section::pageWidth>("pageWidth", json::F64),
    json::field<&Section::pageHeight>("pageHeight", json::F64),
    json::field<&Section::orientation>("orientation", json::STR),
    json::field<&Section::marginTop>("marginTop", json::F64),
    json::field<&Section::marginBottom>("marginBottom", json::F64),
    json::field<&Section::marginLeft>("marginLeft", json::F64),
    json::field<&Section::marginRight>("marginRight", json::F64),
    json::field<&Section::headerDistance>("headerDistance", json::F64),
    json::field<&Section::footerDistance>("footerDistance", json::F64),
    json::field<&Section::gutter>("gutter", json::F64),
    json::field<&Section::columnCount>("columnCount", json::F64),
    json::field<&Section::columnSpace>("columnSpace", json::F64),
    json::field<&Section::equalWidth>("equalWidth", json::BOOL),
    json::field<&Section::separator>("separator", json::BOOL),
    json::field<&Section::columns>("columns", COLUMN),
    json::field<&Section::footnoteColumns>("footnoteColumns", json::F64),
    json::field<&Section::sectionStart>("sectionStart", json::STR),
    json::field<&Section::verticalAlign>("verticalAlign", json::STR),
    json::field<&Section::bidi>("bidi", json::BOOL),
    json::field<&Section::headerReferences>("headerReferences", STORY_REFERENCE),
    json::field<&Section::footerReferences>("footerReferences", STORY_REFERENCE),
    json::field<&Section::titlePg>("titlePg", json::BOOL),
    json::field<&Section::evenAndOddHeaders>("evenAndOddHeaders", json::BOOL),
    json::field<&Section::lineNumbers>("lineNumbers", LINE_NUMBERING),
    json::field<&Section::pageNumbering>("pageNumbering", PAGE_NUMBERING_PROPERTIES),
    json::field<&Section::pageBorders>("pageBorders", PAGE_BORDERS),
    json::field<&Section::background>("background", SECTION_BACKGROUND),
    json::field<&Section::footnotePr>("footnotePr", NOTE_PROPERTIES),
    json::field<&Section::endnotePr>("endnotePr", NOTE_PROPERTIES),
    json::field<&Section::docGrid>("docGrid", DOCUMENT_GRID),
    json::field<&Section::paperSrcFirst>("paperSrcFirst", json::F64),
    json::field<&Section::paperSrcOther>("paperSrcOther", json::F64),
    json::field<&Section::extraElements>("extraElements", json::STR).extension());

}  // namespace docx_parse
