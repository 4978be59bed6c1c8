/*
 * Builds MessageException values, the plain-data form of a Python exception. Each named
 * constructor fixes one exception class and leaves the failure record empty. map_engine_error
 * chooses the class from the engine error's variant index through a fixed table, takes the display
 * text, and for a ReadRefused also moves the refusal record into the exception.
 */
#include "docx_edit/errors/message_exception.hpp"

#include <array>
#include <utility>

namespace docx_edit {

namespace {

// Indexed by the engine error's variant number.
constexpr std::array<ExceptionClass, std::variant_size_v<EngineError::Variant>> CLASS_BY_VARIANT{
    ExceptionClass::ParseError,            // Read
    ExceptionClass::EditError,             // Editing
    ExceptionClass::EditError,             // EditOp
    ExceptionClass::LayoutError,           // LayoutRefused
    ExceptionClass::LayoutError,           // DisplayListBuild
    ExceptionClass::KeyError,              // ParagraphNotFound
    ExceptionClass::KeyError,              // DuplicateParagraphId
    ExceptionClass::UnsupportedEditError,  // NotPlainSingleRun
    ExceptionClass::ValueError,            // InvalidFont
    ExceptionClass::ValueError,            // InvalidImage
    ExceptionClass::RenderError,           // StoreLimit
    ExceptionClass::RenderError,           // RenderSideCap
    ExceptionClass::RenderError,           // RenderPixelCap
    ExceptionClass::RenderError,           // RenderFailed
    ExceptionClass::ExportError,           // ReadRefused
};

// Every exception starts without a failure record; only map_engine_error fills one in.
MessageException make(ExceptionClass exception_class, std::string text) {
    return MessageException{exception_class, std::move(text), std::nullopt};
}

}  // namespace

MessageException MessageException::docx_error(std::string text) {
    return make(ExceptionClass::DocxError, std::move(text));
}
MessageException MessageException::parse_error(std::string text) {
    return make(ExceptionClass::ParseError, std::move(text));
}
MessageException MessageException::edit_error(std::string text) {
    return make(ExceptionClass::EditError, std::move(text));
}
MessageException MessageException::unsupported_edit_error(std::string text) {
    return make(ExceptionClass::UnsupportedEditError, std::move(text));
}
MessageException MessageException::layout_error(std::string text) {
    return make(ExceptionClass::LayoutError, std::move(text));
}
MessageException MessageException::render_error(std::string text) {
    return make(ExceptionClass::RenderError, std::move(text));
}
MessageException MessageException::export_error(std::string text) {
    return make(ExceptionClass::ExportError, std::move(text));
}
MessageException MessageException::value_error(std::string text) {
    return make(ExceptionClass::ValueError, std::move(text));
}
MessageException MessageException::key_error(std::string text) {
    return make(ExceptionClass::KeyError, std::move(text));
}
MessageException MessageException::type_error(std::string text) {
    return make(ExceptionClass::TypeError, std::move(text));
}
MessageException MessageException::index_error(std::string text) {
    return make(ExceptionClass::IndexError, std::move(text));
}

// kind() is the variant index, 0 through 14, and the table has one entry per alternative in the
// same order. Its size comes from the variant, so an alternative added without an entry would be
// value-initialised to DocxError.
ExceptionClass exception_class_of(const EngineError& error) {
    return CLASS_BY_VARIANT[error.kind()];
}

MessageException map_engine_error(EngineError error) {
    // The text is taken before the error is moved from, because take() moves the variant out and
    // leaves nothing to format afterwards.
    MessageException exception = make(exception_class_of(error), error.message());
    // get_if checks the alternative without consuming the error. Only then is the variant taken,
    // so the std::get that follows cannot throw.
    if (error.get_if<EngineError::ReadRefused>() != nullptr) {
        exception.failure =
            std::move(std::get<EngineError::ReadRefused>(std::move(error).take()).refusal);
    }
    return exception;
}

}  // namespace docx_edit
