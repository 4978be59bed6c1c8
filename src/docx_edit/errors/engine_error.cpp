#include "docx_edit/errors/engine_error.hpp"

#include <fmt/format.h>

namespace docx_edit {

namespace {

using E = EngineError;

struct EngineErrorText {
    std::string operator()(const E::Read& e) const { return e.error.message(); }
    std::string operator()(const E::Editing& e) const { return e.error.message(); }
    std::string operator()(const E::EditOp& e) const { return e.error.message(); }
    std::string operator()(const E::LayoutRefused& e) const {
        if (e.kind == E::LAYOUT_INVALID) return fmt::format("invalid: {}", e.message);
        return fmt::format("unsupported: {}", e.message);
    }
    std::string operator()(const E::DisplayListBuild& e) const { return e.message; }
    std::string operator()(const E::ParagraphNotFound& e) const {
        return fmt::format("paragraph {} was not found", e.para_id);
    }
    std::string operator()(const E::DuplicateParagraphId& e) const {
        return fmt::format("more than one paragraph has the ID {}", e.para_id);
    }
    std::string operator()(const E::NotPlainSingleRun& e) const {
        return fmt::format("paragraph {} is not a plain single-run paragraph", e.para_id);
    }
    std::string operator()(const E::InvalidFont& e) const { return e.message; }
    std::string operator()(const E::InvalidImage& e) const { return e.message; }
    std::string operator()(const E::StoreLimit& e) const { return e.message; }
    std::string operator()(const E::RenderSideCap& e) const {
        return fmt::format(
            "requested render is {}x{}px, exceeds the {}px per-side cap; lower the page "
            "dimensions",
            e.width, e.height, e.cap);
    }
    std::string operator()(const E::RenderPixelCap& e) const {
        return fmt::format(
            "requested render is {}x{}px, exceeds the {}-pixel allocation cap; lower the page "
            "dimensions",
            e.width, e.height, e.cap);
    }
    std::string operator()(const E::RenderFailed& e) const { return e.message; }
    std::string operator()(const E::ReadRefused& e) const { return e.refusal.message(); }
};

}  // namespace

std::string EngineError::message() const {
    return std::visit(EngineErrorText{}, value_);
}

}  // namespace docx_edit
