/*
 * Seeds an editing document for a single read and runs the structured export on it.
 * seed_read_document builds a source index from the package parts and points the whole-document
 * sources at that index, the parts and controls_to_bind. It then builds the document from the
 * model. The index is returned beside the document because the sources keep only its raw pointer.
 * read_structured_export checks the options before seeding, so a refused option costs no document
 * build.
 */
#include "docx_edit/read_entries/structured_read.hpp"

#include <type_traits>
#include <variant>

#include "docx_edit/control_listing/control_listing.hpp"
#include "docx_edit/editing_doc/whole_document.hpp"
#include "docx_edit/export_walk/export_snapshot.hpp"
#include "docx_edit/source/source_index.hpp"

namespace docx_edit {

namespace {

// The binding never binds a control found only in the package: its kind code.
static_assert(std::is_same_v<std::variant_alternative_t<3, content_controls::ControlOrigin>,
                             content_controls::SourceOnlyOrigin>);

// What the binding of the whole-document build reads of each listed control:
// the paragraph id the listing reports for it is matched with the paragraph
// id recorded for its source occurrence.
std::optional<std::vector<ListedControl>> controls_to_bind(EditingDoc& document) {
    // A failed listing becomes nullopt, and its error is not passed on.
    auto listing = content_controls::list_controls(document, content_controls::ListingUse::Binding);
    if (!listing) return std::nullopt;
    std::vector<ListedControl> out;
    out.reserve(listing->controls.size());
    for (content_controls::ListedControl& control : listing->controls) {
        // The origin is reduced to its variant index; the static_assert above pins source-only
        // origins at code 3.
        out.push_back(ListedControl{std::move(control.identity), std::move(control.story),
                                    std::move(control.source_para_id),
                                    static_cast<std::uint8_t>(control.origin.index()),
                                    control.suppressed, std::move(control.raw_properties_xml)});
    }
    return out;
}

}  // namespace

std::expected<SeededRead, EngineError> seed_read_document(
    seed::SeedEnvelope model, std::span<const docx_parse::PackageEntry> source_parts) {
    auto index =
        std::make_unique<source::SourceIndex>(source::SourceIndex::build(source_parts));
    WholeDocumentSources sources;
    sources.source_index = index.get();
    sources.package_entries = source_parts;
    sources.list_controls = controls_to_bind;
    auto doc = EditingDoc::from_model(std::move(model), sources);
    // Any seeding failure is reported as an InvalidUpdate of the editing document carrying the
    // model's error.
    if (!doc)
        return std::unexpected(
            EngineError(EditingDocError(EditingDocError::InvalidUpdate{std::move(doc.error())})));
    // The index is moved alongside the document so that the pointer held by the sources stays
    // valid for as long as the document lives.
    return SeededRead{std::move(index), std::move(*doc)};
}

std::expected<DocxStructuredContent, EngineError> read_structured_export(
    seed::SeedEnvelope model, std::span<const docx_parse::PackageEntry> source_parts,
    const ExportOptions& options) {
    auto checked = check_export_options(options);
    if (!checked) return std::unexpected(EngineError(std::move(checked.error())));
    auto read = seed_read_document(std::move(model), source_parts);
    if (!read) return std::unexpected(std::move(read).error());
    // The export's own result, refused or not, is returned unchanged while the seeded read is
    // still alive.
    return walk::export_within_limits(*read->document, *checked);
}

}  // namespace docx_edit
