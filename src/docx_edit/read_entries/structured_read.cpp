#include "docx_edit/read_entries/structured_read.hpp"

#include "docx_edit/editing_doc/whole_document.hpp"
#include "docx_edit/export_walk/export_snapshot.hpp"
#include "docx_edit/source/source_index.hpp"

namespace docx_edit {

std::vector<docx_parse::PackageEntry> clone_source_parts(
    std::span<const docx_parse::PackageEntry> parts) {
    return {parts.begin(), parts.end()};
}

std::expected<SeededRead, EngineError> seed_read_document(
    seed::SeedEnvelope model, std::span<const docx_parse::PackageEntry> source_parts) {
    auto index = std::make_unique<source::SourceIndex>(
        source::SourceIndex::build(clone_source_parts(source_parts)));
    WholeDocumentSources sources;
    sources.source_index = index.get();
    sources.package_entries = source_parts;
    auto doc = EditingDoc::from_model(std::move(model), sources);
    if (!doc)
        return std::unexpected(
            EngineError(EditingDocError(EditingDocError::InvalidUpdate{std::move(doc.error())})));
    return SeededRead{std::move(index), std::move(*doc)};
}

std::expected<DocxStructuredContent, EngineError> read_structured_export(
    seed::SeedEnvelope model, std::span<const docx_parse::PackageEntry> source_parts,
    const ExportOptions& options) {
    auto checked = check_export_options(options);
    if (!checked) return std::unexpected(EngineError(std::move(checked.error())));
    auto read = seed_read_document(std::move(model), source_parts);
    if (!read) return std::unexpected(std::move(read).error());
    DocxStructuredContent first = walk::export_snapshot(*read->document, *checked, false);
    if (!first.truncated) return first;
    return walk::export_snapshot(*read->document, *checked, true);
}

}  // namespace docx_edit
