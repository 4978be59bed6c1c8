#pragma once
// What a Python Document owns. Open fills it; the members of Document read
// and change it under the instance's borrow word.

#include <cstdint>
#include <string>

#include "docx_edit/editing_doc/edit_origin.hpp"
#include "docx_edit/replace_text/body_paragraph_index.hpp"
#include "docx_parse/package/para_id_renames.hpp"
#include "docx_parse/package/parsed_document.hpp"
#include "python/class_types.hpp"
#include "python/render_state.hpp"

namespace tdx_python {

using docx_edit::EditOrigin;

struct DocumentRecord : InstanceRecord {
    docx_parse::ParsedDocument parsed;
    // SHA-256 of the opened bytes in lower-case hex: the determinism seed
    // text of every save. The bytes themselves are not kept; the package
    // entries inside `parsed` are.
    std::string seed_text;
    RenderState render;
    // Paragraphs whose ID repeated an earlier one read with a fresh ID; a
    // save writes the read ID back while the paragraph still carries it.
    docx_parse::ParaIdRenameMap para_id_renames;
    // Where each body paragraph ID lives, built by the first edit and kept
    // current by the edits after it; reads copy `parsed` without it.
    docx_edit::BodyParagraphIndex paragraph_index;
    // The stamps every edit records; the engine has no clock, so output
    // stays reproducible until the caller sets one.
    std::string author = "python";
    EditOrigin origin = EditOrigin::Local;
    std::string timestamp = "1970-01-01T00:00:00.000Z";
};

inline DocumentRecord& document_record(PyObject* self) {
    return instance_record<DocumentRecord>(self);
}

}  // namespace tdx_python
