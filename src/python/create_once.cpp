/*
 * Returns the slot's object after an acquire load; otherwise it takes the mutex, giving up the
 * interpreter lock only while blocked, and checks again before calling create. A failed create
 * leaves the slot empty, so a later call tries again.
 */
#include "python/create_once.hpp"

namespace tdx_python {

PyObject* create_once(OnceSlot& slot, PyObject* (*create)()) {
    if (PyObject* ready = slot.object.load(std::memory_order_acquire)) return ready;
    std::unique_lock lock(slot.creating, std::try_to_lock);
    if (!lock.owns_lock()) {
        PyThreadState* state = PyEval_SaveThread();
        lock.lock();
        PyEval_RestoreThread(state);
    }
    if (PyObject* ready = slot.object.load(std::memory_order_acquire)) return ready;
    PyObject* created = create();
    if (created != nullptr) slot.object.store(created, std::memory_order_release);
    return created;
}

}  // namespace tdx_python
