/*
 * Builds a SourceIndex: the main part path, and pointers to the package entries worth reading.
 * These are the main, footnotes, endnotes and comments parts, the headers and footers the main
 * part's relationships name, and each one's relationships part. Matching ignores ASCII case. The
 * kept pointers refer into the entries span, which must outlive the index.
 */
#include "docx_edit/source/source_index.hpp"

#include <set>

#include "docx_parse/stories/header_footer_reader.hpp"
#include "docx_parse/xml/part_names.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/core/ascii_case.hpp"

namespace docx_edit::source {
namespace {

// The header and footer parts the main part's relationships name.
void add_header_footer_parts(std::span<const docx_parse::PackageEntry> entries,
                             std::string_view main_part, docx_parse::ParseBudget& budget,
                             std::vector<std::string>& wanted) {
    // A missing or unreadable relationships part adds no headers or footers; the fixed parts are
    // still wanted.
    const auto* rels = find_entry(entries, docx_parse::relationships_part_path(main_part));
    if (rels == nullptr) return;
    auto relationships = docx_parse::read_relationships(rels->data, rels->name, budget);
    if (!relationships) return;
    for (std::string& path :
         docx_parse::header_footer_part_paths(relationships->entries(), main_part))
        wanted.push_back(std::move(path));
}

}  // namespace

const docx_parse::PackageEntry* find_entry(std::span<const docx_parse::PackageEntry> entries,
                                           std::string_view path) {
    return docx_parse::find_part_entry_ci(entries, path);
}

const docx_parse::PackageEntry* find_entry(std::span<const docx_parse::PackageEntry* const> parts,
                                           std::string_view path) {
    // A linear search that returns the first entry whose name equals the path ignoring ASCII case.
    for (const docx_parse::PackageEntry* entry : parts)
        if (platform::equals_ignoring_ascii_case(entry->name, path)) return entry;
    return nullptr;
}

SourceIndex SourceIndex::build(std::span<const docx_parse::PackageEntry> entries) {
    // Every read of the index runs under the default limits, never the
    // limits the document was opened with.
    const docx_parse::ParseLimits limits;
    docx_parse::ParseBudget budget(limits);
    SourceIndex index;
    auto main_part = docx_parse::find_main_document_part(entries, budget);
    // When the package names no main part, the default path stands in.
    index.main_part =
        main_part ? std::move(*main_part) : std::string(docx_parse::DEFAULT_MAIN_DOCUMENT_PART);

    std::vector<std::string> wanted{index.main_part, std::string(docx_parse::FOOTNOTES_PART),
                                    std::string(docx_parse::ENDNOTES_PART),
                                    std::string(docx_parse::COMMENTS_PART)};
    add_header_footer_parts(entries, index.main_part, budget, wanted);
    std::set<std::string, std::less<>> names;
    for (const std::string& path : wanted) {
        // Both sides are lowercased, so an entry matches whatever case its name uses, and the set
        // merges duplicates.
        names.insert(platform::ascii_lowercase(path));
        names.insert(platform::ascii_lowercase(docx_parse::relationships_part_path(path)));
    }
    // Only the wanted entries are kept, and each once; media and the rest
    // are passed over.
    for (const auto& entry : entries)
        if (names.contains(platform::ascii_lowercase(entry.name))) index.parts.push_back(&entry);
    return index;
}

}  // namespace docx_edit::source
