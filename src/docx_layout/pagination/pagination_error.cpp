/*
 * Maps a PaginationError to the engine's LayoutRefused: Invalid becomes LAYOUT_INVALID, any other
 * kind becomes LAYOUT_UNSUPPORTED, and the message is kept.
 */
#include "docx_layout/pagination/pagination_error.hpp"

namespace docx_layout {

docx_edit::EngineError to_engine_error(PaginationError error) {
    using Engine = docx_edit::EngineError;
    const std::uint32_t kind = error.kind == PaginationError::Kind::Invalid
                                   ? Engine::LAYOUT_INVALID
                                   : Engine::LAYOUT_UNSUPPORTED;
    return Engine::LayoutRefused{kind, std::move(error.message)};
}

}  // namespace docx_layout
