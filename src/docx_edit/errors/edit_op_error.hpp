#pragma once
// Failures of the text operation and of the edit operations built on it.

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/core/variant_alternative.hpp"

#include "docx_edit/errors/editing_doc_error.hpp"

namespace docx_edit {

class EditOpError {
  public:
    // The failures the editing document reports itself keep their records
    // here, so they pass up unchanged.
    using StoryNotFound = EditingDocError::StoryNotFound;
    using StoryExists = EditingDocError::StoryExists;
    using ParagraphNotFound = EditingDocError::ParagraphNotFound;
    using CommentNotFound = EditingDocError::CommentNotFound;
    using InvalidRange = EditingDocError::InvalidRange;
    using IndexOutOfStory = EditingDocError::IndexOutOfStory;
    using MissingPilcrow = EditingDocError::MissingPilcrow;
    using ManagedProperty = EditingDocError::ManagedProperty;
    using InvalidComment = EditingDocError::InvalidComment;
    using InvalidUpdate = EditingDocError::InvalidUpdate;
    struct EmbedNotFound {
        std::string embed_id;
    };
    struct TrackedChangeNotFound {
        std::string revision_id;
    };
    struct StyleNotDefined {
        std::string style_id;
    };
    struct SearchTextNotFound {
        std::string text;
    };
    struct SearchTextAmbiguous {
        std::uint64_t count = 0;
        std::string text;
    };
    struct EmptyRange {};
    struct FinalParagraph {
        std::string paragraph;
    };
    struct FirstParagraph {
        std::string paragraph;
    };
    struct OverlapsTrackedChange {};
    struct NotTopLevel {};
    struct LockedControl {};
    struct BreakInInsertedText {};
    struct InvalidFormatValue {
        std::string message;
    };
    struct TableNotFound {
        std::uint32_t index = 0;
        std::string story;
    };
    struct InvalidTable {
        std::string message;
    };
    struct TextControlContent {};
    // A character that XML 1.0 cannot carry: saving it would write an
    // ill-formed part. The offset counts UTF-16 units of the inserted text.
    struct UnstorableCharacter {
        std::uint32_t code_point = 0;
        std::uint64_t offset = 0;
    };

    // The variant index is the error's tag; the order is fixed.
    using Variant =
        std::variant<StoryNotFound, StoryExists, ParagraphNotFound, EmbedNotFound, CommentNotFound,
                     TrackedChangeNotFound, StyleNotDefined, SearchTextNotFound,
                     SearchTextAmbiguous, EmptyRange, InvalidRange, IndexOutOfStory, MissingPilcrow,
                     FinalParagraph, FirstParagraph, OverlapsTrackedChange, NotTopLevel,
                     LockedControl, BreakInInsertedText, ManagedProperty, InvalidFormatValue,
                     TableNotFound, InvalidTable, InvalidComment, InvalidUpdate, TextControlContent,
                     UnstorableCharacter>;

    template <platform::VariantAlternative<Variant> V>
    EditOpError(V&& value) : value_(std::forward<V>(value)) {}  // NOLINT: implicit by design

    // An editing-document failure seen through the text-edit layer. Merging
    // away the final paragraph is reported by the paragraph it concerns.
    static EditOpError from_editing_doc_error(EditingDocError error);

    std::uint32_t kind() const { return static_cast<std::uint32_t>(value_.index()); }
    const Variant& value() const { return value_; }

    std::string message() const;

  private:
    Variant value_;
};

}  // namespace docx_edit
