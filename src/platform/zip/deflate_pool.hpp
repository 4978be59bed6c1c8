#pragma once
// Deflates byte spans on a small pool of threads for the archive writer. A
// span's compressed stream depends on its bytes alone: one above
// DEFLATE_SPLIT_ABOVE bytes is cut into DEFLATE_CHUNK-sized chunks whatever
// the pool, and the chunks join into one stream. So spans can be handed in
// at any time, by any number of threads, even a chunk at a time while they
// are still being written, and the output never changes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::zip {

inline constexpr std::size_t DEFLATE_SPLIT_ABOVE = 1u << 20;
inline constexpr std::size_t DEFLATE_CHUNK = 256u << 10;

// One span's Deflate stream, in the pieces its chunks gave, and the CRC-32
// of its bytes.
struct DeflatedBytes {
    std::uint32_t crc = 0;
    std::vector<std::string> pieces;
    bool failed = false;

    std::size_t size() const;
};

class DeflatePool {
  public:
    // At most `threads` threads compress, the caller's own included while it
    // waits in `finish`; 0 takes the machine's cores, at most 8. Threads
    // start only as queued bytes make them worth their cost.
    explicit DeflatePool(unsigned threads);
    // Stops the threads after the work they hold; what is still queued is
    // dropped.
    ~DeflatePool();
    DeflatePool(const DeflatePool&) = delete;
    DeflatePool& operator=(const DeflatePool&) = delete;

    // Queues the bytes, which must stay alive and unchanged until `finish`
    // returns or the pool is gone, and returns the number that names the
    // job. Threads may start on it at once.
    std::size_t add(std::string_view data);

    // A job whose bytes are still being written. `grew` is shown all of its
    // bytes so far, each time a prefix of the bytes to come; it queues a
    // copy of each chunk completed since the last call, with the input the
    // chunk refers back to, so the caller's text may move or grow after.
    // It returns the size the text must pass before another call can queue
    // anything. `close` takes the job's bytes in full, under the terms of
    // `add`; the job then gives the stream `add` gives for the same bytes.
    std::size_t open();
    std::size_t grew(std::size_t job, std::string_view text);
    void close(std::size_t job, std::string_view text);

    // The job's result is not wanted: what no thread has started of it is
    // skipped, and its result comes back empty.
    void drop(std::size_t job);
    // Works on the queue with the pool until every job is done and returns
    // the results by job number; a job never closed comes back failed.
    // Rethrows the first exception a job raised (running out of memory),
    // after the threads have stopped.
    std::vector<DeflatedBytes> finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::zip
