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
// while it still writes the others, and the part it is writing a chunk at a
// time.
class ArchiveWriter {
  public:
    // An entry's bytes deflated while they are still being written.
    class Stream {
      public:
        // `text` is every byte written so far, each time the text of the
        // call before with more appended (it may have moved). The chunks it
        // completes are copied and start deflating; a call before the text
        // has grown enough to complete one costs a comparison.
        void grew(std::string_view text) {
            if (text.size() > next_) next_ = hand_over(text);
        }
        // `text` is all of the entry's bytes, from then on under the terms
        // of `deflate_ahead`, which the chunks handed over count towards.
        // Once only.
        void finish(std::string_view text);

      private:
        friend class ArchiveWriter;
        Stream(ArchiveWriter& writer, std::size_t job) : writer_(&writer), job_(job) {}
        std::size_t hand_over(std::string_view text);

        ArchiveWriter* writer_;
        std::size_t job_;
        std::size_t next_ = 0;
        bool finished_ = false;
    };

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
    // An entry to be written a piece at a time; its bytes give the archive
    // the same bytes as when handed over whole.
    Stream stream();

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
