#pragma once
// Writes a ZIP archive in memory: entries in the order given, each
// deflated at level 6 under a fixed time stamp and fixed Unix attributes,
// so the same entries always give the same bytes, however many threads
// compress them and whichever of them were handed over ahead of the rest.

#include <expected>
#include <memory>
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

// One archive, whose entries' bytes may start deflating on the pool before
// the archive's list is complete: a save hands over the parts it will copy
// while it still writes the others.
class ArchiveWriter {
  public:
    explicit ArchiveWriter(const ArchiveOptions& options = {});
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // Starts deflating `data` on the pool. The bytes must stay alive and
    // unchanged until `write` returns or the writer is gone; an entry of
    // `write` whose bytes are these same bytes (same address and size) takes
    // the work done. Of bytes no entry takes, what no thread has started by
    // then is skipped.
    void deflate_ahead(std::string_view data);

    // The archive bytes, or the failure text. The entry-count, total-size
    // and path caps are those the reader enforces. Once only.
    std::expected<std::string, std::string> write(std::span<const ArchiveEntry> entries);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The archive of the entries, written by a writer of its own.
std::expected<std::string, std::string> write_archive(std::span<const ArchiveEntry> entries,
                                                      const ArchiveOptions& options = {});

}  // namespace platform::zip
