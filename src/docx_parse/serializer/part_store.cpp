/*
 * Keeps a package's parts for saving. The parts as read stay in a span the store does not own,
 * changed bytes for those parts go into replacements_ keyed by position, and parts added later are
 * appended to new_parts_. index_ maps each name to a single position: a position below the source
 * size names a source entry, and one at or above it names new_parts_[position - source size].
 * Lookups pass through alias, so the default main document and relationships names reach the
 * package's actual ones. entries lists the result for write_package_zip, which zips it.
 */
#include "docx_parse/serializer/part_store.hpp"

#include "docx_parse/xml/relationships.hpp"
#include "platform/zip/archive_writer.hpp"

namespace docx_parse::serializer {

// try_emplace keeps the first position for a repeated name. A later duplicate is still listed by
// entries and part_names but cannot be reached by name.
PartStore::PartStore(std::span<const PackageEntry> source, std::string main_part_name,
                     std::string main_relationships_name)
    : main_part_name_(std::move(main_part_name)),
      main_relationships_name_(std::move(main_relationships_name)),
      source_(source) {
    index_.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) index_.try_emplace(source[i].name, i);
}

std::string_view PartStore::alias(std::string_view name) const {
    if (name == DEFAULT_MAIN_DOCUMENT_PART) return main_part_name_;
    if (name == DEFAULT_MAIN_RELATIONSHIPS_PART) return main_relationships_name_;
    return name;
}

std::optional<std::size_t> PartStore::position(std::string_view name) const {
    auto it = index_.find(std::string(alias(name)));
    if (it == index_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string_view> PartStore::current_part_bytes(std::string_view name) const {
    auto at = position(name);
    if (!at) return std::nullopt;
    // With 10 source parts, position 11 reads new_parts_[1]. Source positions prefer a replacement
    // over the bytes as read.
    if (*at >= source_.size()) return std::string_view(new_parts_[*at - source_.size()].second);
    if (auto replaced = replacements_.find(*at); replaced != replacements_.end())
        return std::string_view(replaced->second);
    return std::string_view(source_[*at].data);
}

// Ignores replacements and returns nothing for added parts, so the result is always the bytes as
// they were in the package.
std::optional<std::string_view> PartStore::source_part_bytes(std::string_view name) const {
    auto at = position(name);
    if (!at || *at >= source_.size()) return std::nullopt;
    return std::string_view(source_[*at].data);
}

void PartStore::put_part(std::string_view name, std::string bytes) {
    std::string key(alias(name));
    // A fresh name gets the next position after all existing parts. For example, with 10 source
    // parts and 2 added, it gets 12 and becomes new_parts_[2].
    auto [it, fresh] = index_.try_emplace(key, source_.size() + new_parts_.size());
    if (fresh) {
        new_parts_.emplace_back(std::move(key), std::move(bytes));
        return;
    }
    // A name already added is overwritten in place. A source name is replaced by position, so it
    // keeps its place in entries.
    if (it->second >= source_.size()) {
        new_parts_[it->second - source_.size()].second = std::move(bytes);
        return;
    }
    replacements_[it->second] = std::move(bytes);
}

bool PartStore::contains(std::string_view name) const {
    return position(name).has_value();
}

// Source parts come first in their read order, each with its replacement if any, then added parts
// in the order they were first put. The views point into the store's strings and the caller's
// source, so they hold only while both stay unchanged.
std::vector<std::pair<std::string_view, std::string_view>> PartStore::entries() const {
    std::vector<std::pair<std::string_view, std::string_view>> out;
    out.reserve(source_.size() + new_parts_.size());
    for (std::size_t i = 0; i < source_.size(); ++i) {
        auto replaced = replacements_.find(i);
        out.emplace_back(source_[i].name, replaced != replacements_.end()
                                              ? std::string_view(replaced->second)
                                              : std::string_view(source_[i].data));
    }
    for (const auto& [name, bytes] : new_parts_) out.emplace_back(name, bytes);
    return out;
}

std::vector<std::string_view> PartStore::part_names() const {
    std::vector<std::string_view> out;
    out.reserve(source_.size() + new_parts_.size());
    for (const PackageEntry& entry : source_) out.emplace_back(entry.name);
    for (const auto& [name, bytes] : new_parts_) out.emplace_back(name);
    return out;
}

// Zips the parts in entries order, passing compression_threads through. A failure from the zip
// writer becomes a container error.
std::expected<std::string, DocxReadError> write_package_zip(const PartStore& store,
                                                            unsigned compression_threads) {
    auto parts = store.entries();
    std::vector<platform::zip::ArchiveEntry> views;
    views.reserve(parts.size());
    for (const auto& [name, bytes] : parts) views.push_back({name, bytes});
    auto archive = platform::zip::write_archive(views, {.threads = compression_threads});
    if (!archive) return std::unexpected(DocxReadError::container(std::move(archive).error()));
    return std::move(archive).value();
}

}  // namespace docx_parse::serializer
