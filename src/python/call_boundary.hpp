#pragma once
// Every entry from Python runs through `call_boundary`: bodies return values
// or a CallError, never raise by themselves, and whatever escapes them (an
// allocation failure, a broken invariant) becomes an exception instead of
// taking the interpreter down.

#include <cstdint>
#include <exception>
#include <expected>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "docx_edit/errors/message_exception.hpp"
#include "platform/core/expected.hpp"
#include "python/python_api.hpp"

namespace tdx_python {

// The interpreter already holds the exception to raise.
struct PythonErrorSet {};

// A broken internal invariant; raised as the panic exception, which handlers
// for Exception do not catch.
struct InternalFailure {
    std::string text;
};

class CallError {
  public:
    CallError(PythonErrorSet value) : value_(value) {}                          // NOLINT
    CallError(docx_edit::MessageException value) : value_(std::move(value)) {}  // NOLINT
    CallError(InternalFailure value) : value_(std::move(value)) {}              // NOLINT
    CallError(docx_edit::EngineError error)                                     // NOLINT
        : value_(docx_edit::map_engine_error(std::move(error))) {}

    // Makes this the interpreter's current exception.
    void raise() &&;

    using Variant = std::variant<PythonErrorSet, docx_edit::MessageException, InternalFailure>;
    const Variant& value() const { return value_; }

  private:
    Variant value_;
};

template <class T>
using CallResult = std::expected<T, CallError>;

// For a body that has just let the interpreter set an exception.
inline std::unexpected<CallError> python_error() {
    return std::unexpected<CallError>(PythonErrorSet{});
}

// Sets `type` with `text` as the current exception and returns the failure.
std::unexpected<CallError> raise_text(PyObject* type, std::string_view text);

namespace detail {

bool enter_call() noexcept;
void leave_call() noexcept;
void raise_escaped(std::exception_ptr escaped) noexcept;
void raise_failure(CallError&& error) noexcept;

}  // namespace detail

template <class R, class Body>
R call_boundary(R failure_value, Body&& body) noexcept {
    if (!detail::enter_call()) return failure_value;
    R result = failure_value;
    try {
        auto outcome = std::forward<Body>(body)();
        if (outcome) {
            result = std::move(*outcome);
        } else {
            detail::raise_failure(std::move(outcome).error());
        }
    } catch (...) {
        detail::raise_escaped(std::current_exception());
    }
    detail::leave_call();
    return result;
}

// Releases the interpreter lock for the guard's scope. Nothing that touches
// Python objects may run inside it.
class GilRelease {
  public:
    GilRelease() noexcept;
    ~GilRelease();
    GilRelease(const GilRelease&) = delete;
    GilRelease& operator=(const GilRelease&) = delete;

  private:
    PyThreadState* state_;
    std::int64_t saved_holds_;
};

}  // namespace tdx_python
