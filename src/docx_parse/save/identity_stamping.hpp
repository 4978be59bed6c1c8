#pragma once
// Paragraph-identity assignments: IDs a caller gives to paragraphs the
// package keeps, either in the stored stories (rebuilt with the IDs) or
// directly in a part's raw markup (stamped without touching any other
// byte). A save through the Python methods carries none.

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_parse/save/save_input.hpp"
#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/xml/part_names.hpp"
#include "docx_parse/xml/relationships.hpp"

namespace docx_parse::save {

// Stamped part bytes by part name, aliases resolved.
using StampedParts = std::map<std::string, std::string, std::less<>>;

struct IdentityStamps {
    StampedParts parts;
    // The raw assignments of the comments part, kept for the comments step.
    std::optional<std::vector<std::pair<std::uint32_t, std::string>>> comments;
};

// Every assigned ID must be a paragraph ID: `"1234567" is not a paragraph
// ID` names the first that is not.
serializer::CheckResult check_assigned_paragraph_ids(const ParagraphIdAssignments& assignments);

// Checks the IDs, rebuilds the stored stories that have assignments, and
// stamps the raw assignments into the package's parts.
std::expected<IdentityStamps, DocxReadError> stamp_paragraph_identity(
    SaveInput& input, const serializer::PartStore& store, const RelationshipMap& relationships);

// The raw assignments stamped into the source parts they name (a later list
// for a part replaces an earlier one); parts that cannot be stamped, or that
// the package lacks, are passed over.
IdentityStamps stamp_identity_parts(const std::vector<PartParagraphIdAssignments>& parts,
                                    const serializer::PartStore& store);

// The save failure for stamped bytes that are not UTF-8, with the standard
// text of where the decoding stopped; nothing for valid bytes.
std::optional<DocxReadError> utf8_save_error(std::string_view bytes);

}  // namespace docx_parse::save
