#pragma once

#include <string>

namespace platform::crdt {

enum class CrdtErrorKind {
    OutOfRange,     // an offset or range beyond the text
    InvalidUpdate,  // update bytes that do not decode or cannot be placed
    InvalidStateVector,
    InvalidPosition,  // sticky position bytes that do not decode
};

struct CrdtError {
    CrdtErrorKind kind;
    std::string message;
};

}  // namespace platform::crdt
