#pragma once
// A package opened the way the Python Document opens one: read, repeated
// paragraph IDs renamed, the seed text kept from the bytes.

#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package/para_id_renames.hpp"
#include "docx_parse/save/save_input.hpp"

namespace docx_parse::save::testing {

struct OpenedPackage {
    ParsedDocument parsed;
    ParaIdRenameMap renames;
    std::string seed_text;
};

OpenedPackage open_package(std::string_view bytes, const ReadOptions& options = {});

// The saved bytes; the test fails when the save does.
std::string save_bytes(const OpenedPackage& opened, const SaveOptions& options = {});

// Entry names of an archive, in archive order.
std::vector<std::string> entry_names(std::string_view archive);
std::string entry_data(std::string_view archive, std::string_view name);

// Each table as its cell count per row, then each body paragraph's ID
// and plain text.
std::string body_outline(const ParsedDocument& parsed);

// Each header and footer: its relationship ID, watermark kind and the plain
// text of its paragraphs.
std::string header_footer_outline(const ParsedDocument& parsed);

// Each comment: its ID, author, parent and the plain text of its
// paragraphs.
std::string comments_outline(const ParsedDocument& parsed);

}  // namespace docx_parse::save::testing
