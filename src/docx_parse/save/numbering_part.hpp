#pragma once
// "word/numbering.xml" created from the model's list definitions, for a
// package that has no numbering part; an existing part is never replaced.

#include "docx_parse/model/numbering.hpp"
#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/serializer/xml_writer.hpp"
#include "docx_parse/xml/part_names.hpp"

namespace docx_parse::save {

// Stores the part, its content-type override and its relationship from the
// main part, each only when missing.
serializer::CheckResult write_numbering_part(const NumberingDefinitions& numbering,
                                             serializer::PartStore& store);

// One `w:lvl` into an open writer.
void write_numbering_level(const ListLevel& level, serializer::XmlWriter& writer);

}  // namespace docx_parse::save
