#pragma once
// A Python exception waiting to be raised: its class and its text, as plain
// data. Nothing here touches the interpreter, so an error can be formed with
// the interpreter lock released and dropped without ever reaching Python.

#include <cstdint>
#include <optional>
#include <string>

#include "docx_edit/errors/engine_error.hpp"
#include "docx_edit/errors/read_refusal.hpp"

namespace docx_edit {

enum class ExceptionClass : std::uint8_t {
    DocxError,
    ParseError,
    EditError,
    UnsupportedEditError,
    LayoutError,
    RenderError,
    ExportError,
    ValueError,
    KeyError,
    TypeError,
    IndexError,
};

struct MessageException {
    ExceptionClass exception_class = ExceptionClass::DocxError;
    std::string text;
    // An export or content-control refusal travels with the exception and
    // becomes its `failure` dict when it is raised.
    std::optional<ReadRefusal> failure;

    static MessageException docx_error(std::string text);
    static MessageException parse_error(std::string text);
    static MessageException edit_error(std::string text);
    static MessageException unsupported_edit_error(std::string text);
    static MessageException layout_error(std::string text);
    static MessageException render_error(std::string text);
    static MessageException export_error(std::string text);
    static MessageException value_error(std::string text);
    static MessageException key_error(std::string text);
    static MessageException type_error(std::string text);
    static MessageException index_error(std::string text);
};

// The exception an engine error becomes, chosen by its variant alone.
ExceptionClass exception_class_of(const EngineError& error);

// The error's class and display text; a refusal also keeps its record.
MessageException map_engine_error(EngineError error);

}  // namespace docx_edit
