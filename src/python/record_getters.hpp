/*
 * Header-only glue that exposes a record's members as read-only Python properties. The to_python
 * overloads map each member type to a new Python object and turn nullopt into None. field,
 * computed and count are templates instantiated per record and member, so each getter is a plain
 * function that a getset or slot table can point to. FIELD and COMPUTED build those table rows,
 * naming the property after the member. repr does the same for a per-class text function.
 */
#pragma once
// Getters and reprs of the classes whose instances own one record: every
// property copies a member of the record into new Python objects.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "python/call_rules/quoted_text.hpp"
#include "python/conversions.hpp"
#include "python/entry_points.hpp"
#include "python/py_ref.hpp"
#include "python/view_classes.hpp"

namespace tdx_python {

inline CallResult<PyObject*> none() {
    // A getter must return an owned reference, so None gets one too.
    Py_INCREF(Py_None);
    return Py_None;
}

inline CallResult<PyObject*> to_python(const std::string& value) {
    return text_to_python(value);
}
inline CallResult<PyObject*> to_python(const std::optional<std::string>& value) {
    return optional_text_to_python(value);
}
inline CallResult<PyObject*> to_python(const std::optional<bool>& value) {
    return value ? flag_to_python(*value) : none();
}
inline CallResult<PyObject*> to_python(std::uint64_t value) {
    return unsigned_to_python(value);
}
inline CallResult<PyObject*> to_python(const std::optional<std::uint64_t>& value) {
    return value ? unsigned_to_python(*value) : none();
}
inline CallResult<PyObject*> to_python(const std::optional<double>& value) {
    if (!value) return none();
    PyObject* result = PyFloat_FromDouble(*value);
    if (result == nullptr) return python_error();
    return result;
}
inline CallResult<PyObject*> to_python(const std::vector<std::string>& values) {
    // PyList_New leaves every slot empty; if a conversion fails partway, PyRef drops the partly
    // filled list.
    PyRef list(PyList_New(static_cast<Py_ssize_t>(values.size())));
    if (!list) return python_error();
    for (std::size_t i = 0; i < values.size(); ++i) {
        PyObject* item = TDX_TRY(text_to_python(values[i]));
        // PyList_SetItem takes over item's reference, so nothing is released here; i is always in
        // range.
        PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item);
    }
    return list.release();
}
inline CallResult<PyObject*> to_python(const std::optional<std::vector<double>>& values) {
    if (!values) return none();
    PyRef list(PyList_New(static_cast<Py_ssize_t>(values->size())));
    if (!list) return python_error();
    for (std::size_t i = 0; i < values->size(); ++i) {
        // Each double goes through the optional overload so floats are made in one place.
        PyObject* item = TDX_TRY(to_python(std::optional<double>((*values)[i])));
        PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item);
    }
    return list.release();
}
template <class View>
CallResult<PyObject*> to_python(const std::vector<View>& views) {
    return views_to_python(views);
}
inline CallResult<PyObject*> to_python(const std::vector<SharedTableView>& views) {
    return views_to_python(views);
}

template <class Record, auto Member>
PyObject* field(PyObject* self, void*) {
    return call_boundary<PyObject*>(
        nullptr, [&] { return to_python(instance_record<Record>(self).*Member); });
}

template <class Record, auto Member>
Py_ssize_t count(PyObject* self) {
    return static_cast<Py_ssize_t>((instance_record<Record>(self).*Member).size());
}

// The same for a value the record works out when asked.
template <class Record, auto Getter>
PyObject* computed(PyObject* self, void*) {
    return call_boundary<PyObject*>(
        nullptr, [&] { return to_python((instance_record<Record>(self).*Getter)()); });
}

#define FIELD(Record, name) \
    { #name, &field < Record, &Record::name>, nullptr, nullptr, nullptr }
#define COMPUTED(Record, name) \
    { #name, &computed < Record, &Record::name>, nullptr, nullptr, nullptr }

template <class Record>
using ReprText = std::string (*)(const Record&);

template <class Record, ReprText<Record> Text>
PyObject* repr(PyObject* self) {
    return call_boundary<PyObject*>(nullptr, [&]() -> CallResult<PyObject*> {
        return text_to_python(Text(instance_record<Record>(self)));
    });
}

inline std::string quoted_or_none(const std::optional<std::string>& text) {
    // Uses the same quoting as the error messages; nullopt prints the bare word None, as Python
    // shows it.
    return text ? python_call_rules::quoted_text(*text) : "None";
}

}  // namespace tdx_python
