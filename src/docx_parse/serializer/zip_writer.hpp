#pragma once
// The archive a save writes: entries in the order given, each deflated at
// level 6 under a fixed time stamp and fixed Unix attributes, so the same
// parts always give the same bytes.

#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace docx_parse::serializer {

struct ZipEntryView {
    std::string_view name;
    std::string_view data;
};

// The archive bytes, or the failure text (the caller wraps it as a
// container error). The entry-count, total-size and path caps are those the
// reader enforces.
std::expected<std::string, std::string> write_zip_entries(std::span<const ZipEntryView> entries);

}  // namespace docx_parse::serializer
