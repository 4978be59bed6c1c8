#pragma once
// The main part of the two saves that patch the package's own main part
// instead of writing it anew: the changed-paragraph save names paragraphs
// by ID, the source-paragraph save by their place in the source; every
// other byte of the part is kept. Neither adds a part or a relationship.

#include <optional>
#include <string>

#include "docx_parse/save/save_input.hpp"
#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/xml/relationships.hpp"

namespace docx_parse::save {

// The main part's current bytes with each malformed UTF-8 sequence
// replaced; nothing when the package has none.
std::optional<std::string> source_main_part_text(const serializer::PartStore& store);

// Every internal header and footer relationship must name a part the
// package has: a patching save never adds parts.
serializer::CheckResult check_selective_story_parts(const serializer::PartStore& store,
                                                    const RelationshipMap& relationships);

// The source main part with the changed paragraphs replaced: patched from
// the model when the model and the source agree, else copied from a full
// rewrite when that agrees with the source; the save fails when neither
// does.
serializer::WriteResult patch_changed_paragraphs(const SaveInput& input,
                                                 const serializer::PartStore& store,
                                                 serializer::SerializerContext& context);

// The source main part with the addressed paragraphs' content replaced.
serializer::WriteResult patch_addressed_paragraphs(const SaveInput& input,
                                                   const serializer::PartStore& store,
                                                   serializer::SerializerContext& context);

}  // namespace docx_parse::save
