#pragma once
// The closed sets of kinds a paragraph-level item's "type" word names: a
// tracked inline change, a move range's side and a comment range's edge.
// Their words live with their JSON codecs (model_json/paragraph_json).

#include <array>
#include <cstdint>
#include <string_view>

namespace docx_parse {

enum class TrackedInlineKind : std::uint8_t { Insertion, Deletion, MoveFrom, MoveTo };
// The element each kind of tracked change is written as.
constexpr std::string_view tracked_inline_element(TrackedInlineKind kind) {
    constexpr std::array<std::string_view, 4> ELEMENTS{"w:ins", "w:del", "w:moveFrom", "w:moveTo"};
    return ELEMENTS[static_cast<std::size_t>(kind)];
}
enum class MoveRangeKind : std::uint8_t { MoveFrom, MoveTo };
enum class CommentRangeKind : std::uint8_t { Start, End };

}  // namespace docx_parse
