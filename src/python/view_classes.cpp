// The read-only model views: Paragraph, TextRun, Table, TableRow,
// TableCell, Section, HeaderFooter and Structure. Each instance owns one
// view record; every property returns new Python objects copied from it,
// list-valued ones a new list of new views.

#include <fmt/format.h>

#include "python/call_rules/quoted_text.hpp"
#include "python/class_types.hpp"
#include "python/conversions.hpp"
#include "python/entry_points.hpp"
#include "python/record_getters.hpp"
#include "python/view_classes.hpp"

namespace tdx_python {

namespace {

using python_call_rules::quoted_text;

// A paragraph with no id prints None through quoted_or_none; the text is quoted with quoted_text.
std::string paragraph_repr(const ParagraphView& v) {
    return fmt::format("Paragraph(id={}, text={})", quoted_or_none(v.id()), quoted_text(v.text()));
}
std::string text_run_repr(const TextRunView& v) {
    return fmt::format("TextRun({})", quoted_text(v.text));
}
// Table and row reprs show only counts, not text, so they stay short for large tables.
std::string table_repr(const TableView& v) {
    return fmt::format("Table(rows={})", v.rows.size());
}
std::string table_row_repr(const TableRowView& v) {
    return fmt::format("TableRow(cells={})", v.cells.size());
}
std::string table_cell_repr(const TableCellView& v) {
    return fmt::format("TableCell(text={})", quoted_text(v.text));
}
std::string section_repr(const SectionView& v) {
    return fmt::format("Section(id={}, paragraphs={})", quoted_or_none(v.id), v.paragraphs.size());
}
std::string header_footer_repr(const HeaderFooterView& v) {
    return fmt::format("HeaderFooter(rel_id={}, kind={})", quoted_text(v.rel_id),
                       quoted_text(v.kind));
}
std::string structure_repr(const StructureView& v) {
    return fmt::format("Structure(body_paragraphs={}, body_tables={}, sections={})",
                       v.body_paragraphs, v.body_tables, v.sections);
}

// Paragraph's properties go through COMPUTED because its runs and text are built by methods on
// first read. The other classes expose stored record fields through FIELD.
PyGetSetDef paragraph_getset[] = {
    COMPUTED(ParagraphView, id),        COMPUTED(ParagraphView, style),
    COMPUTED(ParagraphView, alignment), COMPUTED(ParagraphView, runs),
    COMPUTED(ParagraphView, text),      END_GETSET,
};
PyGetSetDef text_run_getset[] = {
    FIELD(TextRunView, text),        FIELD(TextRunView, bold),
    FIELD(TextRunView, italic),      FIELD(TextRunView, underline),
    FIELD(TextRunView, strike),      FIELD(TextRunView, font_size),
    FIELD(TextRunView, font_family), FIELD(TextRunView, color),
    FIELD(TextRunView, style_id),    END_GETSET,
};
// Each getset list ends with END_GETSET.
PyGetSetDef table_getset[] = {
    FIELD(TableView, rows),
    FIELD(TableView, column_widths),
    FIELD(TableView, text),
    END_GETSET,
};
PyGetSetDef table_row_getset[] = {
    FIELD(TableRowView, cells),
    FIELD(TableRowView, text),
    END_GETSET,
};
PyGetSetDef table_cell_getset[] = {
    FIELD(TableCellView, paragraphs),
    FIELD(TableCellView, tables),
    FIELD(TableCellView, text),
    END_GETSET,
};
PyGetSetDef section_getset[] = {
    FIELD(SectionView, id),
    FIELD(SectionView, page_width),
    FIELD(SectionView, page_height),
    FIELD(SectionView, orientation),
    FIELD(SectionView, margin_top),
    FIELD(SectionView, margin_bottom),
    FIELD(SectionView, margin_left),
    FIELD(SectionView, margin_right),
    FIELD(SectionView, paragraphs),
    FIELD(SectionView, text),
    END_GETSET,
};
PyGetSetDef header_footer_getset[] = {
    FIELD(HeaderFooterView, rel_id),
    FIELD(HeaderFooterView, kind),
    FIELD(HeaderFooterView, paragraphs),
    FIELD(HeaderFooterView, text),
    END_GETSET,
};
PyGetSetDef structure_getset[] = {
    FIELD(StructureView, body_paragraphs), FIELD(StructureView, body_tables),
    FIELD(StructureView, sections),        FIELD(StructureView, headers),
    FIELD(StructureView, footers),         FIELD(StructureView, footnotes),
    FIELD(StructureView, endnotes),        END_GETSET,
};

// The macro expands to two slot entries, so every view type shares the same tp_new and dealloc. A
// Python call to the class goes to refuse_construction.
#define COMMON_SLOTS                                    \
    {Py_tp_new, slot_function(&refuse_construction)}, { \
        Py_tp_dealloc, slot_function(&dealloc_instance) \
    }

PyType_Slot paragraph_slots[] = {
    COMMON_SLOTS,
    {Py_tp_getset, paragraph_getset},
    {Py_tp_repr, slot_function(&repr<ParagraphView, paragraph_repr>)},
    {0, nullptr},
};
// Only TextRun, Section and Structure carry a docstring.
PyType_Slot text_run_slots[] = {
    COMMON_SLOTS,
    {Py_tp_doc, const_cast<char*>("One styled run of text inside a paragraph.")},
    {Py_tp_getset, text_run_getset},
    {Py_tp_repr, slot_function(&repr<TextRunView, text_run_repr>)},
    {0, nullptr},
};
// Table and TableRow alone get a length slot, so len() gives the row count or the cell count
// through count.
PyType_Slot table_slots[] = {
    COMMON_SLOTS,
    {Py_tp_getset, table_getset},
    {Py_mp_length, slot_function(&count<TableView, &TableView::rows>)},
    {Py_tp_repr, slot_function(&repr<TableView, table_repr>)},
    {0, nullptr},
};
PyType_Slot table_row_slots[] = {
    COMMON_SLOTS,
    {Py_tp_getset, table_row_getset},
    {Py_mp_length, slot_function(&count<TableRowView, &TableRowView::cells>)},
    {Py_tp_repr, slot_function(&repr<TableRowView, table_row_repr>)},
    {0, nullptr},
};
PyType_Slot table_cell_slots[] = {
    COMMON_SLOTS,
    {Py_tp_getset, table_cell_getset},
    {Py_tp_repr, slot_function(&repr<TableCellView, table_cell_repr>)},
    {0, nullptr},
};
PyType_Slot section_slots[] = {
    COMMON_SLOTS,
    {Py_tp_doc, const_cast<char*>(
                    "One section's page setup and content. Lengths are twips: 1440 to the inch.")},
    {Py_tp_getset, section_getset},
    {Py_tp_repr, slot_function(&repr<SectionView, section_repr>)},
    {0, nullptr},
};
PyType_Slot header_footer_slots[] = {
    COMMON_SLOTS,
    {Py_tp_getset, header_footer_getset},
    {Py_tp_repr, slot_function(&repr<HeaderFooterView, header_footer_repr>)},
    {0, nullptr},
};
PyType_Slot structure_slots[] = {
    COMMON_SLOTS,
    {Py_tp_doc, const_cast<char*>("How much of each kind the document holds.")},
    {Py_tp_getset, structure_getset},
    {Py_tp_repr, slot_function(&repr<StructureView, structure_repr>)},
    {0, nullptr},
};

// Every view type uses this one instance size: the ClassInstance layout is the same whichever
// record it owns.
constexpr int VIEW_SIZE = static_cast<int>(sizeof(ClassInstance));

// The specs name each type under builtins.
PyType_Spec paragraph_spec = {"builtins.Paragraph", VIEW_SIZE, 0, Py_TPFLAGS_DEFAULT,
                              paragraph_slots};
PyType_Spec text_run_spec = {"builtins.TextRun", VIEW_SIZE, 0, Py_TPFLAGS_DEFAULT, text_run_slots};
PyType_Spec table_spec = {"builtins.Table", VIEW_SIZE, 0, Py_TPFLAGS_DEFAULT, table_slots};
PyType_Spec table_row_spec = {"builtins.TableRow", VIEW_SIZE, 0, Py_TPFLAGS_DEFAULT,
                              table_row_slots};
PyType_Spec table_cell_spec = {"builtins.TableCell", VIEW_SIZE, 0, Py_TPFLAGS_DEFAULT,
                               table_cell_slots};
PyType_Spec section_spec = {"builtins.Section", VIEW_SIZE, 0, Py_TPFLAGS_DEFAULT, section_slots};
PyType_Spec header_footer_spec = {"builtins.HeaderFooter", VIEW_SIZE, 0, Py_TPFLAGS_DEFAULT,
                                  header_footer_slots};
PyType_Spec structure_spec = {"builtins.Structure", VIEW_SIZE, 0, Py_TPFLAGS_DEFAULT,
                              structure_slots};

}  // namespace

// Paragraph and any other id not listed fall to the default and get paragraph_spec, matching the
// default of CLASS_OF.
PyType_Spec& view_type_spec(ClassId id) {
    switch (id) {
        case ClassId::TextRun:
            return text_run_spec;
        case ClassId::Table:
            return table_spec;
        case ClassId::TableRow:
            return table_row_spec;
        case ClassId::TableCell:
            return table_cell_spec;
        case ClassId::Section:
            return section_spec;
        case ClassId::HeaderFooter:
            return header_footer_spec;
        case ClassId::Structure:
            return structure_spec;
        default:
            return paragraph_spec;
    }
}

}  // namespace tdx_python
