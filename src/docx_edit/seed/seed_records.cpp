#include "docx_edit/seed/seed_records.hpp"

#include "docx_edit/seed/seed_numbers.hpp"

namespace docx_edit::seed {

std::uint32_t SeedStory::utf16_length() {
    for (; counted_items_ < items.size(); ++counted_items_) {
        const std::uint32_t length = items[counted_items_].length;
        const std::uint32_t room = std::numeric_limits<std::uint32_t>::max() - counted_length_;
        counted_length_ =
            length > room ? std::numeric_limits<std::uint32_t>::max() : counted_length_ + length;
    }
    return counted_length_;
}

}  // namespace docx_edit::seed
