#pragma once
// Conversions of argument values and of results. An argument conversion
// that fails leaves the interpreter's exception set; `convert_argument`
// then adds the note that names the argument.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "python/argument_binder.hpp"
#include "python/call_boundary.hpp"
#include "python/py_ref.hpp"

namespace tdx_python {

// "'{}' object is not an instance of '{}'", or "'None' is not an instance of
// '{}'" for None.
std::unexpected<CallError> wrong_type(PyObject* value, std::string_view expected);

// The name of the value's type, as its __name__ says.
std::string type_name(PyObject* value);

CallResult<std::string> to_text(PyObject* value);
// Borrowed without a copy; valid while the bytes object lives.
CallResult<std::span<const std::byte>> to_bytes(PyObject* value);
// Borrowed.
CallResult<PyObject*> to_dict(PyObject* value);
CallResult<std::uint64_t> to_u64(PyObject* value);
CallResult<std::uint32_t> to_u32(PyObject* value);
CallResult<bool> to_flag(PyObject* value);
CallResult<std::vector<std::string>> to_text_list(PyObject* value);
// The file-system path as bytes in the interpreter's file-system encoding.
CallResult<std::string> to_path(PyObject* value);

// Adds the note "while processing '{name}'" to the current exception where
// the interpreter supports notes.
void add_argument_note(const char* name);

// Converts a value that stands for the argument `name` (a setter's value).
template <class Convert>
auto convert_named(PyObject* value, const char* name, Convert convert) -> decltype(convert(value)) {
    auto converted = convert(value);
    if (!converted) add_argument_note(name);
    return converted;
}

// Converts the bound argument at `index`, or yields `fallback` when it was
// omitted.
template <class Convert, class T>
auto convert_argument(const BoundArguments& bound, std::size_t index, Convert convert, T fallback)
    -> decltype(convert(bound[index])) {
    if (!bound.given(index)) return fallback;
    auto converted = convert(bound[index]);
    if (!converted) add_argument_note(bound.name(index));
    return converted;
}

template <class Convert>
auto convert_argument(const BoundArguments& bound, std::size_t index, Convert convert)
    -> decltype(convert(bound[index])) {
    auto converted = convert(bound[index]);
    if (!converted) add_argument_note(bound.name(index));
    return converted;
}

// As `convert_argument`, where None, like omission, means absent.
template <class Convert>
auto convert_optional_argument(const BoundArguments& bound, std::size_t index, Convert convert)
    -> CallResult<std::optional<typename decltype(convert(bound[index]))::value_type>> {
    if (!bound.given(index) || bound[index] == Py_None) return std::nullopt;
    auto converted = convert(bound[index]);
    if (!converted) {
        add_argument_note(bound.name(index));
        return std::unexpected(std::move(converted).error());
    }
    return std::move(*converted);
}

// Results.
CallResult<PyObject*> text_to_python(std::string_view text);
CallResult<PyObject*> optional_text_to_python(const std::optional<std::string>& text);
CallResult<PyObject*> bytes_to_python(std::span<const std::byte> bytes);
CallResult<PyObject*> unsigned_to_python(std::uint64_t value);
CallResult<PyObject*> flag_to_python(bool value);
CallResult<PyObject*> text_list_to_python(const std::vector<std::string>& texts);

}  // namespace tdx_python
