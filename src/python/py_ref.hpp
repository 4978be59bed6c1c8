/*
 * Owns one strong reference and drops it with Py_XDECREF on destruction or move-assignment. Use
 * the explicit constructor for a new reference and borrowed() for a borrowed one, which adds the
 * reference it will later drop. Copying is deleted so no reference is dropped twice; release()
 * hands ownership back as a raw pointer.
 */
#pragma once
// One owned reference to a Python object, released when it goes out of scope.

#include <utility>

#include "python/python_api.hpp"

namespace tdx_python {

class PyRef {
  public:
    PyRef() = default;
    explicit PyRef(PyObject* owned) noexcept : object_(owned) {}
    static PyRef borrowed(PyObject* object) noexcept {
        Py_XINCREF(object);
        return PyRef(object);
    }
    PyRef(const PyRef&) = delete;
    PyRef& operator=(const PyRef&) = delete;
    PyRef(PyRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    PyRef& operator=(PyRef&& other) noexcept {
        // A self-move would otherwise drop the reference and then keep the dangling pointer.
        if (this != &other) {
            Py_XDECREF(object_);
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    ~PyRef() { Py_XDECREF(object_); }

    PyObject* get() const noexcept { return object_; }
    PyObject* release() noexcept { return std::exchange(object_, nullptr); }
    explicit operator bool() const noexcept { return object_ != nullptr; }

  private:
    PyObject* object_ = nullptr;
};

}  // namespace tdx_python
