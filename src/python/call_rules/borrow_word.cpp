/*
 * Changes the borrow word with lock-free atomics. A share adds one in a compare-and-swap loop,
 * exclusive swaps 0 for -1 in one attempt, and each release undoes its own kind.
 */
#include "python/call_rules/borrow_word.hpp"

#include <limits>

namespace python_call_rules {

bool BorrowWord::try_share() noexcept {
    std::int64_t current = word_.load(std::memory_order_acquire);
    while (true) {
        // The top count is unreachable in practice; refusing it keeps the
        // increment defined.
        if (current == EXCLUSIVE || current == std::numeric_limits<std::int64_t>::max()) {
            return false;
        }
        // A weak exchange may fail spuriously or because another thread changed the word; either
        // failure reloads `current`, so the checks rerun against the fresh value.
        if (word_.compare_exchange_weak(current, current + 1, std::memory_order_acq_rel,
                                        std::memory_order_acquire)) {
            return true;
        }
    }
}

bool BorrowWord::try_exclusive() noexcept {
    // A strong exchange fails only when the word really is not 0, so no retry loop is needed.
    std::int64_t expected = 0;
    return word_.compare_exchange_strong(expected, EXCLUSIVE, std::memory_order_acq_rel,
                                         std::memory_order_acquire);
}

void BorrowWord::release_shared() noexcept {
    word_.fetch_sub(1, std::memory_order_acq_rel);
}

void BorrowWord::release_exclusive() noexcept {
    word_.store(0, std::memory_order_release);
}

}  // namespace python_call_rules
