#include "docx_parse/xml/entry_bytes.hpp"

#include <cstdlib>

#include "platform/zip/archive.hpp"

namespace docx_parse {

void EntryBytes::keep_deflated(std::span<const std::byte> stream) {
    auto kept = std::make_shared<Deflated>();
    kept->size = bytes_.size();
    // The bytes go before the stream is copied, so the two are never held
    // at once.
    std::string().swap(bytes_);
    kept->stream.assign(reinterpret_cast<const char*>(stream.data()), stream.size());
    deflated_ = std::move(kept);
}

bool EntryBytes::deflated() const { return deflated_ != nullptr; }

const std::string& EntryBytes::Deflated::inflated() const {
    std::call_once(once, [this] {
        auto inflated = platform::zip::inflate_stream(std::as_bytes(std::span(stream)), size);
        // The same stream inflated to these bytes, checked against the
        // entry's CRC, when the package was read; it cannot fail now, and
        // no answer would be better than other bytes under the entry's name.
        // Running out of memory throws instead, and leaves the flag unset,
        // so a later read tries again.
        if (!inflated) std::abort();
        bytes = std::move(*inflated);
    });
    return bytes;
}

}  // namespace docx_parse
