#pragma once
// Holds a Document's borrow for the length of one call.

#include <utility>

#include "python/call_boundary.hpp"
#include "python/class_types.hpp"

namespace tdx_python {

class BorrowGuard {
  public:
    // RuntimeError "Already mutably borrowed" while a writer holds it.
    static CallResult<BorrowGuard> shared(PyObject* document);
    // RuntimeError "Already borrowed" while anyone holds it.
    static CallResult<BorrowGuard> exclusive(PyObject* document);

    BorrowGuard(BorrowGuard&& other) noexcept
        : word_(std::exchange(other.word_, nullptr)), exclusive_(other.exclusive_) {}
    BorrowGuard& operator=(BorrowGuard&&) = delete;
    BorrowGuard(const BorrowGuard&) = delete;
    BorrowGuard& operator=(const BorrowGuard&) = delete;
    ~BorrowGuard();

  private:
    BorrowGuard(python_call_rules::BorrowWord* word, bool exclusive)
        : word_(word), exclusive_(exclusive) {}

    python_call_rules::BorrowWord* word_;
    bool exclusive_;
};

}  // namespace tdx_python
