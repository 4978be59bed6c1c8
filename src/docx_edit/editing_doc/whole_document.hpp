#pragma once
// The editing document that holds the whole parsed document, built in one
// call for the exports and the content-control reads: the model seeded,
// every story created and written in one transaction, the measured places
// made sticky, later comment writes logged, the source snapshot filled and
// stored, and the listed controls bound to their source occurrences.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "docx_edit/editing_doc/control_binding.hpp"
#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/seed/seed_document.hpp"
#include "docx_edit/source/source_index.hpp"
#include "docx_edit/source/source_snapshot.hpp"
#include "docx_parse/package/parsed_document.hpp"

namespace docx_edit {

// What the build needs of the reads above the editing document.
struct WholeDocumentSources {
    // The opened package's kept parts; without it nothing is matched with
    // the source, and the seeding runs as the paragraph-ID allocator's does.
    const source::SourceIndex* source_index = nullptr;
    // The source package's entries, whose named parts' paragraph IDs are
    // reserved for the document; a build from the parsed document takes the
    // model's own when none are given. They are read when the document first
    // draws a paragraph ID, so they must live until then unless
    // `entries_owner` holds them.
    std::span<const docx_parse::PackageEntry> package_entries;
    std::shared_ptr<const void> entries_owner;
    // The document's controls as the listing reports them; none when the
    // listing fails, which skips the binding. Without it nothing is bound.
    std::function<std::optional<std::vector<ListedControl>>(EditingDoc&)> list_controls;
};

// The seed envelope of a parsed document: its media emptied (the envelope
// carries no image data), its relationships and font-table names copied,
// and the value tree written with the blocks of the body, headers, footers
// and notes left out: they travel as records.
seed::SeedEnvelope seed_envelope_of(docx_parse::ParsedDocument&& model);
// The same of a model that is left as it is: only what the envelope writes
// is copied, and the envelope shares the model's blocks. The model must not
// change while the envelope lives (a read holds the Document borrowed for
// reading throughout, so no edit can).
seed::SeedEnvelope seed_envelope_of(const docx_parse::ParsedDocument& model);

}  // namespace docx_edit
