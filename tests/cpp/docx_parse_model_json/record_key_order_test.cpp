// The catalog of every record's keys in declared order: a fully populated
// record written as text must give its keys in exactly this order. A
// mismatch is a fault in that record's table.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "docx_parse/model_json/borders_json.hpp"
#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/chart_json.hpp"
#include "docx_parse/model_json/color_json.hpp"
#include "docx_parse/model_json/drawing_paint_json.hpp"
#include "docx_parse/model_json/full_paint_json.hpp"
#include "docx_parse/model_json/image_frame_json.hpp"
#include "docx_parse/model_json/image_json.hpp"
#include "docx_parse/model_json/numbering_json.hpp"
#include "docx_parse/model_json/package_records_json.hpp"
#include "docx_parse/model_json/paragraph_formatting_json.hpp"
#include "docx_parse/model_json/property_changes_json.hpp"
#include "docx_parse/model_json/section_json.hpp"
#include "docx_parse/model_json/shape_json.hpp"
#include "docx_parse/model_json/styles_json.hpp"
#include "docx_parse/model_json/table_formatting_json.hpp"
#include "docx_parse/model_json/text_effects_json.hpp"
#include "docx_parse/model_json/text_formatting_json.hpp"
#include "docx_parse/model_json/theme_json.hpp"
#include "docx_parse/package/parsed_document_json.hpp"
#include "docx_parse_model_json/model_json_support.hpp"
#include "platform/json/text_reader.hpp"

namespace docx_parse {
namespace {

namespace json = platform::json;
using Keys = std::vector<std::string>;

// The top-level keys of an object's text, in text order.
Keys top_level_keys(const std::string& text) {
    // The text is parsed as a generic JSON value, so key order can be read straight from the
    // written text.
    auto content = json::parse_content(text);
    // A parse failure is reported with the text but does not stop the test. The empty key list
    // that results then also fails the catalog comparison under the record's name.
    EXPECT_TRUE(content) << text;
    Keys keys;
    // Only a top-level object gives keys; any other kind returns an empty list. The keys are taken
    // in the order that as_map yields its entries.
    if (content && content->kind() == json::Kind::Object)
        for (const auto& entry : content->as_map()) keys.push_back(entry.key);
    return keys;
}

// The keys of a fully populated record, in text order.
template <class T>
Keys written_keys(const json::Codec<T>& codec) {
    // Seed 7 with the second argument true is what the catalog relies on to populate every
    // optional field. Any field the filler left unset would drop a key and fail the comparison.
    model_json_test::RecordFiller filler(7, true);
    // The record starts value-initialized, and the filler then sets its fields.
    T record{};
    filler.fill(record);
    // Only the record's own top-level keys are returned; the nested records are checked by their
    // own entries.
    return top_level_keys(json::to_text(record, codec));
}

// Pairs a record name, used only in failure messages, with a function that writes a filled record
// and the key lists it must match.
struct CatalogEntry {
    const char* record;
    // Deferred, so building the static catalog writes nothing; writing happens only when the test
    // calls it.
    std::function<Keys()> written;
    // The record's keys in declared order. The written keys must equal this list followed by
    // added.
    Keys declared;
    // Keys this system adds to a record whose form is fixed elsewhere (kept
    // markup), written after the declared ones.
    Keys added = {};
};

template <class T>
std::function<Keys()> keys_of(const json::Codec<T>& codec) {
    // Captures the codec by reference, so the codec must still exist when the test calls the
    // function. Every codec passed in the catalog is a named constant.
    return [&codec] { return written_keys(codec); };
}

// The body's block lists cannot be filled field by field: its optional
// parts are set by hand.
Keys parsed_body_keys() {
    // Each optional part of the body is made present by hand so that its key is written. The
    // expected list also holds content, which is never set here, so content is written even when
    // empty.
    DocumentBody body;
    // Emplacing engages the optionals with default values, which is enough for their keys to
    // appear.
    body.sections.emplace();
    body.finalSectionProperties.emplace();
    // One binding is added so that the list is not empty when written.
    body.customRootBindings.push_back({"xmlns:x", "urn:x"});
    // comments is engaged in the same way as sections.
    body.comments.emplace();
    // The body is written with PARSED_BODY, and its top-level keys are returned.
    return top_level_keys(json::to_text(body, PARSED_BODY));
}

Keys section_range_keys() {
    // Only the id is set. The expected keys still include properties, contentStart and contentEnd,
    // so those are written from their default values.
    Section section;
    section.id = "s0";
    // The section is written with the SECTION_RANGE codec, whose keys differ from those of a plain
    // section record.
    return top_level_keys(json::to_text(section, SECTION_RANGE));
}

// The function-local static is built on the first call and then shared; the test calls it once.
const std::vector<CatalogEntry>& catalog() {
    // Each entry lists a record's keys in declared order, and some also list keys that come after
    // them. For example, TextFormatting expects extraElements and keptAttributes after styleId,
    // TableMeasurement expects written after type, and SectionProperties expects four keys after
    // paperSrcOther. ParsedBody and SectionRange use the hand-built writers above instead of
    // keys_of. The entries are grouped by kind, but the test does not depend on their order.
    static const std::vector<CatalogEntry> entries = {
        // Formatting records.
        {"TextFormatting",
         keys_of(TEXT_FORMATTING),
         {"bold",         "boldCs",     "italic",    "italicCs",   "underline",     "strike",
          "doubleStrike", "vertAlign",  "smallCaps", "allCaps",    "hidden",        "color",
          "highlight",    "shading",    "fontSize",  "fontSizeCs", "fontFamily",    "language",
          "spacing",      "position",   "scale",     "kerning",    "effect",        "emphasisMark",
          "emboss",       "imprint",    "outline",   "shadow",     "modernEffects", "rtl",
          "cs",           "snapToGrid", "styleId"},
         {"extraElements", "keptAttributes"}},
        {"ParagraphFormatting",
         keys_of(PARAGRAPH_FORMATTING),
         {"alignment",
          "bidi",
          "spaceBefore",
          "spaceAfter",
          "spaceBeforeLines",
          "spaceAfterLines",
          "lineSpacing",
          "lineSpacingRule",
          "beforeAutospacing",
          "afterAutospacing",
          "spacingExplicit",
          "indentLeft",
          "indentRight",
          "indentFirstLine",
          "hangingIndent",
          "indentLeftChars",
          "indentRightChars",
          "indentFirstLineChars",
          "hangingIndentChars",
          "borders",
          "shading",
          "tabs",
          "keepNext",
          "keepLines",
          "widowControl",
          "pageBreakBefore",
          "contextualSpacing",
          "numPr",
          "numPrFromStyle",
          "outlineLevel",
          "styleId",
          "frame",
          "suppressLineNumbers",
          "suppressAutoHyphens",
          "snapToGrid",
          "autoSpaceDE",
          "autoSpaceDN",
          "runProperties"},
         {"extraElements", "keptAttributes"}},
        {"Borders",
         keys_of(BORDERS),
         {"top", "bottom", "left", "right", "insideH", "insideV", "between", "bar", "start", "end",
          "tl2br", "tr2bl"}},
        {"BorderSpec",
         keys_of(BORDER_SPEC),
         {"style", "color", "size", "space", "shadow", "frame"}},
        {"ShadingProperties", keys_of(SHADING_PROPERTIES), {"color", "fill", "pattern"}},
        {"FontFamily",
         keys_of(FONT_FAMILY),
         {"ascii", "hAnsi", "eastAsia", "cs", "asciiTheme", "hAnsiTheme", "eastAsiaTheme",
          "csTheme", "hint"},
         {"themeFilled"}},
        {"RunLanguage", keys_of(RUN_LANGUAGE), {"latin", "eastAsia", "bidi"}},
        {"TextModernEffects",
         keys_of(TEXT_MODERN_EFFECTS),
         {"glow", "shadow", "reflection", "textFill", "textOutline"},
         {"written"}},
        {"TextGlow", keys_of(TEXT_GLOW), {"color", "radius"}},
        {"TextShadow", keys_of(TEXT_SHADOW), {"color", "blurRadius", "distance", "direction"}},
        {"TextReflection",
         keys_of(TEXT_REFLECTION),
         {"blurRadius", "startOpacity", "endOpacity", "distance", "direction"}},
        {"TextFill", keys_of(TEXT_FILL), {"kind", "color", "angle", "stops"}},
        {"TextGradientStop", keys_of(TEXT_GRADIENT_STOP), {"position", "color"}},
        {"TextOutline", keys_of(TEXT_OUTLINE), {"color", "width", "dash", "noFill"}},
        {"SpacingExplicit", keys_of(SPACING_EXPLICIT), {"before", "after"}},
        {"TabStop", keys_of(TAB_STOP), {"position", "alignment", "leader"}, {"keptAttributes"}},
        {"NumberingProperties", keys_of(NUMBERING_PROPERTIES), {"numId", "ilvl"}},
        {"ParagraphFrame",
         keys_of(PARAGRAPH_FRAME),
         {"width", "height", "hAnchor", "vAnchor", "x", "y", "xAlign", "yAlign", "wrap"},
         {"extraAttributes"}},
        {"RawAttribute", keys_of(RAW_ATTRIBUTE), {"name", "value"}},
        // Table records.
        {"TableFormatting",
         keys_of(TABLE_FORMATTING),
         {"width", "justification", "cellSpacing", "indent", "borders", "cellMargins", "layout",
          "styleId", "look", "shading", "overlap", "floating", "bidi", "styleRowBandSize",
          "styleColBandSize"},
         {"extraElements", "keptAttributes"}},
        {"TableRowFormatting",
         keys_of(TABLE_ROW_FORMATTING),
         {"height", "heightRule", "header", "cantSplit", "justification", "hidden",
          "conditionalFormat", "gridBefore", "gridAfter", "widthBefore", "widthAfter"},
         {"extraElements", "keptAttributes"}},
        {"TableCellFormatting",
         keys_of(TABLE_CELL_FORMATTING),
         {"width", "borders", "margins", "shading", "verticalAlign", "textDirection", "gridSpan",
          "vMerge", "fitText", "noWrap", "hideMark", "conditionalFormat"},
         {"extraElements", "keptAttributes"}},
        {"TableMeasurement", keys_of(TABLE_MEASUREMENT), {"value", "type"}, {"written"}},
        {"CellMargins", keys_of(CELL_MARGINS), {"top", "bottom", "left", "right", "start", "end"}},
        {"TableLook",
         keys_of(TABLE_LOOK),
         {"firstColumn", "firstRow", "lastColumn", "lastRow", "noHBand", "noVBand", "value"},
         {"impliedFlags"}},
        {"FloatingTableProperties",
         keys_of(FLOATING_TABLE_PROPERTIES),
         {"horzAnchor", "vertAnchor", "tblpX", "tblpXSpec", "tblpY", "tblpYSpec", "topFromText",
          "bottomFromText", "leftFromText", "rightFromText"}},
        {"ConditionalFormatStyle",
         keys_of(CONDITIONAL_FORMAT_STYLE),
         {"firstRow", "lastRow", "firstColumn", "lastColumn", "oddHBand", "evenHBand", "oddVBand",
          "evenVBand", "nwCell", "neCell", "swCell", "seCell"},
         {"extraAttributes"}},
        {"TableStructuralChangeInfo",
         keys_of(TABLE_STRUCTURAL_CHANGE_INFO),
         {"type", "info", "vMerge", "vMergeOrig"}},
        {"TableStyleOverride",
         keys_of(TABLE_STYLE_OVERRIDE),
         {"type", "pPr", "rPr", "tblPr", "trPr", "tcPr"}},
        {"TablePropertyChange",
         keys_of(TABLE_PROPERTY_CHANGE),
         {"type", "info", "previousFormatting", "currentFormatting"}},
        {"TableRowPropertyChange",
         keys_of(TABLE_ROW_PROPERTY_CHANGE),
         {"type", "info", "previousFormatting", "currentFormatting"}},
        {"TableCellPropertyChange",
         keys_of(TABLE_CELL_PROPERTY_CHANGE),
         {"type", "info", "previousFormatting", "currentFormatting"}},
        {"ParagraphPropertyChange",
         keys_of(PARAGRAPH_PROPERTY_CHANGE),
         {"type", "info", "previousFormatting", "currentFormatting"}},
        // Numbering records.
        {"ListLevel",
         keys_of(LIST_LEVEL),
         {"ilvl", "start", "numFmt", "lvlText", "lvlJc", "suffix", "pPr", "rPr", "lvlRestart",
          "isLgl", "legacy"}},
        {"LegacyLevel", keys_of(LEGACY_LEVEL), {"legacy", "legacySpace", "legacyIndent"}},
        {"ListRendering",
         keys_of(LIST_RENDERING),
         {"marker", "level", "numId", "isBullet", "numFmt", "markerHidden", "markerFontFamily",
          "markerFontSize", "markerBold", "markerItalic", "markerColor", "markerSuffix",
          "levelNumFmts", "abstractNumId", "startOverride", "indentLeft", "indentFirstLine",
          "hangingIndent"}},
        {"AbstractNumbering",
         keys_of(ABSTRACT_NUMBERING),
         {"abstractNumId", "multiLevelType", "numStyleLink", "styleLink", "levels", "name"}},
        {"NumberingInstance",
         keys_of(NUMBERING_INSTANCE),
         {"numId", "abstractNumId", "levelOverrides"}},
        {"LevelOverride", keys_of(LEVEL_OVERRIDE), {"ilvl", "startOverride", "lvl"}},
        {"NumberingDefinitions", keys_of(NUMBERING_DEFINITIONS), {"abstractNums", "nums"}},
        // Note and section records.
        {"NoteProperties",
         keys_of(NOTE_PROPERTIES),
         {"position", "numFmt", "numStart", "numRestart", "customNumberFormat", "separators"}},
        {"NoteSeparatorReference", keys_of(NOTE_SEPARATOR_REFERENCE), {"kind", "noteId"}},
        {"SectionProperties",
         keys_of(SECTION_PROPERTIES),
         {"sectionId",        "pageWidth",        "pageHeight",    "orientation",
          "marginTop",        "marginBottom",     "marginLeft",    "marginRight",
          "headerDistance",   "footerDistance",   "gutter",        "columnCount",
          "columnSpace",      "equalWidth",       "separator",     "columns",
          "footnoteColumns",  "sectionStart",     "verticalAlign", "bidi",
          "headerReferences", "footerReferences", "titlePg",       "evenAndOddHeaders",
          "lineNumbers",      "pageNumbering",    "pageBorders",   "background",
          "footnotePr",       "endnotePr",        "docGrid",       "paperSrcFirst",
          "paperSrcOther"},
         {"columnCountCounted", "columnsExtraElements", "extraElements", "keptAttributes"}},
        {"StoryReference", keys_of(STORY_REFERENCE), {"type", "rId"}, {"keptAttributes"}},
        {"Column", keys_of(COLUMN), {"width", "space"}, {"keptAttributes"}},
        {"PageBorders",
         keys_of(PAGE_BORDERS),
         {"top", "bottom", "left", "right", "display", "offsetFrom", "zOrder"}},
        {"DocumentGrid",
         keys_of(DOCUMENT_GRID),
         {"type", "linePitch", "charSpace"},
         {"extraElements"}},
        {"LineNumbering", keys_of(LINE_NUMBERING), {"start", "countBy", "distance", "restart"}},
        {"SectionBackground",
         keys_of(SECTION_BACKGROUND),
         {"color", "themeColor", "themeTint", "themeShade"}},
        {"PageNumberingProperties",
         keys_of(PAGE_NUMBERING_PROPERTIES),
         {"start", "format", "chapterStyle", "chapterSeparator"}},
        // Package records of the envelope.
        {"StyleSheet", keys_of(STYLE_SHEET), {"docDefaults", "latentStyles", "styles"}},
        {"DocDefaults", keys_of(DOC_DEFAULTS), {"rPr", "pPr"}},
        {"LatentStyles",
         keys_of(LATENT_STYLES),
         {"defLockedState", "defUIPriority", "defSemiHidden", "defUnhideWhenUsed", "defQFormat",
          "count"}},
        {"StyleDefinition",
         keys_of(STYLE_DEFINITION),
         {"styleId", "type", "name", "basedOn", "next", "link", "uiPriority", "hidden",
          "semiHidden", "unhideWhenUsed", "qFormat", "default", "personal", "pPr", "rPr", "tblPr",
          "trPr", "tcPr", "tblStylePr"}},
        {"Theme", keys_of(THEME), {"name", "colorScheme", "fontScheme", "colorMap"}},
        {"ColorScheme",
         keys_of(COLOR_SCHEME),
         {"dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4", "accent5",
          "accent6", "hlink", "folHlink"}},
        {"FontScheme", keys_of(FONT_SCHEME), {"majorFont", "minorFont"}},
        {"ThemeFonts", keys_of(THEME_FONTS), {"latin", "ea", "cs", "fonts"}},
        {"DocumentSettings",
         keys_of(DOCUMENT_SETTINGS),
         {"defaultTabStop", "defaultTableStyle", "themeFontLang", "compatibilityFlags",
          "updateFields", "evenAndOddHeaders", "trackRevisions", "doNotTrackMoves",
          "doNotTrackFormatting", "revisionView", "footnotePr", "endnotePr"}},
        {"ThemeFontLang", keys_of(THEME_FONT_LANGUAGES), {"eastAsia", "bidi"}},
        {"CompatibilityFlags",
         keys_of(COMPATIBILITY_FLAGS),
         {"compatibilityMode", "noLeading", "doNotExpandShiftReturn", "useWord97LineBreakRules",
          "balanceSingleByteDoubleByteWidth"}},
        {"RevisionViewSettings",
         keys_of(REVISION_VIEW_SETTINGS),
         {"markup", "comments", "insertionsDeletions", "formatting"}},
        {"FontTable", keys_of(FONT_TABLE), {"fonts"}},
        {"FontTableEntry",
         keys_of(FONT_TABLE_ENTRY),
         {"name", "altName", "panose1", "charset", "family", "pitch", "embedRegular", "embedBold",
          "embedItalic", "embedBoldItalic"}},
        {"FontEmbedding", keys_of(FONT_EMBEDDING), {"relId", "fontKey", "subsetted"}},
        {"Relationship", keys_of(RELATIONSHIP), {"id", "type", "target", "targetMode"}},
        {"MediaEntry", keys_of(MEDIA_ENTRY), {"path", "filename", "mimeType", "base64", "dataUrl"}},
        {"ParsedBody",
         parsed_body_keys,
         {"content", "sections", "finalSectionProperties", "customRootBindings", "comments"}},
        {"SectionRange", section_range_keys, {"id", "properties", "contentStart", "contentEnd"}},
        // Drawing and image records.
        {"Image",
         keys_of(IMAGE),
         {"type",           "id",           "name",         "rId",       "src",          "mimeType",
          "filename",       "alt",          "title",        "size",      "originalSize", "wrap",
          "position",       "transform",    "padding",      "crop",      "shapeType",    "opacity",
          "decorative",     "layoutInCell", "allowOverlap", "hlinkHref", "outline",      "effects",
          "rotationBounds", "hyperlink",    "effectExtent"}},
        {"ImageSize", keys_of(IMAGE_SIZE), {"width", "height"}},
        {"ImageWrap",
         keys_of(IMAGE_WRAP),
         {"type", "wrapText", "distT", "distB", "distL", "distR", "polygon"}},
        {"ImageWrapPoint", keys_of(IMAGE_WRAP_POINT), {"x", "y"}},
        {"ImagePosition",
         keys_of(IMAGE_POSITION),
         {"useSimplePos", "simplePos", "relativeHeight", "behindDoc", "hidden", "locked",
          "horizontal", "vertical"}},
        {"OptionalPoint", keys_of(OPTIONAL_POINT), {"x", "y"}},
        {"PositionAxis",
         keys_of(POSITION_AXIS),
         {"relativeTo", "alignment", "posOffset", "offset"}},
        {"ImagePadding", keys_of(IMAGE_PADDING), {"top", "bottom", "left", "right"}},
        {"ImageCrop", keys_of(IMAGE_CROP), {"left", "top", "right", "bottom"}},
        {"ImageRotationBounds",
         keys_of(IMAGE_ROTATION_BOUNDS),
         {"width", "height", "offsetX", "offsetY"}},
        {"ImageHyperlink",
         keys_of(IMAGE_HYPERLINK),
         {"href", "tooltip", "target", "history", "doc_location"}},
        {"ImageEffects",
         keys_of(IMAGE_EFFECTS),
         {"brightness", "contrast", "saturation", "ordered"}},
        {"ImageEffect",
         keys_of(IMAGE_EFFECT),
         {"kind", "amount", "threshold", "colors", "rawName"}},
        {"Transform2D", keys_of(TRANSFORM_2D), {"rotation", "flipH", "flipV"}},
        {"ShapeOutline",
         keys_of(SHAPE_OUTLINE),
         {"width", "color", "gradient", "style", "cap", "join", "headEnd", "tailEnd"}},
        {"LineEnd", keys_of(LINE_END), {"type", "width", "length"}},
        {"ShapeFill", keys_of(SHAPE_FILL), {"type", "color", "gradient"}},
        {"GradientFill", keys_of(GRADIENT_FILL), {"type", "angle", "stops"}},
        {"GradientStop", keys_of(GRADIENT_STOP), {"position", "color"}},
        {"Shape", keys_of(SHAPE), {"type",          "shapeType",
                                   "textBox",       "id",
                                   "name",          "size",
                                   "offset",        "position",
                                   "wrap",          "fill",
                                   "outline",       "transform",
                                   "textBody",      "geometryPath",
                                   "children",      "customGeometry",
                                   "scene",         "fillPaint",
                                   "strokePaint",   "effects",
                                   "effectExtent",  "textBodyProperties",
                                   "title",         "description",
                                   "decorative",    "hidden",
                                   "relativeHeight"}},
        {"ShapeOffset", keys_of(SHAPE_OFFSET), {"x", "y"}},
        {"ShapeTextBody",
         keys_of(SHAPE_TEXT_BODY),
         {"vertical", "rotation", "anchor", "anchorCenter", "autoFit", "margins", "content",
          "wrappers"}},
        {"ShapeTextBodyProperties",
         keys_of(SHAPE_TEXT_BODY_PROPERTIES),
         {"vertical", "rotation", "upright", "anchor", "anchorCenter", "columns", "columnSpacing",
          "wrap", "horizontalOverflow", "verticalOverflow", "margins", "autoFit", "fontScale",
          "lineSpacingReduction", "fromWordArt", "presetTextWarp"}},
        {"RelativeRect", keys_of(RELATIVE_RECT), {"left", "top", "right", "bottom"}},
        {"ShapeFillPaint",
         keys_of(SHAPE_FILL_PAINT),
         {"kind", "color", "themeColor", "gradientType", "angle", "stops", "pathShape", "focusRect",
          "rotateWithShape", "patternPreset", "foregroundColor", "backgroundColor", "picture",
          "themeRefIndex", "srcRect", "fillMode", "tile", "stretchRect", "pictureOpacity"}},
        {"PaintStop", keys_of(PAINT_STOP), {"position", "color"}},
        {"PictureTile",
         keys_of(PICTURE_TILE),
         {"offsetX", "offsetY", "scaleX", "scaleY", "alignment", "flip"}},
        {"ShapeStrokePaint",
         keys_of(SHAPE_STROKE_PAINT),
         {"fill", "width", "dash", "customDash", "compound", "alignment", "cap", "join",
          "miterLimit", "headEnd", "tailEnd", "themeRefIndex"}},
        {"StrokeEnd", keys_of(STROKE_END), {"type", "width", "length"}},
        {"ShapeEffect",
         keys_of(SHAPE_EFFECT),
         {"kind", "color", "opacity", "blurRadius", "distance", "direction", "size", "rawName"}},
        {"DrawingScene",
         keys_of(DRAWING_SCENE),
         {"version", "root", "title", "description", "decorative", "hidden"}},
        {"DrawingSceneNode",
         keys_of(DRAWING_SCENE_NODE),
         {"kind", "id", "name", "shape", "children", "transform", "fill", "effects",
          "relationshipId"}},
        {"SceneTransform",
         keys_of(SCENE_TRANSFORM),
         {"offsetX", "offsetY", "width", "height", "childOffsetX", "childOffsetY", "childWidth",
          "childHeight", "rotation", "flipH", "flipV"}},
        // Chart records.
        {"Chart",
         keys_of(CHART),
         {"type", "chartType", "rId", "path", "title", "legend", "series", "axes", "size", "wrap",
          "position", "plotGroups", "axisList", "description", "decorative", "relativeHeight",
          "drawingXml"}},
    };
    // Returns a reference to the static vector, so the catalog is never copied.
    return entries;
}

// Checks every catalog entry; a failure names the record whose written keys differ.
TEST(RecordKeyOrder, EveryRecordWritesItsKeysInTheCatalogOrder) {
    // EXPECT rather than ASSERT, so one record's mismatch does not hide failures in the records
    // after it.
    for (const CatalogEntry& entry : catalog()) {
        // Copies the declared list so the catalog entry is left unchanged.
        Keys expected = entry.declared;
        // Entries with no added keys use the empty default, so expected is just the declared list.
        expected.insert(expected.end(), entry.added.begin(), entry.added.end());
        // The written function fills and writes the record now. Comparing whole vectors checks the
        // key names, their count and their order together.
        EXPECT_EQ(entry.written(), expected) << entry.record;
    }
}

}  // namespace
}  // namespace docx_parse
