/*
 * Starts from the default parse limits and, for each dict entry, overwrites the field whose
 * PARSE_LIMIT_FIELDS dict_key matches the key. Entries are read in dict order and the first bad
 * one ends the call: a non-string key gives a type error, an unknown name a value error, and a
 * value that to_u64 rejects keeps that conversion's error.
 */
#include "python/read_limits.hpp"

#include <fmt/format.h>

#include "python/call_rules/quoted_text.hpp"
#include "python/conversions.hpp"

namespace tdx_python {

CallResult<docx_parse::ParseLimits> read_limits(PyObject* limits) {
    docx_parse::ParseLimits result = docx_parse::ParseLimits::defaults();
    if (limits == nullptr) return result;

    const Py_ssize_t initial_size = PyDict_Size(limits);
    Py_ssize_t visited = 0;
    Py_ssize_t position = 0;
    PyObject* borrowed_key = nullptr;
    PyObject* borrowed_value = nullptr;
    while (PyDict_Next(limits, &position, &borrowed_key, &borrowed_value)) {
        // A value's __index__ may run code that changes the dict; holding
        // our own references keeps the pair alive whatever it does.
        PyRef key = PyRef::borrowed(borrowed_key);
        PyRef value = PyRef::borrowed(borrowed_value);
        // More entries than at the start means keys were swapped in while the size stayed the
        // same.
        if (visited++ >= initial_size) {
            return std::unexpected(InternalFailure{"dictionary keys changed during iteration"});
        }
        auto name = to_text(key.get());
        if (!name) {
            // The conversion's own exception is replaced by one fixed message.
            PyErr_Clear();
            return raise_text(PyExc_TypeError, "parse limit names must be strings");
        }
        std::uint64_t number = TDX_TRY(to_u64(value.get()));
        // Checked after converting the value, because that conversion can run Python code that
        // resizes the dict.
        if (PyDict_Size(limits) != initial_size) {
            return std::unexpected(InternalFailure{"dictionary changed size during iteration"});
        }
        bool known = false;
        for (const auto& field : docx_parse::PARSE_LIMIT_FIELDS) {
            if (field.dict_key == *name) {
                // A pointer to member, so the table alone decides which ParseLimits field each
                // name writes.
                result.*field.field = number;
                known = true;
                break;
            }
        }
        if (!known) {
            return std::unexpected(docx_edit::MessageException::value_error(
                fmt::format("unknown parse limit {}", python_call_rules::quoted_text(*name))));
        }
    }
    return result;
}

}  // namespace tdx_python
