#pragma once
// The one error of every engine entry point the Python layer calls. Each
// variant decides which Python exception the caller sees; the display text
// is its message.

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/core/variant_alternative.hpp"

#include "docx_edit/errors/edit_op_error.hpp"
#include "docx_edit/errors/editing_doc_error.hpp"
#include "docx_edit/errors/read_refusal.hpp"
#include "docx_parse/xml/read_error.hpp"

namespace docx_edit {

class EngineError {
  public:
    struct Read {
        docx_parse::DocxReadError error;
    };
    struct Editing {
        EditingDocError error;
    };
    struct EditOp {
        EditOpError error;
    };
    // kind 1 is invalid input; every other kind reads as unsupported.
    struct LayoutRefused {
        std::uint32_t kind = 0;
        std::string message;
    };
    struct DisplayListBuild {
        std::string message;
    };
    struct ParagraphNotFound {
        std::string para_id;
    };
    struct DuplicateParagraphId {
        std::string para_id;
    };
    struct NotPlainSingleRun {
        std::string para_id;
    };
    struct InvalidFont {
        std::string message;
    };
    struct InvalidImage {
        std::string message;
    };
    struct StoreLimit {
        std::string message;
    };
    struct RenderSideCap {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t cap = 0;
    };
    struct RenderPixelCap {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint64_t cap = 0;
    };
    struct RenderFailed {
        std::string message;
    };
    struct ReadRefused {
        ReadRefusal refusal;
    };

    static constexpr std::uint32_t LAYOUT_INVALID = 1;
    static constexpr std::uint32_t LAYOUT_UNSUPPORTED = 0;

    // The variant index is the error's number; the order is fixed.
    using Variant =
        std::variant<Read, Editing, EditOp, LayoutRefused, DisplayListBuild, ParagraphNotFound,
                     DuplicateParagraphId, NotPlainSingleRun, InvalidFont, InvalidImage, StoreLimit,
                     RenderSideCap, RenderPixelCap, RenderFailed, ReadRefused>;

    template <platform::VariantAlternative<Variant> V>
    EngineError(V&& value) : value_(std::forward<V>(value)) {}  // NOLINT: implicit by design

    // The lower layers' errors wrap implicitly, so TDX_TRY carries them up.
    EngineError(docx_parse::DocxReadError error) : value_(Read{std::move(error)}) {}  // NOLINT
    EngineError(EditingDocError error) : value_(Editing{std::move(error)}) {}         // NOLINT
    EngineError(EditOpError error) : value_(EditOp{std::move(error)}) {}              // NOLINT
    EngineError(ReadRefusal refusal) : value_(ReadRefused{std::move(refusal)}) {}     // NOLINT

    std::size_t kind() const { return value_.index(); }
    const Variant& value() const { return value_; }
    Variant take() && { return std::move(value_); }

    template <class V>
    const V* get_if() const {
        return std::get_if<V>(&value_);
    }

    // A wrapping variant shows exactly the wrapped error's text.
    std::string message() const;

  private:
    Variant value_;
};

}  // namespace docx_edit
