#pragma once
// Storage for the records of one read: a monotonic arena the reader fills
// and every record made from it keeps alive. A model of thousands of
// paragraphs is otherwise thousands of small heap blocks, each allocated
// on the way in and freed one by one on the way out; from the arena they
// come by bumping a pointer and go all at once with the last holder.
//
// The arena serves allocations only while its reading thread holds it
// open (an `ArenaScope`); once sealed it serves none, so records changed
// later, on any thread, take heap memory as usual. Each container or
// shared record made from it holds a counted reference, so a record moved
// or shared out of the model that made it keeps its memory valid; copies
// never take the arena (a copy owns its memory).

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

class RecordArena {
  public:
    // A fresh arena with one reference, the caller's.
    static RecordArena* create() { return new RecordArena(); }

    void retain() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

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
        auto it = std::upper_bound(
            blocks_.begin(), blocks_.end(), b,
            [](const std::byte* x, const Block& block) { return x < block.begin; });
        if (it == blocks_.begin()) return false;
        --it;
        return b < it->end;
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
    static constexpr std::size_t FIRST_BLOCK = 16 * 1024;
    static constexpr std::size_t LARGEST_BLOCK = 64 * 1024;

    RecordArena() = default;
    ~RecordArena() {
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
        end_ = begin + size;
    }

    std::atomic<std::size_t> refs_{1};
    std::atomic<bool> sealed_{false};
    std::vector<Block> blocks_;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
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
// heap when none was (or the arena has been sealed since).
template <class T>
class ArenaAllocator {
  public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using propagate_on_container_copy_assignment = std::false_type;
    using is_always_equal = std::false_type;

    ArenaAllocator() noexcept : arena_(arena_detail::current_arena) { hold(); }
    explicit ArenaAllocator(RecordArena* arena) noexcept : arena_(arena) { hold(); }
    ArenaAllocator(const ArenaAllocator& other) noexcept : arena_(other.arena_) { hold(); }
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) noexcept  // NOLINT(google-explicit-constructor)
        : arena_(other.arena()) {
        hold();
    }
    ArenaAllocator& operator=(const ArenaAllocator& other) noexcept {
        if (arena_ != other.arena_) {
            let_go();
            arena_ = other.arena_;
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
        if (arena_ != nullptr && arena_->open())
            return static_cast<T*>(arena_->allocate(n * sizeof(T), alignof(T)));
        return std::allocator<T>{}.allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (arena_ != nullptr && arena_->owns(p)) return;  // goes with the arena
        std::allocator<T>{}.deallocate(p, n);
    }

    RecordArena* arena() const noexcept { return arena_; }

    template <class U>
    bool operator==(const ArenaAllocator<U>& other) const noexcept {
        return arena_ == other.arena();
    }

  private:
    void hold() noexcept {
        if (arena_ != nullptr) arena_->retain();
    }
    void let_go() noexcept {
        if (arena_ != nullptr) arena_->release();
    }

    RecordArena* arena_;
};

// A list whose storage comes from the arena open when it was made.
template <class T>
using ArenaVector = std::vector<T, ArenaAllocator<T>>;

// A shared record made in the arena open on this thread, if any.
template <class T, class... Args>
std::shared_ptr<T> make_shared_in_arena(Args&&... args) {
    if (arena_detail::current_arena == nullptr)
        return std::make_shared<T>(std::forward<Args>(args)...);
    return std::allocate_shared<T>(ArenaAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace platform
