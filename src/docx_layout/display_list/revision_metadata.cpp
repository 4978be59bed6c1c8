/*
 * Builds the JSON codecs for tracked changes: word codecs for the three enums, then the text-level
 * Revision record and the StructuralRevision record that use them. Each name list stands in the
 * same order as the enum it maps.
 */
#include "docx_layout/display_list/revision_metadata.hpp"

namespace docx_layout {

namespace json = platform::json;
using Structural = StructuralRevision;

constinit const json::NameCodec<RevisionKind, 2> REVISION_KIND{"RevisionKind", {"ins", "del"}};
// The four scope words follow the enum order Pmark, Table, Row, Cell.
constinit const json::NameCodec<StructuralRevisionScope, 4> STRUCTURAL_REVISION_SCOPE{
    "StructuralRevisionScope", {"pmark", "table", "row", "cell"}};
constinit const json::NameCodec<StructuralRevisionKind, 3> STRUCTURAL_REVISION_KIND{
    "StructuralRevisionKind", {"ins", "del", "merge"}};

// Every Revision field is required, so a text change without a date is refused. StructuralRevision
// below only takes a null date.
constinit const json::RecordCodec<Revision, 4> REVISION =
    json::record<Revision>("Revision", json::field<&Revision::author>("author", json::STR),
                           json::field<&Revision::date>("date", json::STR),
                           json::field<&Revision::revision_id>("revisionId", json::STR),
                           json::field<&Revision::kind>("kind", REVISION_KIND));

// "date" stands before required fields, so the array form must give it
// (null for absent).
constinit const json::RecordCodec<Structural, 7> STRUCTURAL_REVISION = json::record<Structural>(
    "StructuralRevision", json::field<&Structural::scope>("scope", STRUCTURAL_REVISION_SCOPE),
    json::field<&Structural::author>("author", json::STR),
    json::field<&Structural::date>("date", json::STR),
    json::field<&Structural::revision_id>("revisionId", json::STR),
    json::field<&Structural::kind>("kind", STRUCTURAL_REVISION_KIND),
    json::field<&Structural::row_index>("rowIndex", json::U64).left_off(),
    json::field<&Structural::col_index>("colIndex", json::U64).left_off());

}  // namespace docx_layout
