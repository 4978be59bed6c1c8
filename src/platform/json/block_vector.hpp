/*
 * A null pointer is the empty vector with no allocation; otherwise the block starts with a size
 * and capacity header followed by the elements in place. Growth moves every element into a fresh
 * block, invalidating any pointer into the vector, and insert and erase shift elements to keep
 * them contiguous.
 */
#pragma once
// A growable sequence kept in one heap block, its counts beside its
// elements, behind a single pointer. The value tree holds its arrays and
// objects this way: a container costs one allocation and a walk one cache
// miss to reach its elements, and the handle fits inside a value.

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <utility>

namespace platform::json {

template <class T>
class BlockVector {
  public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    BlockVector() = default;
    BlockVector(std::initializer_list<T> items) {
        reserve(items.size());
        for (const T& item : items) push_back(item);
    }
    template <class It>
    BlockVector(It first, It last) {
        // std::distance walks the range once before the copy walks it again, so the iterators must
        // allow a second pass.
        reserve(static_cast<std::size_t>(std::distance(first, last)));
        for (; first != last; ++first) emplace_back(*first);
    }
    BlockVector(const BlockVector& other) : BlockVector(other.begin(), other.end()) {}
    BlockVector(BlockVector&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    BlockVector& operator=(const BlockVector& other) {
        if (this != &other) {
            // The copy is built before the swap, so a throwing element copy leaves this vector as
            // it was.
            BlockVector copy(other);
            swap(copy);
        }
        return *this;
    }
    BlockVector& operator=(BlockVector&& other) noexcept {
        if (this != &other) {
            // The old block moves into a local that frees it at scope end, after other's block has
            // been taken.
            BlockVector old(std::move(*this));
            block_ = std::exchange(other.block_, nullptr);
        }
        return *this;
    }
    ~BlockVector() {
        clear();
        ::operator delete(block_);
    }

    void swap(BlockVector& other) noexcept { std::swap(block_, other.block_); }

    std::size_t size() const { return block_ ? block_->size : 0; }
    std::size_t capacity() const { return block_ ? block_->capacity : 0; }
    bool empty() const { return size() == 0; }
    T* data() { return block_ ? items() : nullptr; }
    const T* data() const { return block_ ? items() : nullptr; }
    T* begin() { return data(); }
    T* end() { return data() + size(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    // Unchecked: the index must be below size(), and back needs a non-empty vector.
    T& operator[](std::size_t i) { return items()[i]; }
    const T& operator[](std::size_t i) const { return items()[i]; }
    T& back() { return items()[size() - 1]; }
    const T& back() const { return items()[size() - 1]; }

    void reserve(std::size_t n) {
        if (n > capacity()) regrow(n);
    }
    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    template <class... A>
    T& emplace_back(A&&... args) {
        // Capacity goes from 0 to 4, then doubles: 4, 8, 16.
        if (size() == capacity()) regrow(capacity() < 4 ? 4 : capacity() * 2);
        T* slot = new (items() + block_->size) T(std::forward<A>(args)...);
        ++block_->size;
        return *slot;
    }
    // Inserts before `pos` by rotating the new last element into place.
    T* insert(T* pos, T&& value) {
        // The index is taken before emplace_back because growth may move the block and leave pos
        // dangling.
        const std::size_t index = static_cast<std::size_t>(pos - data());
        emplace_back(std::move(value));
        T* first = items();
        // Inserting x at 1 into [a, b, c] appends to get [a, b, c, x], then swaps back to [a, x,
        // b, c].
        for (std::size_t i = size() - 1; i > index; --i) std::swap(first[i], first[i - 1]);
        return first + index;
    }
    T* erase(T* pos) {
        T* last = end() - 1;
        // Later elements move down one slot, the vacated last slot is destroyed, and the returned
        // pointer names the element that followed.
        for (T* p = pos; p < last; ++p) *p = std::move(*(p + 1));
        last->~T();
        --block_->size;
        return pos;
    }
    void pop_back() {
        back().~T();
        --block_->size;
    }
    void clear() {
        if (!block_) return;
        for (std::size_t i = 0; i < block_->size; ++i) items()[i].~T();
        block_->size = 0;
    }

    friend bool operator==(const BlockVector& a, const BlockVector& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }

  private:
    struct Header {
        std::size_t size;
        std::size_t capacity;
    };
    T* items() const { return reinterpret_cast<T*>(block_ + 1); }

    void regrow(std::size_t capacity) {
        // Elements start right after the header, which aligns them only when T needs no more
        // alignment than the header.
        static_assert(alignof(T) <= alignof(Header));
        void* memory = ::operator new(sizeof(Header) + capacity * sizeof(T));
        auto* fresh = new (memory) Header{0, capacity};
        T* target = reinterpret_cast<T*>(fresh + 1);
        // Each element is moved and its source destroyed; the fresh header's size, which starts at
        // 0, then takes the old count and the old block is freed.
        if (block_) {
            for (std::size_t i = 0; i < block_->size; ++i) {
                new (target + i) T(std::move(items()[i]));
                items()[i].~T();
            }
            fresh->size = block_->size;
            ::operator delete(block_);
        }
        block_ = fresh;
    }

    Header* block_ = nullptr;
};

}  // namespace platform::json
