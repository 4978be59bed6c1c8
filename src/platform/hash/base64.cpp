/*
 * Encodes three bytes at a time into four alphabet symbols and decodes back through a 256-entry
 * table, rejecting with a located error any text the encoder would not produce. Decoding checks
 * the length, counts trailing padding to find where symbols end, turns each group into up to three
 * bytes, and checks the unused bits of the last group.
 */
#include "platform/hash/base64.hpp"

#include <array>

#include <fmt/format.h>

namespace platform::hash {
namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// No symbol decodes above 63, so 0xFF can mark bytes outside the alphabet.
constexpr std::uint8_t INVALID = 0xFF;

// Every byte starts invalid and each alphabet character gets its index; '=' stays invalid, so the
// decoder must stop before padding.
constexpr std::array<std::uint8_t, 256> make_decode_table() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) entry = INVALID;
    for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(ALPHABET[i])] = i;
    return table;
}

constexpr auto DECODE = make_decode_table();

}  // namespace

std::string message(const Base64Error& error) {
    switch (error.kind) {
        case Base64ErrorKind::InvalidLength:
            return fmt::format("Invalid input length: {}", error.offset);
        case Base64ErrorKind::InvalidSymbol:
            return fmt::format("Invalid symbol {}, offset {}.", error.symbol, error.offset);
        case Base64ErrorKind::InvalidLastSymbol:
            return fmt::format("Invalid last symbol {}, offset {}.", error.symbol, error.offset);
        case Base64ErrorKind::InvalidPadding:
            return "Invalid padding";
    }
    // Reached only for a kind outside the enumerators.
    return "Invalid padding";
}

std::string base64_encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes form a 24-bit number cut into four 6-bit indices: bytes 1, 2, 3 give
        // 0x010203 and the text AQID.
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out.push_back(ALPHABET[(n >> 18) & 63]);
        out.push_back(ALPHABET[(n >> 12) & 63]);
        out.push_back(ALPHABET[(n >> 6) & 63]);
        out.push_back(ALPHABET[n & 63]);
    }
    // Leftover bits are zero-filled, so a final 0xFF byte becomes /w== and the encoder's output
    // always passes the decoder's last-symbol check.
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t n = bytes[i] << 16;
        out.push_back(ALPHABET[(n >> 18) & 63]);
        out.push_back(ALPHABET[(n >> 12) & 63]);
        out.append("==");
    } else if (rest == 2) {
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out.push_back(ALPHABET[(n >> 18) & 63]);
        out.push_back(ALPHABET[(n >> 12) & 63]);
        out.push_back(ALPHABET[(n >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

std::string base64_encode(std::string_view bytes) {
    return base64_encode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::expected<std::vector<std::uint8_t>, Base64Error> base64_decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::unexpected(Base64Error{Base64ErrorKind::InvalidLength, text.size()});
    std::size_t padding = 0;
    // The size is a nonzero multiple of four here, so text.size() - 2 is in range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    // Symbols at or after body are padding and are never decoded; only the last group can reach
    // it.
    const std::size_t body = text.size() - padding;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t n = 0;
        std::size_t symbols = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            if (i + k >= body) break;
            const auto symbol = static_cast<unsigned char>(text[i + k]);
            const std::uint8_t v = DECODE[symbol];
            // For A===, padding is two and body is 2, so the '=' at offset 1 lands in the last
            // group and gives InvalidPadding rather than InvalidSymbol.
            if (v == INVALID) {
                // '=' inside the last group, before its padding, is padding gone wrong.
                const bool padding_slip = symbol == '=' && i + 4 == text.size();
                return std::unexpected(Base64Error{
                    padding_slip ? Base64ErrorKind::InvalidPadding : Base64ErrorKind::InvalidSymbol,
                    i + k, symbol});
            }
            n |= std::uint32_t{v} << (18 - 6 * k);
            ++symbols;
        }
        // A group yields one byte per symbol beyond the first: two symbols give one byte, four
        // give three.
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (symbols >= 3) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (symbols == 4) out.push_back(static_cast<std::uint8_t>(n));
        // A final group of two or three symbols carries bits past the last
        // byte; they must be zero or two texts would decode alike.
        if ((symbols == 2 && (n & 0xFFFF) != 0) || (symbols == 3 && (n & 0xFF) != 0)) {
            // For /x==, 'x' is 49, whose low four bits are not zero, so offset 1 and the byte of
            // 'x' are reported.
            const std::size_t last = i + symbols - 1;
            return std::unexpected(Base64Error{Base64ErrorKind::InvalidLastSymbol, last,
                                               static_cast<std::uint8_t>(text[last])});
        }
    }
    return out;
}

}  // namespace platform::hash
