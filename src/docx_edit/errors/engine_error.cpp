/*
 * Produces the display text of an EngineError. The alternatives that wrap a lower layer's error
 * (Read, Editing, EditOp, ReadRefused) return that error's own message unchanged. The
 * plain-message alternatives return their text, the paragraph alternatives name the ID, and the
 * two render caps defer to the platform's pixmap cap messages with the recorded sizes.
 */
#include "docx_edit/errors/engine_error.hpp"

#include <fmt/format.h>

#include "platform/core/pixmap_caps.hpp"

namespace docx_edit {

namespace {

using Engine = EngineError;

struct EngineErrorText {
    std::string operator()(const Engine::Read& e) const { return e.error.message(); }
    std::string operator()(const Engine::Editing& e) const { return e.error.message(); }
    std::string operator()(const Engine::EditOp& e) const { return e.error.message(); }
    // Only kind LAYOUT_INVALID (1) reads as invalid. Zero and any other number fall through to
    // unsupported, so kind 7 with message "x" gives "unsupported: x".
    std::string operator()(const Engine::LayoutRefused& e) const {
        if (e.kind == Engine::LAYOUT_INVALID) return fmt::format("invalid: {}", e.message);
        return fmt::format("unsupported: {}", e.message);
    }
    std::string operator()(const Engine::DisplayListBuild& e) const { return e.message; }
    std::string operator()(const Engine::ParagraphNotFound& e) const {
        return fmt::format("paragraph {} was not found", e.para_id);
    }
    std::string operator()(const Engine::DuplicateParagraphId& e) const {
        return fmt::format("more than one paragraph has the ID {}", e.para_id);
    }
    std::string operator()(const Engine::NotPlainSingleRun& e) const {
        return fmt::format("paragraph {} is not a plain single-run paragraph", e.para_id);
    }
    std::string operator()(const Engine::InvalidFont& e) const { return e.message; }
    std::string operator()(const Engine::InvalidImage& e) const { return e.message; }
    std::string operator()(const Engine::StoreLimit& e) const { return e.message; }
    // The side cap is a 32-bit limit and the pixel cap a 64-bit total; each goes to its own
    // platform formatter with the width and height that were refused.
    std::string operator()(const Engine::RenderSideCap& e) const {
        return platform::pixmap_side_cap_message(e.width, e.height, e.cap);
    }
    std::string operator()(const Engine::RenderPixelCap& e) const {
        return platform::pixmap_pixel_cap_message(e.width, e.height, e.cap);
    }
    std::string operator()(const Engine::RenderFailed& e) const { return e.message; }
    std::string operator()(const Engine::ReadRefused& e) const { return e.refusal.message(); }
};

}  // namespace

// Visiting covers every alternative, so no engine error is left without text.
std::string EngineError::message() const {
    return std::visit(EngineErrorText{}, value_);
}

}  // namespace docx_edit
