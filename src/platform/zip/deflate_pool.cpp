#include "platform/zip/deflate_pool.hpp"

// Whole spans go through libdeflate, the faster of the two encoders at the
// same level. Chunks go through zlib: it can prime a chunk with the 32 KiB
// of input before it and end the chunk's piece on a byte boundary, so the
// pieces join into one stream that compresses as well as the whole would
// (on the XML of document parts it is even 2 to 8 % smaller than libdeflate
// whole). Independent libdeflate chunks were measured too: without the
// window they lose that much and more.

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include <libdeflate.h>
#include <zlib.h>

namespace platform::zip {

namespace {

constexpr int DEFLATE_LEVEL = 6;
constexpr unsigned MAX_AUTO_THREADS = 8;
constexpr std::size_t WINDOW = 32u << 10;
// Below this much queued input a thread costs more than it saves.
constexpr std::size_t BYTES_PER_THREAD = 256u << 10;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

bool compress_whole(libdeflate_compressor* compressor, std::string_view data, std::string& out) {
    out.resize(libdeflate_deflate_compress_bound(compressor, data.size()));
    const std::size_t size =
        libdeflate_deflate_compress(compressor, data.data(), data.size(), out.data(), out.size());
    out.resize(size);
    // The bound always fits; a zero size means the library broke its word.
    return size != 0;
}

// One chunk of a large span as a piece of a single Deflate stream: primed
// with the 32 KiB of input before it, ended on a byte boundary (or, for the
// last chunk, with the final block).
bool compress_chunk(std::string_view dictionary, std::string_view chunk, bool last,
                    std::string& out) {
    z_stream stream{};
    if (deflateInit2(&stream, DEFLATE_LEVEL, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    bool ok = dictionary.empty() ||
              deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary.data()),
                                   static_cast<uInt>(dictionary.size())) == Z_OK;
    out.resize(deflateBound(&stream, static_cast<uLong>(chunk.size())) + 64);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
    stream.avail_in = static_cast<uInt>(chunk.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = ok ? deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH) : Z_STREAM_ERROR;
    // A flush that filled the buffer may not be complete; the margin above
    // keeps that from happening, and this keeps it from passing unseen.
    ok = ok && stream.avail_in == 0 &&
         (last ? status == Z_STREAM_END : status == Z_OK && stream.avail_out != 0);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return ok;
}

}  // namespace

std::size_t DeflatedBytes::size() const {
    std::size_t total = 0;
    for (const std::string& piece : pieces) total += piece.size();
    return total;
}

struct DeflatePool::State {
    // A whole span or one chunk of a large one, and what it gave. The slots
    // below `input` are written by the one thread that runs the piece.
    struct Piece {
        // The window and the chunk, copied from a text still being written.
        std::string copy;
        std::string_view window;  // the input before a chunk that it may refer back to
        std::string_view input;
        std::size_t length = 0;
        bool chunked = false;
        bool last = false;
        std::string out;
        std::uint32_t crc = 0;
        bool failed = false;
    };

    // A queued span, its pieces in order. Deques: pieces and jobs keep their
    // address while more arrive and threads work on those queued.
    struct Job {
        std::deque<Piece> pieces;
        std::size_t handed = 0;  // bytes queued as chunks; the owner's alone
        bool open = true;
        bool dropped = false;  // under the mutex
    };

    struct Task {
        Job* job;
        Piece* piece;
    };

    static void run_task(Piece& piece, Compressor& compressor) {
        piece.crc = libdeflate_crc32(0, piece.input.data(), piece.input.size());
        bool ok = false;
        if (piece.chunked) {
            ok = compress_chunk(piece.window, piece.input, piece.last, piece.out);
        } else {
            if (!compressor) compressor.reset(libdeflate_alloc_compressor(DEFLATE_LEVEL));
            ok = compressor && compress_whole(compressor.get(), piece.input, piece.out);
        }
        piece.failed = !ok;
        std::string().swap(piece.copy);
    }

    // Chunk `begin` of `text` and the window before it, as views of the text.
    static Piece chunk_of(std::string_view text, std::size_t begin) {
        const std::size_t end = std::min(text.size(), begin + DEFLATE_CHUNK);
        const std::size_t window = std::min(begin, WINDOW);
        Piece piece;
        piece.window = text.substr(begin - window, window);
        piece.input = text.substr(begin, end - begin);
        piece.length = end - begin;
        piece.chunked = true;
        piece.last = end == text.size();
        return piece;
    }

    unsigned max_threads = 1;
    bool by_bytes = true;  // threads start as queued bytes justify them
    std::mutex mutex;
    std::condition_variable work_ready;
    std::condition_variable work_done;
    std::deque<Job> jobs;
    std::vector<Task> tasks;
    std::size_t next = 0;     // the first task no thread has taken
    std::size_t running = 0;  // tasks taken and not yet done
    std::uint64_t queued_bytes = 0;
    bool stopping = false;
    std::exception_ptr error;
    std::vector<std::jthread> workers;

    // Under the mutex.
    void queue(Job& job, Piece piece) {
        queued_bytes += piece.length;
        Piece& queued = job.pieces.emplace_back(std::move(piece));
        if (!queued.copy.empty()) {
            // The views follow the copy into the queue.
            const std::size_t window = queued.window.size();
            queued.window = std::string_view(queued.copy).substr(0, window);
            queued.input = std::string_view(queued.copy).substr(window);
        }
        tasks.push_back({&job, &queued});
    }

    void start_queued() {
        grow();
        work_ready.notify_all();
    }

    // Runs a task taken under the lock with the lock released, and counts
    // it done. An exception (out of memory) fails the piece and is kept for
    // the owner to rethrow.
    void run_unlocked(std::unique_lock<std::mutex>& lock, Compressor& compressor) {
        const Task task = tasks[next++];
        if (task.job->dropped) {
            if (running == 0 && next == tasks.size()) work_done.notify_all();
            return;
        }
        ++running;
        lock.unlock();
        try {
            run_task(*task.piece, compressor);
        } catch (...) {
            task.piece->failed = true;
            const std::lock_guard guard(mutex);
            if (!error) error = std::current_exception();
        }
        lock.lock();
        if (--running == 0 && next == tasks.size()) work_done.notify_all();
    }

    void work() {
        Compressor compressor;
        std::unique_lock lock(mutex);
        for (;;) {
            work_ready.wait(lock, [&] { return stopping || next < tasks.size(); });
            if (stopping) return;
            run_unlocked(lock, compressor);
        }
    }

    // Starts the threads the queue now justifies; fewer than asked only
    // makes the save slower.
    void grow() {
        std::size_t wanted = max_threads - 1;
        if (by_bytes) wanted = std::min<std::uint64_t>(wanted, queued_bytes / BYTES_PER_THREAD);
        wanted = std::min(wanted, tasks.size() - next);
        while (workers.size() < wanted) {
            try {
                workers.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                max_threads = static_cast<unsigned>(workers.size()) + 1;
                return;
            }
        }
    }

    void stop() {
        {
            const std::lock_guard guard(mutex);
            stopping = true;
        }
        work_ready.notify_all();
        workers.clear();  // joins
    }
};

DeflatePool::DeflatePool(unsigned threads) : state_(std::make_unique<State>()) {
    state_->by_bytes = threads == 0;
    state_->max_threads = threads != 0 ? threads
                                       : std::min(std::max(1u, std::thread::hardware_concurrency()),
                                                  MAX_AUTO_THREADS);
}

DeflatePool::~DeflatePool() {
    state_->stop();
}

std::size_t DeflatePool::add(std::string_view data) {
    const std::size_t job = open();
    close(job, data);
    return job;
}

std::size_t DeflatePool::open() {
    const std::lock_guard guard(state_->mutex);
    state_->jobs.emplace_back();
    return state_->jobs.size() - 1;
}

std::size_t DeflatePool::grew(std::size_t job, std::string_view text) {
    State& state = *state_;
    State::Job* open = nullptr;
    {
        const std::lock_guard guard(state.mutex);
        // Without a thread of its own the pool starts nothing before
        // `finish`: a copy would only cost.
        if (state.max_threads <= 1 || !state.jobs[job].open) return SIZE_MAX;
        open = &state.jobs[job];
    }
    // A chunk goes once the text is known to be cut into chunks and holds a
    // byte past it, so it is not the last. Copied outside the lock, so the
    // threads keep taking work meanwhile.
    std::vector<State::Piece> ready;
    while (text.size() > DEFLATE_SPLIT_ABOVE && text.size() > open->handed + DEFLATE_CHUNK) {
        State::Piece piece = State::chunk_of(text, open->handed);
        piece.copy.reserve(piece.window.size() + piece.input.size());
        piece.copy.append(piece.window).append(piece.input);
        ready.push_back(std::move(piece));
        open->handed += DEFLATE_CHUNK;
    }
    if (!ready.empty()) {
        const std::lock_guard guard(state.mutex);
        for (State::Piece& piece : ready) state.queue(*open, std::move(piece));
        state.start_queued();
    }
    return std::max(DEFLATE_SPLIT_ABOVE, open->handed + DEFLATE_CHUNK);
}

void DeflatePool::close(std::size_t job, std::string_view text) {
    State& state = *state_;
    const std::lock_guard guard(state.mutex);
    State::Job& closing = state.jobs[job];
    closing.open = false;
    if (closing.handed == 0 && text.size() <= DEFLATE_SPLIT_ABOVE) {
        State::Piece whole;
        whole.input = text;
        whole.length = text.size();
        state.queue(closing, std::move(whole));
    } else {
        for (std::size_t begin = closing.handed; begin < text.size(); begin += DEFLATE_CHUNK)
            state.queue(closing, State::chunk_of(text, begin));
        closing.handed = text.size();
    }
    state.start_queued();
}

void DeflatePool::drop(std::size_t job) {
    const std::lock_guard guard(state_->mutex);
    state_->jobs[job].dropped = true;
}

std::vector<DeflatedBytes> DeflatePool::finish() {
    State& state = *state_;
    {
        Compressor compressor;
        std::unique_lock lock(state.mutex);
        for (;;) {
            if (state.next < state.tasks.size()) {
                state.run_unlocked(lock, compressor);
                continue;
            }
            if (state.running == 0) break;
            state.work_done.wait(lock);
        }
    }
    state.stop();
    if (state.error) std::rethrow_exception(state.error);

    std::vector<DeflatedBytes> out;
    out.reserve(state.jobs.size());
    for (State::Job& job : state.jobs) {
        DeflatedBytes& done = out.emplace_back();
        done.failed = job.open && !job.dropped;
        done.pieces.reserve(job.pieces.size());
        bool first = true;
        for (State::Piece& piece : job.pieces) {
            done.failed = done.failed || piece.failed;
            done.crc = first ? piece.crc
                             : static_cast<std::uint32_t>(crc32_combine(
                                   done.crc, piece.crc, static_cast<z_off_t>(piece.length)));
            first = false;
            done.pieces.push_back(std::move(piece.out));
        }
    }
    state.jobs.clear();
    return out;
}

}  // namespace platform::zip
