#include "docx_parse/xml/para_id.hpp"

#include <utility>

#include "platform/core/ascii_case.hpp"

namespace docx_parse {

std::optional<std::uint32_t> parse_eight_hex_digits(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        const int digit = platform::ascii_hex_value(c);
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::optional<std::uint32_t> parse_hex_para_id(std::string_view text) {
    auto value = parse_eight_hex_digits(text);
    if (!value || *value >= 0x80000000u) return std::nullopt;
    return value;
}

bool ParaIdSet::insert(std::uint32_t id) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    const std::uint32_t stored = id + 1;
    const std::size_t mask = slots_.size() - 1;
    // Fibonacci hashing spreads IDs written in sequence over the table.
    std::size_t at = static_cast<std::size_t>((stored * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots_[at] != 0) {
        if (slots_[at] == stored) return false;
        at = (at + 1) & mask;
    }
    slots_[at] = stored;
    ++size_;
    return true;
}

void ParaIdSet::grow() {
    std::vector<std::uint32_t> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
    size_ = 0;
    for (std::uint32_t stored : old)
        if (stored != 0) insert(stored - 1);
}

}  // namespace docx_parse
