/*
 * One record of three fields, each allowed to be missing or null; ParaAttrsIn reads its pPrIns and
 * pPrDel through it, and an array form runs revisionId, author, date.
 */
#include "docx_layout/wire/revision_info_in.hpp"

namespace docx_layout {

namespace json = platform::json;

constinit const json::RecordCodec<RevisionInfoIn, 3> REVISION_INFO_IN =
    json::record<RevisionInfoIn>(
        "RevisionInfoIn",
        json::field<&RevisionInfoIn::revision_id>("revisionId", json::I64).left_off(),
        json::field<&RevisionInfoIn::author>("author", json::STR).left_off(),
        json::field<&RevisionInfoIn::date>("date", json::STR).left_off());

}  // namespace docx_layout
