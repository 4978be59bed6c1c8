#pragma once
// Binds a call's positional and keyword arguments to a parameter table.
// Every method declares its table once, next to its text signature; the
// binder owns the TypeError texts, so they read the same everywhere.

#include <array>
#include <cstddef>
#include <span>

#include "python/call_boundary.hpp"

namespace tdx_python {

struct Parameter {
    const char* name;
    bool keyword_only = false;
    bool required = true;
};

struct Signature {
    // As the user sees the callable: "Document.open()".
    const char* function;
    std::span<const Parameter> parameters;
};

inline constexpr std::size_t MAX_PARAMETERS = 8;

// Borrowed references, valid for the call: the caller's argument tuple and
// dict keep them alive. An omitted parameter is nullptr.
class BoundArguments {
  public:
    explicit BoundArguments(const Signature& signature) : signature_(&signature) {}

    PyObject* operator[](std::size_t index) const { return values_[index]; }
    bool given(std::size_t index) const { return values_[index] != nullptr; }
    const char* name(std::size_t index) const { return signature_->parameters[index].name; }

  private:
    friend CallResult<BoundArguments> bind_arguments(const Signature&, PyObject*, PyObject*);
    const Signature* signature_;
    std::array<PyObject*, MAX_PARAMETERS> values_{};
};

// `args` is the positional tuple, `kwargs` the keyword dict or nullptr.
CallResult<BoundArguments> bind_arguments(const Signature& signature, PyObject* args,
                                          PyObject* kwargs);

}  // namespace tdx_python
