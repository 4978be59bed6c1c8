#pragma once
// Type objects and exception types are made once per process, on first use,
// and live until the process ends.

#include <atomic>
#include <mutex>

#include "python/python_api.hpp"

namespace tdx_python {

struct OnceSlot {
    std::atomic<PyObject*> object{nullptr};
    std::mutex creating;
};

// The object in `slot`, made by `create` (a new reference, or nullptr with
// the interpreter's error set) when the slot is still empty. A thread that
// finds another one creating gives up the interpreter lock while it waits,
// since the creator may need that lock to finish.
PyObject* create_once(OnceSlot& slot, PyObject* (*create)());

}  // namespace tdx_python
