/*
 * Takes a Document's borrow word for one call and gives it back when the guard is destroyed; a
 * conflict fails at once with a RuntimeError set, and nothing ever waits.
 */
#include "python/borrow_guard.hpp"

#include <string>

namespace tdx_python {

namespace {

python_call_rules::BorrowWord& word_of(PyObject* document) {
    // The cast assumes `document` is a Document instance, since only that layout has a borrow word
    // after its record.
    return reinterpret_cast<DocumentInstance*>(document)->borrow;
}

std::unexpected<CallError> borrow_conflict(std::string_view text) {
    return raise_text(PyExc_RuntimeError, text);
}

}  // namespace

CallResult<BorrowGuard> BorrowGuard::shared(PyObject* document) {
    auto& word = word_of(document);
    if (!word.try_share()) return borrow_conflict(python_call_rules::ALREADY_MUTABLY_BORROWED);
    return BorrowGuard(&word, false);
}

CallResult<BorrowGuard> BorrowGuard::exclusive(PyObject* document) {
    auto& word = word_of(document);
    if (!word.try_exclusive()) return borrow_conflict(python_call_rules::ALREADY_BORROWED);
    return BorrowGuard(&word, true);
}

BorrowGuard::~BorrowGuard() {
    // A moved-from guard holds nullptr and must release nothing.
    if (word_ == nullptr) return;
    if (exclusive_) {
        word_->release_exclusive();
    } else {
        word_->release_shared();
    }
}

}  // namespace tdx_python
