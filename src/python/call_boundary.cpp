#include "python/call_boundary.hpp"

#include <cstdlib>

#include "python/exceptions.hpp"
#include "python/py_ref.hpp"

namespace tdx_python {

namespace {

// How many boundary calls this thread has entered while holding the
// interpreter lock. Releasing the lock parks the count at 0; a negative
// count marks a moment where entering is not allowed.
thread_local std::int64_t lock_holds = 0;

constexpr std::string_view GENERIC_FAILURE = "internal failure without a message";

}  // namespace

std::unexpected<CallError> raise_text(PyObject* type, std::string_view text) {
    PyRef message(
        PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace"));
    if (message) PyErr_SetObject(type, message.get());
    return python_error();
}

void CallError::raise() && {
    if (std::holds_alternative<PythonErrorSet>(value_)) {
        // A body that reports an error it did not set is itself broken.
        if (PyErr_Occurred() == nullptr) raise_panic("error reported without an exception");
        return;
    }
    if (auto* failure = std::get_if<InternalFailure>(&value_)) {
        raise_panic(failure->text.empty() ? std::string(GENERIC_FAILURE) : failure->text);
        return;
    }
    raise_message_exception(std::get<docx_edit::MessageException>(std::move(value_)));
}

namespace detail {

bool enter_call() noexcept {
    if (lock_holds < 0) {
        raise_panic("the interpreter may not be entered at this point");
        return false;
    }
    ++lock_holds;
    return true;
}

void leave_call() noexcept {
    --lock_holds;
}

void raise_failure(CallError&& error) noexcept {
    try {
        std::move(error).raise();
    } catch (...) {
        // The failure could not even be reported; there is no sound state to
        // return to.
        Py_FatalError("uncaught failure at the foreign-function boundary while raising an error");
    }
}

void raise_escaped(std::exception_ptr escaped) noexcept {
    try {
        std::rethrow_exception(escaped);
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& failure) {
        raise_failure(InternalFailure{failure.what()});
    } catch (...) {
        raise_failure(InternalFailure{});
    }
}

}  // namespace detail

GilRelease::GilRelease() noexcept : saved_holds_(lock_holds) {
    lock_holds = 0;
    state_ = PyEval_SaveThread();
}

GilRelease::~GilRelease() {
    PyEval_RestoreThread(state_);
    lock_holds = saved_holds_;
}

}  // namespace tdx_python
