#pragma once
// Storage for the records of one read: a monotonic arena the reader fills
// and every record made from it keeps alive. A model of thousands of
// paragraphs is otherwise thousands of small heap blocks, each allocated
// on the way in and freed one by one on the way out; from the arena they
// come by bumping a pointer and go all at once with the last holder.
//
// The arena serves allocations only while its reading thread holds it
// open (an `ArenaScope`); once sealed it serves none, so records changed
// later, on any thread, take heap memory as usual. A container or text
// that sits outside the arena's memory, and each shared record, holds a
// counted reference, so a record moved or shared out of the model that
// made it keeps its memory valid; copies never take the arena (a copy owns
// its memory). One that sits inside the arena's memory holds none: it lives
// in a list or shared record of the same arena, whose holder keeps the
// arena alive as long as it lives, so dropping a model costs no counting
// per record.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

namespace arena_detail {
// The block of an arena that `RecordArena::owns` found last on this thread.
struct FoundBlock {
    std::uint64_t serial = 0;  // no arena has serial 0
    const std::byte* begin = nullptr;
    const std::byte* end = nullptr;
};
inline thread_local FoundBlock found_block;
}  // namespace arena_detail

class RecordArena {
  public:
    // A fresh arena with one reference, the caller's.
    static RecordArena* create() { return new RecordArena(); }

    void retain() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    // The references held (for tests).
    std::size_t holders() const noexcept { return refs_.load(std::memory_order_relaxed); }

    bool open() const noexcept { return !sealed_.load(std::memory_order_relaxed); }
    // No allocation after this; called by the reading thread when the read
    // ends, before the records reach any other thread.
    void seal() noexcept { sealed_.store(true, std::memory_order_relaxed); }

    // Only while open, and only on the reading thread.
    void* allocate(std::size_t bytes, std::size_t align) {
        auto at = (reinterpret_cast<std::uintptr_t>(next_) + (align - 1)) & ~(align - 1);
        if (next_ == nullptr || at + bytes > reinterpret_cast<std::uintptr_t>(end_)) {
            grow(bytes + align);
            at = (reinterpret_cast<std::uintptr_t>(next_) + (align - 1)) & ~(align - 1);
        }
        next_ = reinterpret_cast<std::byte*>(at + bytes);
        return reinterpret_cast<void*>(at);
    }

    // Whether `p` lies in one of the arena's blocks, which are kept sorted
    // by address. Open, only the reading thread asks; sealed, the blocks
    // never change.
    bool owns(const void* p) const noexcept {
        const auto* b = static_cast<const std::byte*>(p);
        // Records are mostly made in the block being filled; the stack and
        // the heap mostly lie outside all blocks.
        if (b >= current_ && b < end_) return true;
        if (b < lowest_ || b >= highest_) return false;
        // A model is dropped in about the order it was made, so the records
        // asked about next mostly lie in the block found last: remembered
        // per thread, by the arena's serial, which no later arena reuses.
        arena_detail::FoundBlock& last = arena_detail::found_block;
        if (last.serial == serial_ && b >= last.begin && b < last.end) return true;
        auto it = std::upper_bound(
            blocks_.begin(), blocks_.end(), b,
            [](const std::byte* x, const Block& block) { return x < block.begin; });
        if (it == blocks_.begin()) return false;
        --it;
        if (b >= it->end) return false;
        last = arena_detail::FoundBlock{serial_, it->begin, it->end};
        return true;
    }

    // Runs `finish(value)` when the arena goes, before its blocks are
    // freed: for a value in the arena that owns memory elsewhere but that no
    // single holder ends (one its holders share without counting). Only
    // while open, and only on the reading thread.
    void at_end(void (*finish)(void*) noexcept, void* value) {
        finishers_.push_back({finish, value});
    }

    // A record of this arena held at `self` keeps the arena alive exactly
    // where it sits outside the arena's memory: made or moved there, it takes
    // a reference and sets `held` in its `bits`; moved into a record of the
    // arena, it gives the reference back.
    template <class Bits>
    void settle_hold(const void* self, Bits& bits, Bits held) noexcept {
        const bool outside = !owns(self);
        if (outside == ((bits & held) != 0)) return;
        if (outside) {
            retain();
            bits |= held;
        } else {
            bits &= ~held;
            release();
        }
    }

    // Bytes taken from the heap for blocks.
    std::size_t reserved_bytes() const noexcept {
        std::size_t total = 0;
        for (const Block& block : blocks_)
            total += static_cast<std::size_t>(block.end - block.begin);
        return total;
    }

    RecordArena(const RecordArena&) = delete;
    RecordArena& operator=(const RecordArena&) = delete;

  private:
    struct Block {
        std::byte* begin;
        std::byte* end;
    };
    static std::uint64_t next_serial() noexcept {
        static std::atomic<std::uint64_t> serials{0};
        return serials.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    static constexpr std::size_t FIRST_BLOCK = 16 * 1024;
    static constexpr std::size_t LARGEST_BLOCK = 64 * 1024;

    RecordArena() = default;
    ~RecordArena() {
        // Last made, first ended: a later value may hold parts of an earlier one.
        for (auto it = finishers_.rbegin(); it != finishers_.rend(); ++it) it->finish(it->value);
        for (const Block& block : blocks_) ::operator delete(block.begin);
    }

    // Blocks double up to a cap, so a small model wastes little; the cap
    // stays below the size the heap would map afresh for each block (and
    // give back at once), since a model taken and dropped again and again
    // would fault its pages in every time. An allocation larger than the
    // cap gets a block of its own size.
    void grow(std::size_t at_least) {
        next_block_ = std::min(next_block_ * 2, LARGEST_BLOCK);
        const std::size_t size = std::max(next_block_, at_least);
        auto* begin = static_cast<std::byte*>(::operator new(size));
        const Block block{begin, begin + size};
        blocks_.insert(
            std::upper_bound(blocks_.begin(), blocks_.end(), block,
                             [](const Block& a, const Block& b) { return a.begin < b.begin; }),
            block);
        next_ = begin;
        current_ = begin;
        end_ = begin + size;
        lowest_ = blocks_.front().begin;
        highest_ = std::max(highest_, block.end);
    }

    struct Finisher {
        void (*finish)(void*) noexcept;
        void* value;
    };

    const std::uint64_t serial_ = next_serial();
    std::atomic<std::size_t> refs_{1};
    std::atomic<bool> sealed_{false};
    std::vector<Block> blocks_;
    std::vector<Finisher> finishers_;
    std::byte* next_ = nullptr;
    std::byte* current_ = nullptr;  // the block being filled
    std::byte* end_ = nullptr;
    std::byte* lowest_ = nullptr;  // the blocks lie between these
    std::byte* highest_ = nullptr;
    std::size_t next_block_ = FIRST_BLOCK / 2;
};

namespace arena_detail {
inline thread_local RecordArena* current_arena = nullptr;
}  // namespace arena_detail

// The arena records made on this thread take while the scope lives; scopes
// nest, the innermost wins. Holds no reference: the reader keeps its arena.
class ArenaScope {
  public:
    explicit ArenaScope(RecordArena* arena) noexcept
        : previous_(std::exchange(arena_detail::current_arena, arena)) {}
    ~ArenaScope() { arena_detail::current_arena = previous_; }
    ArenaScope(const ArenaScope&) = delete;
    ArenaScope& operator=(const ArenaScope&) = delete;

  private:
    RecordArena* previous_;
};

// The arena of one read: made and opened on this thread for the scope's
// life, then sealed and let go of; the records made from it keep it until
// the last of them goes.
class ArenaRead {
  public:
    ArenaRead() : arena_(RecordArena::create()), scope_(arena_) {}
    ~ArenaRead() {
        arena_->seal();
        arena_->release();
    }
    ArenaRead(const ArenaRead&) = delete;
    ArenaRead& operator=(const ArenaRead&) = delete;

    RecordArena& arena() { return *arena_; }

  private:
    RecordArena* arena_;
    ArenaScope scope_;
};

// An allocator over the arena open on this thread when it was made, or the
// heap when none was (or the arena has been sealed since). It holds a
// reference to the arena only where it sits outside the arena's memory.
template <class T>
class ArenaAllocator {
  public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using propagate_on_container_copy_assignment = std::false_type;
    using is_always_equal = std::false_type;

    ArenaAllocator() noexcept : ArenaAllocator(arena_detail::current_arena) {}
    explicit ArenaAllocator(RecordArena* arena) noexcept
        : bits_(reinterpret_cast<std::uintptr_t>(arena)) {
        hold();
    }
    ArenaAllocator(const ArenaAllocator& other) noexcept : ArenaAllocator(other.arena()) {}
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) noexcept  // NOLINT(google-explicit-constructor)
        : ArenaAllocator(other.arena()) {}
    ArenaAllocator& operator=(const ArenaAllocator& other) noexcept {
        // The same arena at the same place: whether to hold is unchanged.
        if (arena() != other.arena()) {
            let_go();
            bits_ = reinterpret_cast<std::uintptr_t>(other.arena());
            hold();
        }
        return *this;
    }
    ~ArenaAllocator() { let_go(); }

    // A copied container owns its memory.
    ArenaAllocator select_on_container_copy_construction() const noexcept {
        return ArenaAllocator(nullptr);
    }

    T* allocate(std::size_t n) {
        RecordArena* arena = this->arena();
        if (arena != nullptr && arena->open())
            return static_cast<T*>(arena->allocate(n * sizeof(T), alignof(T)));
        return std::allocator<T>{}.allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        RecordArena* arena = this->arena();
        if (arena != nullptr && arena->owns(p)) return;  // goes with the arena
        std::allocator<T>{}.deallocate(p, n);
    }

    RecordArena* arena() const noexcept { return reinterpret_cast<RecordArena*>(bits_ & ~HELD); }

    template <class U>
    bool operator==(const ArenaAllocator<U>& other) const noexcept {
        return arena() == other.arena();
    }

  private:
    static constexpr std::uintptr_t HELD = 1;  // arenas are aligned wider
    static_assert(alignof(RecordArena) > HELD);

    void hold() noexcept {
        RecordArena* arena = this->arena();
        if (arena == nullptr || arena->owns(this)) return;
        arena->retain();
        bits_ |= HELD;
    }
    void let_go() noexcept {
        if ((bits_ & HELD) != 0) arena()->release();
    }

    // The arena, and in the low bit whether this allocator holds it.
    std::uintptr_t bits_;
};

// A list whose storage comes from the arena open when it was made.
template <class T>
using ArenaVector = std::vector<T, ArenaAllocator<T>>;

}  // namespace platform
