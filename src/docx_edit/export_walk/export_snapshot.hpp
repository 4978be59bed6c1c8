#pragma once
// The structured export of a seeded editing document: the selected stories
// projected in story order under maxBlocks, maxBytes and 4,000,000 visits.
// It never fails: problems become diagnostics, a limit a truncation closed
// by one diagnostic. The caller walks a truncated export once more with
// the closing reserve held, so its closing diagnostic fits within maxBytes.

#include "docx_edit/export_walk/walk_state.hpp"

namespace docx_edit::walk {

// Whether room for the closing truncation diagnostic is held back.
enum class ClosingReserve : bool { None, Held };

DocxStructuredContent export_snapshot(EditingDoc& doc, const ValidatedExportOptions& options,
                                      ClosingReserve reserve);

// The export a read returns: one walk, and when it was truncated a second
// with the closing reserve held. Both read one unchanged document, so the
// second reuses the paragraph views and positions the first built.
DocxStructuredContent export_within_limits(EditingDoc& doc, const ValidatedExportOptions& options);

}  // namespace docx_edit::walk
