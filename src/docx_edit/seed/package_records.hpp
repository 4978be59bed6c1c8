#pragma once
// The package-wide members of the model's JSON form read into the seed's
// records. Nothing here fails: a member that is absent or does not read
// takes its empty form.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "docx_edit/seed/seed_package.hpp"

namespace docx_edit::seed {

// "relationshipEntries" ([key, relationship] pairs); internal targets are
// resolved against the main part, a refused one is skipped, a later ID wins.
RelationshipTargets read_relationship_targets(const JsonValue& package,
                                              std::string_view main_document_part);

std::shared_ptr<const SeedNumbering> read_numbering(const JsonValue& package);

// settings.compatibilityFlags.compatibilityMode within 0..255, else 12.
std::uint8_t read_compatibility_mode(const JsonValue& package);

// The envelope's "warnings" texts.
std::vector<std::string> read_warnings(const JsonValue& envelope);

// A comment of "document"."comments", when it has a usable id. Its blocks
// are taken from `records` when the envelope carries them as records, else
// read from the value ("blockContent", or "content" when that is empty).
std::optional<SeedComment> comment_records(const JsonValue& comment,
                                           std::vector<docx_parse::BlockContent>* records);

// The text of a string value.
std::optional<std::string> json_string_value(const JsonValue& value);

}  // namespace docx_edit::seed
