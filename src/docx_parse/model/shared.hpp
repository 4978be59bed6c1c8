#pragma once
// A reference-counted handle with copy on write. Block lists are copied far
// more often than blocks are changed (field joining, story views, the
// editing seed), so a copy of a list costs one reference per block and a
// block is duplicated only when a writer meets a handle someone else holds.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/record_arena.hpp"

namespace docx_parse {

namespace shared_detail {

// The start of a shared record: whatever a handle needs without knowing
// the record's type, which a block list names before it is complete.
struct Head {
    // The arena the record sits in (holding one reference to it), or 0 on
    // the heap; DROPS_WITH_ARENA in its low bit.
    std::uintptr_t arena;
    std::atomic<std::size_t> holders{1};
    void (*end)(Head*) noexcept;

    static constexpr std::uintptr_t DROPS_WITH_ARENA = 1;
    static_assert(alignof(platform::RecordArena) > DROPS_WITH_ARENA);

    platform::RecordArena* home() const noexcept {
        return reinterpret_cast<platform::RecordArena*>(arena & ~DROPS_WITH_ARENA);
    }
    bool drops_with_arena() const noexcept { return (arena & DROPS_WITH_ARENA) != 0; }

    void retain() noexcept { holders.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept {
        // The last holder of a record that needs no ending only lets the
        // arena go; nothing else can reach the record to count it up.
        const bool unvisited =
            drops_with_arena() && holders.load(std::memory_order_acquire) == 1;
        if (!unvisited && holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        platform::RecordArena* arena = home();
        if (!unvisited) end(this);
        if (arena != nullptr) arena->release();
    }
};

}  // namespace shared_detail

template <class T>
class Shared {
  public:
    // Holds nothing until a record is assigned: readers make one so, and
    // fill it at once; every other handle holds a record.
    Shared() = default;
    Shared(const Shared& other) noexcept : head_(other.head_) {
        if (head_ != nullptr) head_->retain();
    }
    Shared(Shared&& other) noexcept : head_(std::exchange(other.head_, nullptr)) {}
    Shared& operator=(const Shared& other) noexcept {
        Shared(other).swap(*this);
        return *this;
    }
    Shared& operator=(Shared&& other) noexcept {
        Shared(std::move(other)).swap(*this);
        return *this;
    }
    ~Shared() {
        if (head_ != nullptr) head_->release();
    }

    // In the arena of the read under way on this thread, if any.
    static Shared make(T value) {
        platform::RecordArena* arena = platform::arena_detail::current_arena;
        if (arena == nullptr || !arena->open()) return on_heap(std::move(value));
        void* at = arena->allocate(sizeof(Node), alignof(Node));
        Shared made;
        made.head_ = new (at) Node(arena, std::move(value));
        arena->retain();
        return made;
    }
    static Shared on_heap(T value) {
        Shared made;
        made.head_ = new Node(nullptr, std::move(value));
        return made;
    }

    const T& operator*() const { return node()->value; }
    const T* operator->() const { return head_ != nullptr ? &node()->value : nullptr; }
    const T& get() const { return node()->value; }

    // Write access; replaces a handle that others share by a private copy.
    T& make_mut() {
        if (head_->holders.load(std::memory_order_acquire) != 1)
            *this = on_heap(node()->value);
        else  // what the writer adds may need ending
            head_->arena &= ~shared_detail::Head::DROPS_WITH_ARENA;
        return node()->value;
    }

    // Lets the record go with its arena's memory, unvisited, when its last
    // holder drops it, if `drops_with_arena` finds it owns and holds nothing
    // that needs ending: a large model is dropped mostly without reading
    // its records again. By its one holder, once the record is complete; a
    // later write takes it back.
    void let_drop_with_arena() {
        platform::RecordArena* arena = head_ != nullptr ? head_->home() : nullptr;
        if (arena == nullptr || head_->holders.load(std::memory_order_relaxed) != 1) return;
        if (drops_with_arena(node()->value, *arena))
            head_->arena |= shared_detail::Head::DROPS_WITH_ARENA;
    }
    // Whether dropping this handle leaves the record unvisited.
    bool drops_unvisited() const noexcept {
        return head_ != nullptr && head_->drops_with_arena() &&
               head_->holders.load(std::memory_order_acquire) == 1;
    }
    // Where the record and its count begin (to ask for them ahead).
    const void* first_byte() const noexcept { return head_; }

    bool same_as(const Shared& other) const { return head_ == other.head_; }

    // Compared by value: two handles are equal when they hold equal records.
    bool operator==(const Shared& other) const {
        if (head_ == other.head_) return true;
        return head_ != nullptr && other.head_ != nullptr && node()->value == other.node()->value;
    }

  private:
    struct Node : shared_detail::Head {
        template <class V>
        Node(platform::RecordArena* home, V&& made)
            : Head{reinterpret_cast<std::uintptr_t>(home), 1, &end_node},
              value(std::forward<V>(made)) {}

        // Ends the record; the memory of one on the heap goes too.
        static void end_node(Head* head) noexcept {
            Node* node = static_cast<Node*>(head);
            if (head->home() == nullptr)
                delete node;
            else
                node->~Node();
        }

        T value;
    };

    Node* node() const noexcept { return static_cast<Node*>(head_); }
    void swap(Shared& other) noexcept { std::swap(head_, other.head_); }

    shared_detail::Head* head_ = nullptr;
};

// An optional list whose copies share one storage, read like a
// `std::optional<std::vector<T>>`. Field trees repeat the parts of the
// fields they hold at every nesting level; shared storage keeps that
// repetition from multiplying memory level by level.
template <class T>
class SharedOptionalList {
  public:
    SharedOptionalList() = default;
    SharedOptionalList(std::nullopt_t) {}     // NOLINT(google-explicit-constructor)
    SharedOptionalList(std::vector<T> items)  // NOLINT(google-explicit-constructor)
        : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}

    bool has_value() const { return items_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const std::vector<T>& operator*() const { return *items_; }
    const std::vector<T>* operator->() const { return items_.get(); }
    const std::vector<T>& value() const { return *items_; }

    void reset() { items_.reset(); }

    bool operator==(const SharedOptionalList& other) const {
        if (items_ == other.items_) return true;
        if (!items_ || !other.items_) return false;
        return *items_ == *other.items_;
    }

  private:
    std::shared_ptr<const std::vector<T>> items_;
};

}  // namespace docx_parse
