#pragma once
// The error of pagination: input or settings that cannot be laid out, or a
// block or run kind this system does not know. The layout call shows it
// behind "invalid: " or "unsupported: ".

#include <cstdint>
#include <string>

#include "docx_edit/errors/engine_error.hpp"

namespace docx_layout {

struct PaginationError {
    enum class Kind : std::uint8_t { Invalid, Unsupported };
    Kind kind = Kind::Invalid;
    std::string message;

    static PaginationError invalid(std::string message) {
        return {Kind::Invalid, std::move(message)};
    }
    static PaginationError unsupported(std::string message) {
        return {Kind::Unsupported, std::move(message)};
    }
    bool operator==(const PaginationError&) const = default;
};

docx_edit::EngineError to_engine_error(PaginationError error);

}  // namespace docx_layout
