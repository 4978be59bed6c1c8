#pragma once
// Section page setup as one w:sectPr states it, note settings as a
// w:footnotePr or w:endnotePr states it, and the body's sections. Lengths in
// twips.

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/borders.hpp"
#include "docx_parse/model/color.hpp"
#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/model/section_values.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse {

// A separator or continuation note named by note settings.
// Both parts are always set once read from a document; the JSON form lets
// either be missing.
struct NoteSeparatorReference {
    // "separator", "continuationSeparator" or "continuationNotice"
    std::optional<std::string> kind;
    std::optional<double> noteId;

    bool operator==(const NoteSeparatorReference&) const = default;
};

struct NoteProperties {
    std::optional<std::string> position;
    std::optional<std::string> numFmt;
    std::optional<double> numStart;
    std::optional<std::string> numRestart;
    std::optional<std::string> customNumberFormat;
    std::optional<std::vector<NoteSeparatorReference>> separators;

    bool operator==(const NoteProperties&) const = default;
    // Callers store nothing for an element that yields nothing.
    bool empty() const { return *this == NoteProperties{}; }
};

struct Column {
    std::optional<double> width;
    std::optional<double> space;
    // Attributes the record does not hold as written (a measure in points,
    // names the reader does not read); a save writes them in place of its own.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;

    bool operator==(const Column&) const = default;
};

// A header or footer used by a section.
struct StoryReference {
    std::string type;  // "default", "first" or "even"
    std::string rId;   // empty when the element has none
    // Attributes the record does not hold as written: a type word other
    // than the three, and names the reader does not read; a save writes
    // them in place of its own.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;

    bool operator==(const StoryReference&) const = default;
};

struct LineNumbering {
    std::optional<double> start;
    std::optional<double> countBy;
    std::optional<double> distance;
    std::optional<std::string> restart;

    bool operator==(const LineNumbering&) const = default;
};

struct PageNumberingProperties {
    std::optional<double> start;
    std::optional<std::string> format;
    std::optional<double> chapterStyle;
    std::optional<std::string> chapterSeparator;

    bool operator==(const PageNumberingProperties&) const = default;
};

struct PageBorders {
    std::optional<BorderSpec> top;
    std::optional<BorderSpec> bottom;
    std::optional<BorderSpec> left;
    std::optional<BorderSpec> right;
    std::optional<std::string> display;
    std::optional<std::string> offsetFrom;
    std::optional<std::string> zOrder;

    bool operator==(const PageBorders&) const = default;
};

struct SectionBackground {
    std::optional<ColorValue> color;  // only `rgb` is ever set
    std::optional<std::string> themeColor;
    std::optional<std::string> themeTint;
    std::optional<std::string> themeShade;

    bool operator==(const SectionBackground&) const = default;
};

struct DocumentGrid {
    std::optional<std::string> type;
    std::optional<double> linePitch;
    std::optional<double> charSpace;
    // Its children (it has none of its own in the format), as written.
    platform::Boxed<std::vector<std::string>> extraElements;

    bool operator==(const DocumentGrid&) const = default;
};

struct SectionProperties {
    std::optional<std::string> sectionId;
    std::optional<double> pageWidth;
    std::optional<double> pageHeight;
    std::optional<PageOrientationName> orientation;
    std::optional<double> marginTop;
    std::optional<double> marginBottom;
    std::optional<double> marginLeft;
    std::optional<double> marginRight;
    std::optional<double> headerDistance;
    std::optional<double> footerDistance;
    std::optional<double> gutter;
    std::optional<double> columnCount;
    std::optional<double> columnSpace;
    std::optional<bool> equalWidth;
    std::optional<bool> separator;
    std::optional<std::vector<Column>> columns;
    // True when `columnCount` was counted from the `w:col` children of a
    // `w:cols` without a count of its own: a save writes it without one.
    std::optional<bool> columnCountCounted;
    // Children of `w:cols` other than its columns, as written, placed among
    // `columns`.
    platform::Boxed<std::vector<PlacedRawXml>> columnsExtraElements;
    std::optional<double> footnoteColumns;
    std::optional<SectionStartName> sectionStart;
    std::optional<PageVerticalAlignName> verticalAlign;
    std::optional<bool> bidi;
    std::optional<std::vector<StoryReference>> headerReferences;
    std::optional<std::vector<StoryReference>> footerReferences;
    std::optional<bool> titlePg;
    std::optional<bool> evenAndOddHeaders;
    std::optional<LineNumbering> lineNumbers;
    std::optional<PageNumberingProperties> pageNumbering;
    std::optional<PageBorders> pageBorders;
    std::optional<SectionBackground> background;
    std::optional<NoteProperties> footnotePr;
    std::optional<NoteProperties> endnotePr;
    std::optional<DocumentGrid> docGrid;
    std::optional<double> paperSrcFirst;
    std::optional<double> paperSrcOther;

    // Children of the element that this record does not take, as written.
    platform::Boxed<std::vector<std::string>> extraElements;
    // Attributes of its children that this record does not hold as written
    // (a paper code, a page numbering's other settings).
    platform::Boxed<std::vector<KeptAttributes>> keptAttributes;
    bool operator==(const SectionProperties&) const = default;
};

}  // namespace docx_parse
