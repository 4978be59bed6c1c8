#pragma once
// The byte limit of an export, a content-control read and a Markdown render
// when the caller gives none: 8 MiB. The Python signatures spell it inside
// string literals, so it is a macro as well as the constant.

#include <cstdint>

#define TDX_DEFAULT_MAX_BYTES 8388608
#define TDX_DEFAULT_MAX_BYTES_TEXT TDX_DEFAULT_MAX_BYTES_EXPAND_(TDX_DEFAULT_MAX_BYTES)
#define TDX_DEFAULT_MAX_BYTES_EXPAND_(value) TDX_DEFAULT_MAX_BYTES_QUOTE_(value)
#define TDX_DEFAULT_MAX_BYTES_QUOTE_(value) #value

namespace platform {

inline constexpr std::uint64_t DEFAULT_MAX_BYTES = TDX_DEFAULT_MAX_BYTES;

}  // namespace platform
