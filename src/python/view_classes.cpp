// The read-only model views: Paragraph, TextRun, Table, TableRow,
// TableCell, Section, HeaderFooter and Structure. Their members are
// declared here with their docstrings; the records they show arrive with
// the model views.

#include "python/class_types.hpp"
#include "python/entry_points.hpp"

namespace tdx_python {

namespace {

#define PENDING_GETTER(cls, name) \
    { #name, &pending_getter < cls##_##name>, nullptr, nullptr, nullptr }

constexpr char Paragraph_id[] = "Paragraph.id";
constexpr char Paragraph_style[] = "Paragraph.style";
constexpr char Paragraph_alignment[] = "Paragraph.alignment";
constexpr char Paragraph_runs[] = "Paragraph.runs";
constexpr char Paragraph_text[] = "Paragraph.text";
constexpr char Paragraph_repr[] = "Paragraph.__repr__()";

constexpr char TextRun_text[] = "TextRun.text";
constexpr char TextRun_bold[] = "TextRun.bold";
constexpr char TextRun_italic[] = "TextRun.italic";
constexpr char TextRun_underline[] = "TextRun.underline";
constexpr char TextRun_strike[] = "TextRun.strike";
constexpr char TextRun_font_size[] = "TextRun.font_size";
constexpr char TextRun_font_family[] = "TextRun.font_family";
constexpr char TextRun_color[] = "TextRun.color";
constexpr char TextRun_style_id[] = "TextRun.style_id";
constexpr char TextRun_repr[] = "TextRun.__repr__()";

constexpr char Table_rows[] = "Table.rows";
constexpr char Table_column_widths[] = "Table.column_widths";
constexpr char Table_text[] = "Table.text";
constexpr char Table_len[] = "Table.__len__()";
constexpr char Table_repr[] = "Table.__repr__()";

constexpr char TableRow_cells[] = "TableRow.cells";
constexpr char TableRow_text[] = "TableRow.text";
constexpr char TableRow_len[] = "TableRow.__len__()";
constexpr char TableRow_repr[] = "TableRow.__repr__()";

constexpr char TableCell_paragraphs[] = "TableCell.paragraphs";
constexpr char TableCell_tables[] = "TableCell.tables";
constexpr char TableCell_text[] = "TableCell.text";
constexpr char TableCell_repr[] = "TableCell.__repr__()";

constexpr char Section_id[] = "Section.id";
constexpr char Section_page_width[] = "Section.page_width";
constexpr char Section_page_height[] = "Section.page_height";
constexpr char Section_orientation[] = "Section.orientation";
constexpr char Section_margin_top[] = "Section.margin_top";
constexpr char Section_margin_bottom[] = "Section.margin_bottom";
constexpr char Section_margin_left[] = "Section.margin_left";
constexpr char Section_margin_right[] = "Section.margin_right";
constexpr char Section_paragraphs[] = "Section.paragraphs";
constexpr char Section_text[] = "Section.text";
constexpr char Section_repr[] = "Section.__repr__()";

constexpr char HeaderFooter_rel_id[] = "HeaderFooter.rel_id";
constexpr char HeaderFooter_kind[] = "HeaderFooter.kind";
constexpr char HeaderFooter_paragraphs[] = "HeaderFooter.paragraphs";
constexpr char HeaderFooter_text[] = "HeaderFooter.text";
constexpr char HeaderFooter_repr[] = "HeaderFooter.__repr__()";

constexpr char Structure_body_paragraphs[] = "Structure.body_paragraphs";
constexpr char Structure_body_tables[] = "Structure.body_tables";
constexpr char Structure_sections[] = "Structure.sections";
constexpr char Structure_headers[] = "Structure.headers";
constexpr char Structure_footers[] = "Structure.footers";
constexpr char Structure_footnotes[] = "Structure.footnotes";
constexpr char Structure_endnotes[] = "Structure.endnotes";
constexpr char Structure_repr[] = "Structure.__repr__()";

constexpr PyGetSetDef END_GETSET = {nullptr, nullptr, nullptr, nullptr, nullptr};

PyGetSetDef paragraph_getset[] = {
    PENDING_GETTER(Paragraph, id),        PENDING_GETTER(Paragraph, style),
    PENDING_GETTER(Paragraph, alignment), PENDING_GETTER(Paragraph, runs),
    PENDING_GETTER(Paragraph, text),      END_GETSET,
};
PyGetSetDef text_run_getset[] = {
    PENDING_GETTER(TextRun, text),        PENDING_GETTER(TextRun, bold),
    PENDING_GETTER(TextRun, italic),      PENDING_GETTER(TextRun, underline),
    PENDING_GETTER(TextRun, strike),      PENDING_GETTER(TextRun, font_size),
    PENDING_GETTER(TextRun, font_family), PENDING_GETTER(TextRun, color),
    PENDING_GETTER(TextRun, style_id),    END_GETSET,
};
PyGetSetDef table_getset[] = {
    PENDING_GETTER(Table, rows),
    PENDING_GETTER(Table, column_widths),
    PENDING_GETTER(Table, text),
    END_GETSET,
};
PyGetSetDef table_row_getset[] = {
    PENDING_GETTER(TableRow, cells),
    PENDING_GETTER(TableRow, text),
    END_GETSET,
};
PyGetSetDef table_cell_getset[] = {
    PENDING_GETTER(TableCell, paragraphs),
    PENDING_GETTER(TableCell, tables),
    PENDING_GETTER(TableCell, text),
    END_GETSET,
};
PyGetSetDef section_getset[] = {
    PENDING_GETTER(Section, id),
    PENDING_GETTER(Section, page_width),
    PENDING_GETTER(Section, page_height),
    PENDING_GETTER(Section, orientation),
    PENDING_GETTER(Section, margin_top),
    PENDING_GETTER(Section, margin_bottom),
    PENDING_GETTER(Section, margin_left),
    PENDING_GETTER(Section, margin_right),
    PENDING_GETTER(Section, paragraphs),
    PENDING_GETTER(Section, text),
    END_GETSET,
};
PyGetSetDef header_footer_getset[] = {
    PENDING_GETTER(HeaderFooter, rel_id),
    PENDING_GETTER(HeaderFooter, kind),
    PENDING_GETTER(HeaderFooter, paragraphs),
    PENDING_GETTER(HeaderFooter, text),
    END_GETSET,
};
PyGetSetDef structure_getset[] = {
    PENDING_GETTER(Structure, body_paragraphs), PENDING_GETTER(Structure, body_tables),
    PENDING_GETTER(Structure, sections),        PENDING_GETTER(Structure, headers),
    PENDING_GETTER(Structure, footers),         PENDING_GETTER(Structure, footnotes),
    PENDING_GETTER(Structure, endnotes),        END_GETSET,
};

#define COMMON_SLOTS                                    \
    {Py_tp_new, slot_function(&refuse_construction)}, { \
        Py_tp_dealloc, slot_function(&dealloc_instance) \
    }

PyType_Slot paragraph_slots[] = {
    COMMON_SLOTS,
    {Py_tp_getset, paragraph_getset},
    {Py_tp_repr, slot_function(&pending_unary<Paragraph_repr>)},
    {0, nullptr},
};
PyType_Slot text_run_slots[] = {
    COMMON_SLOTS,
    {Py_tp_doc, const_cast<char*>("One styled run of text inside a paragraph.")},
    {Py_tp_getset, text_run_getset},
    {Py_tp_repr, slot_function(&pending_unary<TextRun_repr>)},
    {0, nullptr},
};
PyType_Slot table_slots[] = {
    COMMON_SLOTS,
    {Py_tp_getset, table_getset},
    {Py_mp_length, slot_function(&pending_length<Table_len>)},
    {Py_tp_repr, slot_function(&pending_unary<Table_repr>)},
    {0, nullptr},
};
PyType_Slot table_row_slots[] = {
    COMMON_SLOTS,
    {Py_tp_getset, table_row_getset},
    {Py_mp_length, slot_function(&pending_length<TableRow_len>)},
    {Py_tp_repr, slot_function(&pending_unary<TableRow_repr>)},
    {0, nullptr},
};
PyType_Slot table_cell_slots[] = {
    COMMON_SLOTS,
    {Py_tp_getset, table_cell_getset},
    {Py_tp_repr, slot_function(&pending_unary<TableCell_repr>)},
    {0, nullptr},
};
PyType_Slot section_slots[] = {
    COMMON_SLOTS,
    {Py_tp_doc, const_cast<char*>(
                    "One section's page setup and content. Lengths are twips: 1440 to the inch.")},
    {Py_tp_getset, section_getset},
    {Py_tp_repr, slot_function(&pending_unary<Section_repr>)},
    {0, nullptr},
};
PyType_Slot header_footer_slots[] = {
    COMMON_SLOTS,
    {Py_tp_getset, header_footer_getset},
    {Py_tp_repr, slot_function(&pending_unary<HeaderFooter_repr>)},
    {0, nullptr},
};
PyType_Slot structure_slots[] = {
    COMMON_SLOTS,
    {Py_tp_doc, const_cast<char*>("How much of each kind the document holds.")},
    {Py_tp_getset, structure_getset},
    {Py_tp_repr, slot_function(&pending_unary<Structure_repr>)},
    {0, nullptr},
};

constexpr int VIEW_SIZE = static_cast<int>(sizeof(ClassInstance));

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
