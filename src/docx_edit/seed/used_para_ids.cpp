#include "docx_edit/seed/used_para_ids.hpp"

#include <algorithm>

#include "docx_edit/seed/part_gathering.hpp"
#include "docx_parse/paragraph_identity/paragraph_id_derivation.hpp"
#include "docx_parse/xml/part_names.hpp"
#include "platform/core/ascii_case.hpp"

namespace docx_edit::seed {

UsedParaIds::UsedParaIds(std::vector<std::string> names,
                         std::span<const docx_parse::PackageEntry> entries)
    : names_(std::move(names)), entries_(entries) {}

std::optional<std::uint32_t> UsedParaIds::next() {
    while (current_.empty()) {
        if (next_name_ >= names_.size()) return std::nullopt;
        const std::string& name = names_[next_name_++];
        const auto entry = std::ranges::find_if(entries_, [&](const docx_parse::PackageEntry& e) {
            return platform::equals_ignoring_ascii_case(e.name, name);
        });
        if (entry != entries_.end()) current_ = docx_parse::collect_part_paragraph_ids(entry->data);
    }
    const std::uint32_t id = *current_.begin();
    current_.erase(current_.begin());
    return id;
}

std::set<std::uint32_t> package_paragraph_ids(std::span<const docx_parse::PackageEntry> entries,
                                              const SeedPackage& package) {
    std::set<std::uint32_t> ids;
    UsedParaIds named({std::string(docx_parse::COMMENTS_EXTENDED_PART),
                       std::string(docx_parse::COMMENTS_IDS_PART)},
                      entries);
    while (const auto id = named.next()) ids.insert(*id);

    std::vector<GatheredPart> parts;
    find_part_entry(entries, parts, package.main_document_part, 0, GatheredPart::Item{"body", ""});
    for (const StorySource& source : package.story_sources)
        if (source.part)
            find_part_entry(entries, parts, *source.part, static_cast<std::int32_t>(source.kind),
                            GatheredPart::Item{source.name, source.note_id.value_or("")});
    find_part_entry(entries, parts, docx_parse::FOOTNOTES_PART, FOOTNOTES_PART_KIND, std::nullopt);
    find_part_entry(entries, parts, docx_parse::ENDNOTES_PART, ENDNOTES_PART_KIND, std::nullopt);
    find_part_entry(entries, parts, docx_parse::COMMENTS_PART, COMMENTS_PART_KIND, std::nullopt);
    for (const GatheredPart& part : parts)
        ids.merge(docx_parse::collect_part_paragraph_ids(part.text));
    return ids;
}

}  // namespace docx_edit::seed
