/*
 * Lists the paragraph IDs that parts of the package already hold. UsedParaIds hands them out one
 * at a time and reads a part only once the previous part is used up. package_paragraph_ids gathers
 * them all at once into one sorted list without repeats. It reads the comment extension parts, the
 * story parts story_parts_of names, and the notes and comments parts.
 */
#include "docx_edit/seed/used_para_ids.hpp"

#include <algorithm>
#include <unordered_set>

#include "docx_parse/paragraph_identity/paragraph_id_derivation.hpp"
#include "docx_parse/xml/part_names.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace docx_edit::seed {

UsedParaIds::UsedParaIds(std::vector<std::string> names,
                         std::span<const docx_parse::PackageEntry> entries)
    : names_(std::move(names)), entries_(entries) {}

std::optional<std::uint32_t> UsedParaIds::next() {
    // Skips names with no matching entry and parts holding no IDs. current_ drops repeats only
    // within one part, so an ID found in two parts is returned twice.
    while (current_.empty()) {
        if (next_name_ >= names_.size()) return std::nullopt;
        if (const auto* entry = docx_parse::find_part_entry_ci(entries_, names_[next_name_++]))
            current_ = docx_parse::collect_part_paragraph_ids(entry->data);
    }
    // current_ is a std::set, so each part's IDs come out ascending.
    const std::uint32_t id = *current_.begin();
    current_.erase(current_.begin());
    return id;
}

std::vector<std::uint32_t> package_paragraph_ids(std::span<const docx_parse::PackageEntry> entries,
                                                 const SeedPackage& package) {
    return package_paragraph_ids(entries, story_parts_of(package));
}

std::vector<std::string> story_parts_of(const SeedPackage& package) {
    // Many stories share a part (every table cell's is the main part): each
    // name once.
    std::unordered_set<std::string_view> named;
    std::vector<std::string> parts;
    // named holds views into the package's own strings, not into parts, whose growth may move its
    // copies.
    const auto add = [&](const std::string& part) {
        if (named.insert(part).second) parts.push_back(part);
    };
    add(package.main_document_part);
    for (const StorySource& source : package.story_sources)
        if (source.part) add(*source.part);
    return parts;
}

std::vector<std::uint32_t> package_paragraph_ids(std::span<const docx_parse::PackageEntry> entries,
                                                 std::span<const std::string> story_parts) {
    std::vector<std::uint32_t> ids;
    // These two parts are read without the UTF-8 check the story parts get.
    for (std::string_view name :
         {docx_parse::COMMENTS_EXTENDED_PART, docx_parse::COMMENTS_IDS_PART})
        if (const auto* entry = docx_parse::find_part_entry_ci(entries, name))
            docx_parse::append_part_paragraph_ids(entry->data, ids);

    // Story parts are read in place, each once however many stories it
    // holds; one that is not UTF-8 was never seeded and counts nothing.
    std::vector<const docx_parse::PackageEntry*> read;
    const auto read_story_part = [&](std::string_view name) {
        const auto* entry = docx_parse::find_part_entry_ci(entries, name);
        // Compared by entry, so two names that resolve to one entry, e.g. names differing only in
        // ASCII case, read it once.
        if (!entry || std::ranges::find(read, entry) != read.end()) return;
        read.push_back(entry);
        if (platform::unicode::is_valid_utf8(entry->data))
            docx_parse::append_part_paragraph_ids(entry->data, ids);
    };
    for (const std::string& part : story_parts) read_story_part(part);
    read_story_part(docx_parse::FOOTNOTES_PART);
    read_story_part(docx_parse::ENDNOTES_PART);
    read_story_part(docx_parse::COMMENTS_PART);
    // Sorting and then unique drops the IDs that several parts share.
    std::ranges::sort(ids);
    ids.erase(std::ranges::unique(ids).begin(), ids.end());
    return ids;
}

}  // namespace docx_edit::seed
