/*
 * Builds a section's `w:sectPr` element from its page setup. Each optional part has a predicate
 * saying whether it would write anything, and anything_written combines them all.
 * write_section_properties emits the known children in one fixed order into a single XmlWriter. It
 * then keeps only the inner markup and passes it, with the kept raw children,
 * SECTION_PROPERTY_ORDER and the kept attributes, to element_with_extras, which builds the final
 * element. Kept fragments for columns and the document grid are validated first, and the first one
 * that fails aborts the whole write.
 */
#include "docx_parse/serializer/section_properties.hpp"

#include <algorithm>

#include "docx_parse/serializer/extra_elements.hpp"

#include "docx_parse/serializer/borders.hpp"
#include "docx_parse/serializer/fragments.hpp"
#include "docx_parse/serializer/run_properties.hpp"
#include "docx_parse/serializer/xml_writer.hpp"

namespace docx_parse::serializer {

namespace {

// Must agree with write_note_properties: each condition matches one child written there, so true
// is returned only when at least one child will appear. Otherwise an empty footnotePr or endnotePr
// would be written.
bool note_properties_written(const std::optional<NoteProperties>& note) {
    return note && (has_text(note->position) || has_text(note->numFmt) || note->numStart ||
                    has_text(note->numRestart));
}

// `element` is "w:footnotePr" or "w:endnotePr".
void write_note_properties(XmlWriter& w, const std::optional<NoteProperties>& note,
                           std::string_view element) {
    // The guard also makes every later `note->` dereference apply only to a present record.
    if (!note_properties_written(note)) return;
    w.start_element(element);
    write_val_element(w, "w:pos", note->position);
    write_val_element(w, "w:numFmt", note->numFmt);
    // numStart is numeric and goes through format_number, while the other three children are text
    // values.
    if (note->numStart) {
        w.start_element("w:numStart");
        w.attribute("w:val", format_number(*note->numStart));
        w.end_element();
    }
    write_val_element(w, "w:numRestart", note->numRestart);
    w.end_element();
}

// Only Landscape counts; any other orientation writes no `w:orient` attribute.
bool is_landscape(const SectionProperties& s) {
    return s.orientation == PageOrientation::Landscape;
}

// A landscape section with no width or height still gets a `w:pgSz` that holds only `w:orient`.
bool page_size_written(const SectionProperties& s) {
    return s.pageWidth || s.pageHeight || is_landscape(s);
}
bool margins_written(const SectionProperties& s) {
    return s.marginTop || s.marginRight || s.marginBottom || s.marginLeft || s.headerDistance ||
           s.footerDistance || s.gutter;
}
bool page_borders_written(const SectionProperties& s) {
    return s.pageBorders && (s.pageBorders->top || s.pageBorders->bottom || s.pageBorders->left ||
                             s.pageBorders->right);
}
bool line_numbers_written(const SectionProperties& s) {
    return s.lineNumbers && (s.lineNumbers->start || s.lineNumbers->countBy ||
                             s.lineNumbers->distance || has_text(s.lineNumbers->restart));
}
bool columns_written(const SectionProperties& s) {
    // A column count of one or none writes nothing by itself. equalWidth counts whenever it is
    // present, even as false, but separator counts only when true. For example, count 1 with
    // equalWidth false still writes `<w:cols w:equalWidth="0">`.
    return (s.columnCount && *s.columnCount > 1) || s.columnSpace || s.equalWidth ||
           s.separator.value_or(false) || (s.columns && !s.columns->empty()) ||
           s.columnsExtraElements;
}
bool doc_grid_written(const SectionProperties& s) {
    return s.docGrid && (has_text(s.docGrid->type) || s.docGrid->linePitch ||
                         s.docGrid->charSpace || s.docGrid->extraElements);
}

// Local names in child order, which element_with_extras uses to place kept extra elements among
// the written ones. Names this file never writes itself still place extras that carry them.
constexpr std::string_view SECTION_PROPERTY_ORDER[] = {
    "headerReference", "footerReference", "footnotePr",      "endnotePr", "type",          "pgSz",
    "pgMar",           "paperSrc",        "pgBorders",       "lnNumType", "pgNumType",     "cols",
    "formProt",        "vAlign",          "noEndnote",       "titlePg",   "textDirection", "bidi",
    "rtlGutter",       "docGrid",         "printerSettings", "",          "sectPrChange"};

// Has to stay in step with the blocks of write_section_properties. A block that writes something
// this test ignores would be lost for a section holding only that property, because the early
// return skips the writer.
bool anything_written(const SectionProperties& s) {
    return (s.headerReferences && !s.headerReferences->empty()) ||
           (s.footerReferences && !s.footerReferences->empty()) ||
           note_properties_written(s.footnotePr) || note_properties_written(s.endnotePr) ||
           has_text(platform::text_of(s.sectionStart)) || page_size_written(s) ||
           margins_written(s) || s.paperSrcFirst || s.paperSrcOther || page_borders_written(s) ||
           line_numbers_written(s) || s.pageNumbering || columns_written(s) ||
           (s.footnoteColumns && *s.footnoteColumns > 1) ||
           has_text(platform::text_of(s.verticalAlign)) || s.titlePg.value_or(false) ||
           s.bidi.value_or(false) || doc_grid_written(s) || s.evenAndOddHeaders.value_or(false);
}

// write_whole formats through format_integral_number for twip measures. write_plain uses
// format_number, for paper sources and grid pitches.
void write_whole(XmlWriter& w, std::string_view name, const std::optional<double>& value) {
    if (value) w.attribute(name, format_integral_number(*value));
}
void write_plain(XmlWriter& w, std::string_view name, const std::optional<double>& value) {
    if (value) w.attribute(name, format_number(*value));
}

void write_references(XmlWriter& w, std::string_view name,
                      const std::optional<std::vector<StoryReference>>& references) {
    if (!references) return;
    for (const StoryReference& reference : *references) {
        // Each reference is built in its own writer so that with_kept_attributes can add the kept
        // attributes to the finished tag text before it is copied raw into `w`.
        XmlWriter element(96);
        element.start_element(name);
        element.attribute("w:type", reference.type);
        element.attribute("r:id", reference.rId);
        element.end_element();
        std::string text = std::move(element).finish();
        if (reference.keptAttributes) text = with_kept_attributes(text, *reference.keptAttributes);
        w.write_raw(text);
    }
}

void write_flag_element(XmlWriter& w, std::string_view name, const std::optional<bool>& flag) {
    // An absent flag and a false flag both write nothing; only true writes the bare element.
    if (!flag.value_or(false)) return;
    w.start_element(name);
    w.end_element();
}

// The children of `w:cols` kept as written that stand before column
// `before` (after the last one when it is the list's size).
CheckResult write_columns_markup(XmlWriter& w, const SectionProperties& s, std::size_t before) {
    if (!s.columnsExtraElements) return {};
    const std::size_t last = s.columns ? s.columns->size() : 0;
    for (const PlacedRawXml& kept : *s.columnsExtraElements) {
        // A position past the last column is clamped to the end. With two columns, a kept child
        // whose before is 5 gives min(5, 2) = 2 and is written after the final `w:col`. With no
        // columns listed, last is 0, so every kept child is written at 0.
        if (std::min<std::size_t>(kept.before, last) != before) continue;
        TDX_TRY_VOID(validate_replayed_fragment(kept.xml));
        w.write_raw(kept.xml);
    }
    return {};
}

CheckResult write_columns(XmlWriter& w, const SectionProperties& s) {
    if (!columns_written(s)) return {};
    w.start_element("w:cols");
    // w:num is written only for counts above one, and only when columnCountCounted is not true.
    if (s.columnCount && *s.columnCount > 1 && !s.columnCountCounted.value_or(false))
        w.attribute("w:num", format_integral_number(*s.columnCount));
    write_whole(w, "w:space", s.columnSpace);
    if (s.equalWidth) w.attribute("w:equalWidth", *s.equalWidth ? "1" : "0");
    if (s.separator.value_or(false)) w.attribute("w:sep", "1");
    if (!s.columns || s.columns->empty()) {
        // Always the open-and-close form when no column is listed.
        w.write_raw("");
        TDX_TRY_VOID(write_columns_markup(w, s, 0));
        w.end_element();
        return {};
    }
    // Kept markup for position i goes before column i. The call after the loop writes what belongs
    // after the last column.
    for (std::size_t i = 0; i < s.columns->size(); ++i) {
        TDX_TRY_VOID(write_columns_markup(w, s, i));
        const Column& column = (*s.columns)[i];
        XmlWriter col(64);
        col.start_element("w:col");
        write_whole(col, "w:w", column.width);
        write_whole(col, "w:space", column.space);
        // A column with neither width nor space is closed with end_empty_element_with_space
        // instead of end_element.
        if (!column.width && !column.space)
            col.end_empty_element_with_space();
        else
            col.end_element();
        std::string text = std::move(col).finish();
        if (column.keptAttributes) text = with_kept_attributes(text, *column.keptAttributes);
        w.write_raw(text);
    }
    TDX_TRY_VOID(write_columns_markup(w, s, s.columns->size()));
    w.end_element();
    return {};
}

}  // namespace

// When no known child would be written, the inner content passed on is empty, so only kept extras
// and kept attributes can make up the element.
WriteResult write_section_properties(const SectionProperties& s) {
    if (!anything_written(s))
        return element_with_extras("w:sectPr", {}, s.extraElements, SECTION_PROPERTY_ORDER,
                                   kept_attribute_list(s.keptAttributes));
    XmlWriter w(512);
    w.start_element("w:sectPr");
    // This order of calls matches SECTION_PROPERTY_ORDER. Reordering them would put the written
    // children out of step with where element_with_extras places extras.
    write_references(w, "w:headerReference", s.headerReferences);
    write_references(w, "w:footerReference", s.footerReferences);
    write_note_properties(w, s.footnotePr, "w:footnotePr");
    write_note_properties(w, s.endnotePr, "w:endnotePr");
    write_val_element(w, "w:type", platform::text_of(s.sectionStart));
    if (page_size_written(s)) {
        w.start_element("w:pgSz");
        write_whole(w, "w:w", s.pageWidth);
        write_whole(w, "w:h", s.pageHeight);
        if (is_landscape(s))
            w.attribute("w:orient", PageOrientationName::name(PageOrientation::Landscape));
        w.end_element();
    }
    if (margins_written(s)) {
        w.start_element("w:pgMar");
        write_whole(w, "w:top", s.marginTop);
        write_whole(w, "w:right", s.marginRight);
        write_whole(w, "w:bottom", s.marginBottom);
        write_whole(w, "w:left", s.marginLeft);
        write_whole(w, "w:header", s.headerDistance);
        write_whole(w, "w:footer", s.footerDistance);
        write_whole(w, "w:gutter", s.gutter);
        w.end_element();
    }
    if (s.paperSrcFirst || s.paperSrcOther) {
        w.start_element("w:paperSrc");
        write_plain(w, "w:first", s.paperSrcFirst);
        write_plain(w, "w:other", s.paperSrcOther);
        w.end_element();
    }
    if (page_borders_written(s)) {
        const PageBorders& borders = *s.pageBorders;
        w.start_element("w:pgBorders");
        write_text_attribute(w, "w:display", borders.display);
        write_text_attribute(w, "w:offsetFrom", borders.offsetFrom);
        write_text_attribute(w, "w:zOrder", borders.zOrder);
        write_border(w, "w:top", borders.top);
        write_border(w, "w:left", borders.left);
        write_border(w, "w:bottom", borders.bottom);
        write_border(w, "w:right", borders.right);
        w.end_element();
    }
    if (line_numbers_written(s)) {
        const LineNumbering& numbers = *s.lineNumbers;
        w.start_element("w:lnNumType");
        write_whole(w, "w:countBy", numbers.countBy);
        write_whole(w, "w:start", numbers.start);
        write_whole(w, "w:distance", numbers.distance);
        write_text_attribute(w, "w:restart", numbers.restart);
        w.end_element();
    }
    if (s.pageNumbering) {
        const PageNumberingProperties& numbering = *s.pageNumbering;
        w.start_element("w:pgNumType");
        write_text_attribute(w, "w:fmt", numbering.format);
        write_whole(w, "w:start", numbering.start);
        write_whole(w, "w:chapStyle", numbering.chapterStyle);
        write_text_attribute(w, "w:chapSep", numbering.chapterSeparator);
        w.end_element();
    }
    TDX_TRY_VOID(write_columns(w, s));
    // A footnote column count of one or none writes nothing, the same test anything_written uses.
    if (s.footnoteColumns && *s.footnoteColumns > 1) {
        w.start_element("w15:footnoteColumns");
        w.attribute("w:val", format_integral_number(*s.footnoteColumns));
        w.end_element();
    }
    write_val_element(w, "w:vAlign", platform::text_of(s.verticalAlign));
    write_flag_element(w, "w:titlePg", s.titlePg);
    write_flag_element(w, "w:bidi", s.bidi);
    if (doc_grid_written(s)) {
        w.start_element("w:docGrid");
        write_text_attribute(w, "w:type", s.docGrid->type);
        write_plain(w, "w:linePitch", s.docGrid->linePitch);
        write_plain(w, "w:charSpace", s.docGrid->charSpace);
        // Kept grid children are replayed after its attributes. Each one is validated, and the
        // first failure returns the error and drops everything written so far.
        if (s.docGrid->extraElements)
            for (const std::string& child : *s.docGrid->extraElements) {
                TDX_TRY_VOID(validate_replayed_fragment(child));
                w.write_raw(child);
            }
        w.end_element();
    }
    write_flag_element(w, "w:evenAndOddHeaders", s.evenAndOddHeaders);
    w.end_element();
    // The writer's own `w:sectPr` tags are stripped by element_inner. The element is rebuilt so
    // kept children interleave by SECTION_PROPERTY_ORDER and kept attributes land on the start
    // tag.
    const std::string text = std::move(w).finish();
    return element_with_extras("w:sectPr", element_inner(text, "w:sectPr"), s.extraElements,
                               SECTION_PROPERTY_ORDER, kept_attribute_list(s.keptAttributes));
}

}  // namespace docx_parse::serializer
