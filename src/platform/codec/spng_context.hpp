#pragma once
// One owner for libspng contexts, shared by the decoder and the encoder.

#include <spng.h>

#include <memory>

namespace platform::codec {

struct SpngDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngDeleter>;

}  // namespace platform::codec
