#pragma once
// A package opened the way the Python Document opens one: read, repeated
// paragraph IDs renamed, the seed text kept from the bytes.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package/para_id_renames.hpp"
#include "docx_parse/save/save_input.hpp"
#include "docx_parse/serializer/part_store.hpp"

namespace docx_parse::save::testing {

// The stamp and seed text the save tests run with, and the main namespace.
inline constexpr std::string_view NOW = "2024-05-01T12:00:00.000Z";
inline constexpr std::string_view SEED =
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
inline constexpr std::string_view W_NS =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// The start of a PNG file: enough for the save to take the bytes as a picture.
inline const std::string PNG_BYTES("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// "saved", or the save's error message.
inline std::string message_of(const std::expected<std::string, DocxReadError>& saved) {
    return saved ? "saved" : saved.error().message();
}

// The part store of a package whose main part is `main`.
inline serializer::PartStore store_of(const std::vector<PackageEntry>& entries,
                                      std::string main = "word/document.xml") {
    std::string relationships =
        main == "word/document.xml" ? "word/_rels/document.xml.rels" : "word/_rels/main.xml.rels";
    return serializer::PartStore(entries, std::move(main), std::move(relationships));
}

// How often `needle` occurs in `text`, overlapping occurrences included.
inline std::size_t count(std::string_view text, std::string_view needle) {
    std::size_t n = 0;
    for (auto at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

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
