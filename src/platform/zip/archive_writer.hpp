#pragma once
// Writes a ZIP archive in memory: entries in the order given, each
// deflated at level 6 under a fixed time stamp and fixed Unix attributes,
// so the same entries always give the same bytes, however many threads
// compress them.

#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace platform::zip {

struct ArchiveEntry {
    std::string_view name;
    std::string_view data;
};

struct ArchiveOptions {
    // Threads that compress entries; 0 takes the machine's cores, at most
    // 8, and fewer for small archives. The bytes never depend on it.
    unsigned threads = 0;
};

// The archive bytes, or the failure text. The entry-count, total-size and
// path caps are those the reader enforces.
std::expected<std::string, std::string> write_archive(std::span<const ArchiveEntry> entries,
                                                      const ArchiveOptions& options = {});

}  // namespace platform::zip
