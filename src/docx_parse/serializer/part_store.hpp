#pragma once
// The parts of one save. It starts as a view of the opened package; steps
// read the current bytes of parts and store new ones; at the end every
// source part is written in its source position (with new bytes where a step
// stored some) followed by the parts the save added, in the order added.

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "docx_parse/xml/read_error.hpp"
#include "docx_parse/xml/zip_container.hpp"

namespace docx_parse::serializer {

class PartStore {
  public:
    // The entries are borrowed for the store's whole life.
    PartStore(std::span<const PackageEntry> source, std::string main_part_name,
              std::string main_relationships_name);

    const std::string& main_part_name() const { return main_part_name_; }
    const std::string& main_relationships_name() const { return main_relationships_name_; }

    // "word/document.xml" and "word/_rels/document.xml.rels" stand for the
    // main part and its relationships, whatever the package calls them.
    std::string_view alias(std::string_view name) const;

    std::optional<std::string_view> current_part_bytes(std::string_view name) const;
    std::optional<std::string_view> source_part_bytes(std::string_view name) const;
    void put_part(std::string_view name, std::string bytes);
    bool contains(std::string_view name) const;

    // Every part in archive order: source parts first, then new parts.
    std::vector<std::pair<std::string_view, std::string_view>> entries() const;
    // The names alone, in the same order: reading them never inflates a
    // part kept compressed.
    std::vector<std::string_view> part_names() const;

  private:
    std::optional<std::size_t> position(std::string_view name) const;

    std::vector<std::pair<std::string, std::string>> new_parts_;
    std::string main_part_name_;
    std::string main_relationships_name_;
    std::span<const PackageEntry> source_;
    std::unordered_map<std::size_t, std::string> replacements_;
    std::unordered_map<std::string, std::size_t> index_;
};

// The archive of every part of the store, or a container failure.
// `compression_threads` 0 lets the writer choose; the bytes never depend
// on it.
std::expected<std::string, DocxReadError> write_package_zip(const PartStore& store,
                                                            unsigned compression_threads = 0);

}  // namespace docx_parse::serializer
