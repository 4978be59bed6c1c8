#pragma once
// Failures of the editing document's own operations: stories, comments,
// paragraphs and the decoding of updates.

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/core/variant_alternative.hpp"

namespace docx_edit {

class EditingDocError {
  public:
    struct StoryExists {
        std::string story;
    };
    struct StoryNotFound {
        std::string story;
    };
    struct CommentNotFound {
        std::string comment_id;
    };
    struct ParagraphNotFound {
        std::string para_id;
    };
    struct InvalidRange {
        std::uint32_t start = 0;
        std::uint32_t end = 0;
    };
    struct IndexOutOfStory {
        std::uint32_t index = 0;
        std::uint32_t length = 0;
    };
    struct MissingPilcrow {
        std::string story;
        std::uint32_t index = 0;
    };
    struct CannotMergeFinal {
        std::string story;
        std::uint32_t index = 0;
    };
    struct InvalidComment {
        std::string message;
    };
    struct InvalidStateVector {
        std::string message;
    };
    struct InvalidUpdate {
        std::string message;
    };
    struct ManagedProperty {
        std::string key;
    };

    // The variant index is the error's tag; the order is fixed.
    using Variant =
        std::variant<StoryExists, StoryNotFound, CommentNotFound, ParagraphNotFound, InvalidRange,
                     IndexOutOfStory, MissingPilcrow, CannotMergeFinal, InvalidComment,
                     InvalidStateVector, InvalidUpdate, ManagedProperty>;

    template <platform::VariantAlternative<Variant> V>
    EditingDocError(V&& value) : value_(std::forward<V>(value)) {}  // NOLINT: implicit by design

    std::uint32_t kind() const { return static_cast<std::uint32_t>(value_.index()); }
    const Variant& value() const { return value_; }
    Variant take() && { return std::move(value_); }

    std::string message() const;

  private:
    Variant value_;
};

// Both update decoders introduce their message the same way, so a caller
// cannot tell from the text which of the two refused.
std::string invalid_update_text(const std::string& message);
std::string invalid_state_vector_text(const std::string& message);

}  // namespace docx_edit
