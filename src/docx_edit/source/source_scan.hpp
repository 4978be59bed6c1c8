#pragma once
// The source-part scan, run once at the end of seeding: it re-reads the
// parts the source index kept and completes the snapshot with the
// relationships of the story, note and comment parts, the provenance of
// preserved raw items and of comments, and the package's content controls
// matched against the model's. It never fails: a part, relationships part
// or raw item that cannot be read only leaves its results out.

#include <span>
#include <vector>

#include "docx_edit/seed/seed_document.hpp"
#include "docx_edit/source/source_snapshot.hpp"
#include "docx_parse/xml/zip_container.hpp"

namespace docx_edit::source {

// `parts` are the source index's kept entries; `comment_raw_records` the raw
// items of the comment bodies, taken after the snapshot's own;
// `model_counts` the model's controls per ControlKey.
void scan_source_parts(SourceSnapshot& snapshot,
                       std::span<const docx_parse::PackageEntry* const> parts,
                       std::vector<RawSourceRecord> comment_raw_records,
                       const seed::RawPropertyCounts& model_counts);

}  // namespace docx_edit::source
