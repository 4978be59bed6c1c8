#pragma once
// The engine entry of the content-control reads: the options checked, an
// editing document seeded for the one read, every control listed, and the
// snapshot assembled from the selected stories' controls that match the
// query, with the notes and diagnostics that concern them, refused when it
// holds more controls or bytes than asked for.

#include <expected>
#include <optional>
#include <span>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/errors/engine_error.hpp"
#include "docx_edit/read_entries/read_options.hpp"
#include "docx_edit/seed/seed_document.hpp"
#include "docx_edit/structured/content_control_records.hpp"
#include "docx_parse/xml/zip_container.hpp"

namespace docx_edit {

// The snapshot of an editing document already built.
std::expected<ContentControlSnapshot, ReadRefusal> content_control_snapshot(
    EditingDoc& document, const ValidatedControlReadOptions& options,
    const std::optional<ContentControlQuery>& query);

// `model` is the Document's model in its JSON form, consumed.
std::expected<ContentControlSnapshot, EngineError> read_content_controls(
    seed::SeedEnvelope model, std::span<const docx_parse::PackageEntry> source_parts,
    const ControlReadOptions& options, const std::optional<ContentControlQuery>& query);

}  // namespace docx_edit
