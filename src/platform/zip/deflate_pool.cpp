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
    // A queued span, with what its chunks gave; each piece's slots are written
    // by the one thread that ran the piece.
    struct Job {
        std::string_view data;
        DeflatedBytes out;
        std::vector<std::uint32_t> crcs;
        std::vector<char> failed;
        bool dropped = false;  // under the mutex
    };

    // One unit of work: a whole span, or one chunk of a large one.
    struct Task {
        Job* job;
        std::size_t piece;
        std::size_t begin;
        std::size_t end;
        bool chunked;
    };

    static void run_task(const Task& task, Compressor& compressor) {
        Job& job = *task.job;
        const std::string_view span = job.data.substr(task.begin, task.end - task.begin);
        std::string& piece = job.out.pieces[task.piece];
        job.crcs[task.piece] = libdeflate_crc32(0, span.data(), span.size());
        bool ok = false;
        if (task.chunked) {
            const std::size_t window = std::min(task.begin, WINDOW);
            ok = compress_chunk(job.data.substr(task.begin - window, window), span,
                                task.end == job.data.size(), piece);
        } else {
            if (!compressor) compressor.reset(libdeflate_alloc_compressor(DEFLATE_LEVEL));
            ok = compressor && compress_whole(compressor.get(), span, piece);
        }
        job.failed[task.piece] = !ok;
    }

    unsigned max_threads = 1;
    bool by_bytes = true;  // threads start as queued bytes justify them
    std::mutex mutex;
    std::condition_variable work_ready;
    std::condition_variable work_done;
    std::deque<Job> jobs;  // a deque: jobs keep their address as more arrive
    std::vector<Task> tasks;
    std::size_t next = 0;     // the first task no thread has taken
    std::size_t running = 0;  // tasks taken and not yet done
    std::uint64_t queued_bytes = 0;
    bool stopping = false;
    std::exception_ptr error;
    std::vector<std::jthread> workers;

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
            run_task(task, compressor);
        } catch (...) {
            task.job->failed[task.piece] = 1;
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
    state_->max_threads =
        threads != 0 ? threads
                     : std::min(std::max(1u, std::thread::hardware_concurrency()), MAX_AUTO_THREADS);
}

DeflatePool::~DeflatePool() {
    state_->stop();
}

std::size_t DeflatePool::add(std::string_view data) {
    State& state = *state_;
    const std::lock_guard guard(state.mutex);
    State::Job& job = state.jobs.emplace_back();
    job.data = data;
    const bool chunked = data.size() > DEFLATE_SPLIT_ABOVE;
    const std::size_t count = chunked ? (data.size() + DEFLATE_CHUNK - 1) / DEFLATE_CHUNK : 1;
    job.out.pieces.resize(count);
    job.crcs.resize(count);
    job.failed.resize(count);
    for (std::size_t k = 0; k < count; ++k)
        state.tasks.push_back({&job, k, chunked ? k * DEFLATE_CHUNK : 0,
                               chunked ? std::min(data.size(), (k + 1) * DEFLATE_CHUNK)
                                       : data.size(),
                               chunked});
    state.queued_bytes += data.size();
    state.grow();
    state.work_ready.notify_all();
    return state.jobs.size() - 1;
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
        DeflatedBytes& done = out.emplace_back(std::move(job.out));
        done.failed = std::find(job.failed.begin(), job.failed.end(), 1) != job.failed.end();
        std::size_t at = 0;
        for (std::size_t k = 0; k < job.crcs.size(); ++k) {
            const std::size_t length = std::min(job.data.size() - at, DEFLATE_CHUNK);
            done.crc = k == 0 ? job.crcs[0]
                              : static_cast<std::uint32_t>(crc32_combine(
                                    done.crc, job.crcs[k], static_cast<z_off_t>(length)));
            at += length;
        }
    }
    state.jobs.clear();
    return out;
}

}  // namespace platform::zip
