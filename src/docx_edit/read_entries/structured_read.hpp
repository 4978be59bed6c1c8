#pragma once
// The engine entry of the structured export: the options checked, an
// editing document seeded from the model for this one read with the
// package's parts as its source, and the walk run; a truncated result is
// walked once more with room kept for its closing diagnostic.

#include <expected>
#include <memory>
#include <span>
#include <vector>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/errors/engine_error.hpp"
#include "docx_edit/read_entries/read_options.hpp"
#include "docx_edit/seed/seed_document.hpp"
#include "docx_edit/source/source_index.hpp"
#include "docx_edit/structured/structured_content.hpp"
#include "docx_parse/xml/zip_container.hpp"

namespace docx_edit {

// The editing document of one read, with the index of the package's parts
// it was seeded against, kept alive beside it. Both borrow the parts the
// read was given, which must outlive them.
struct SeededRead {
    std::unique_ptr<source::SourceIndex> index;
    std::unique_ptr<EditingDoc> document;
};

// A failed seeding is the editing document's update error.
std::expected<SeededRead, EngineError> seed_read_document(
    seed::SeedEnvelope model, std::span<const docx_parse::PackageEntry> source_parts);

// `model` is the Document's model in its JSON form, consumed. A refused
// option ends the read before anything is seeded; a failed seeding is the
// editing document's update error.
std::expected<DocxStructuredContent, EngineError> read_structured_export(
    seed::SeedEnvelope model, std::span<const docx_parse::PackageEntry> source_parts,
    const ExportOptions& options);

}  // namespace docx_edit
