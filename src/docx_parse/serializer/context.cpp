/*
 * Builds the shared save state: the error constructor with its fixed message prefix, the xorshift
 * identifier source, and the context factory that checks the seed and clock texts before it seeds
 * the allocator.
 */
#include "docx_parse/serializer/context.hpp"

#include <fmt/format.h>

#include "platform/hash/determinism_seed.hpp"

namespace docx_parse::serializer {

DocxReadError save_error(std::string_view message) {
    // Every save failure is reported as a canonical-encoding error whose message carries this
    // prefix.
    return DocxReadError::canonical_encoding(fmt::format("S13 package save: {}", message));
}

std::uint32_t HexIdAllocator::next_value() {
    // Shifts of 13, 17 and 5 advance the state. The new state is kept, so each call continues from
    // the one before it.
    std::uint32_t x = state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    // The modulo keeps results below 0x7FFFFFFF.
    return x % 0x7FFFFFFFu;
}

std::string HexIdAllocator::next_hex_id() {
    // Zero-padded to eight digits, so a value of 255 becomes "000000FF".
    return fmt::format("{:08X}", next_value());
}

// The decimal text of the value the hexadecimal form would carry; both forms
// name the same number, so no round trip through text is needed.
std::string HexIdAllocator::next_drawing_id() {
    return fmt::format("{}", next_value());
}

CheckResult check_serializer_clock(std::string_view seed_text, std::string_view now) {
    auto checked = platform::hash::check_save_clock(seed_text, now);
    if (!checked)
        return std::unexpected(DocxReadError::canonical_encoding(checked.error().message));
    return {};
}

std::expected<SerializerContext, DocxReadError> new_serializer_context(std::string_view seed_text,
                                                                       std::string_view now) {
    // The clock is checked first, so a bad clock fails before the seed is folded. Both kinds of
    // failure come back as canonical-encoding errors carrying the platform's message.
    TDX_TRY_VOID(check_serializer_clock(seed_text, now));
    auto seed = platform::hash::fold_sha256_hex_seed(seed_text);
    if (!seed) return std::unexpected(DocxReadError::canonical_encoding(seed.error().message));
    SerializerContext context;
    context.now = std::string(now);
    context.ids = HexIdAllocator(*seed);
    return context;
}

}  // namespace docx_parse::serializer
