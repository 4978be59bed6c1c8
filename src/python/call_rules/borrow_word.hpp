#pragma once
// The borrow word of a Document: 0 free, n > 0 shared by n calls, -1 held
// exclusively. Only compare-and-swap changes it, because a call may hold a
// borrow while the interpreter lock is released and other threads run.
// Nobody waits for a borrow: a conflict fails at once.

#include <atomic>
#include <cstdint>
#include <string_view>

namespace python_call_rules {

inline constexpr std::string_view ALREADY_BORROWED = "Already borrowed";
inline constexpr std::string_view ALREADY_MUTABLY_BORROWED = "Already mutably borrowed";

class BorrowWord {
  public:
    static constexpr std::int64_t EXCLUSIVE = -1;

    // False when a writer holds the word.
    bool try_share() noexcept;
    // False when anyone holds the word.
    bool try_exclusive() noexcept;
    void release_shared() noexcept;
    void release_exclusive() noexcept;

    std::int64_t load() const noexcept { return word_.load(std::memory_order_acquire); }

  private:
    std::atomic<std::int64_t> word_{0};
};

}  // namespace python_call_rules
