#include "docx_edit/seed/seed_records.hpp"

#include "docx_edit/seed/seed_numbers.hpp"
#include "platform/core/saturating.hpp"

namespace docx_edit::seed {

std::uint32_t SeedStory::utf16_length() {
    for (; counted_items_ < items.size(); ++counted_items_)
        counted_length_ =
            platform::saturating_add<std::uint32_t>(counted_length_, items[counted_items_].length);
    return counted_length_;
}

}  // namespace docx_edit::seed
