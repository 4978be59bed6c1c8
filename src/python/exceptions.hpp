#pragma once
// The module's exception types and the raising of prepared exceptions.

#include <array>
#include <cstdint>
#include <string>

#include "docx_edit/errors/message_exception.hpp"
#include "python/python_api.hpp"

namespace tdx_python {

// The module's own exception types are the first classes of the engine's
// exception classes; the rest are Python's built-in ones.
inline constexpr std::array<docx_edit::ExceptionClass, 7> MODULE_EXCEPTIONS{
    docx_edit::ExceptionClass::DocxError,   docx_edit::ExceptionClass::ParseError,
    docx_edit::ExceptionClass::EditError,   docx_edit::ExceptionClass::UnsupportedEditError,
    docx_edit::ExceptionClass::LayoutError, docx_edit::ExceptionClass::RenderError,
    docx_edit::ExceptionClass::ExportError,
};

// The bare name under which the module exposes one of its exceptions.
const char* module_exception_name(docx_edit::ExceptionClass exception);

// One of the module's exception types: borrowed, alive for the process;
// nullptr with the error set when the interpreter refuses to make it.
PyObject* module_exception_type(docx_edit::ExceptionClass exception);

// Sets the panic exception with `text` as the current exception.
void raise_panic(const std::string& text);

// Makes the prepared exception the current one; a refusal also gets its
// `failure` dict.
void raise_message_exception(docx_edit::MessageException exception);

}  // namespace tdx_python
