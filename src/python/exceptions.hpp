#pragma once
// The module's exception types and the raising of prepared exceptions.

#include <array>
#include <cstdint>
#include <string>

#include "docx_edit/errors/message_exception.hpp"
#include "python/python_api.hpp"

namespace tdx_python {

enum class ModuleException : std::uint8_t {
    DocxError,
    ParseError,
    EditError,
    UnsupportedEditError,
    LayoutError,
    RenderError,
    ExportError,
};

inline constexpr std::array<ModuleException, 7> MODULE_EXCEPTIONS{
    ModuleException::DocxError,   ModuleException::ParseError,
    ModuleException::EditError,   ModuleException::UnsupportedEditError,
    ModuleException::LayoutError, ModuleException::RenderError,
    ModuleException::ExportError,
};

// The bare name under which the module exposes the exception.
const char* module_exception_name(ModuleException exception);

// Borrowed, alive for the process; nullptr with the error set when the
// interpreter refuses to make it.
PyObject* module_exception_type(ModuleException exception);

// Sets the panic exception with `text` as the current exception.
void raise_panic(const std::string& text);

// Makes the prepared exception the current one; a refusal also gets its
// `failure` dict.
void raise_message_exception(docx_edit::MessageException exception);

}  // namespace tdx_python
