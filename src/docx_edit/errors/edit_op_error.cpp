/*
 * Turns edit-operation failures into readable messages and lifts editing-document failures into
 * edit-operation failures. Both directions visit a variant with one overload per alternative.
 * Alternatives the two error types share go through a single template, so the editing document's
 * own record and text are reused unchanged. Because std::visit needs every alternative handled,
 * adding one to either variant without an overload here stops the build.
 */
#include "docx_edit/errors/edit_op_error.hpp"

#include <fmt/format.h>

namespace docx_edit {

namespace {

using OpError = EditOpError;

// Formats each alternative of EditOpError's variant. The non-template overloads cover the records
// only this layer defines.
struct EditOpErrorText {
    // A record the editing document reports reads as it does there.
    template <platform::VariantAlternative<EditingDocError::Variant> E>
    std::string operator()(const E& e) const {
        return EditingDocError(e).message();
    }
    std::string operator()(const OpError::EmbedNotFound& e) const {
        return fmt::format("embed {} was not found", e.embed_id);
    }
    std::string operator()(const OpError::TrackedChangeNotFound& e) const {
        return fmt::format("tracked change {} was not found", e.revision_id);
    }
    std::string operator()(const OpError::StyleNotDefined& e) const {
        return fmt::format("style {} is not defined", e.style_id);
    }
    std::string operator()(const OpError::SearchTextNotFound& e) const {
        return fmt::format("search text {} was not found", e.text);
    }
    std::string operator()(const OpError::SearchTextAmbiguous& e) const {
        return fmt::format("search text {} occurs {} times; narrow the search", e.text, e.count);
    }
    std::string operator()(const OpError::EmptyRange&) const { return "the range is empty"; }
    std::string operator()(const OpError::FinalParagraph& e) const {
        return fmt::format("paragraph {} is the final paragraph of its story", e.paragraph);
    }
    std::string operator()(const OpError::FirstParagraph& e) const {
        return fmt::format("paragraph {} is the first paragraph of its story", e.paragraph);
    }
    std::string operator()(const OpError::OverlapsTrackedChange&) const {
        return "the range overlaps a tracked change";
    }
    std::string operator()(const OpError::NotTopLevel&) const {
        return "the target is not top-level content of its story";
    }
    std::string operator()(const OpError::LockedControl&) const {
        return "the target is inside a locked content control";
    }
    std::string operator()(const OpError::BreakInInsertedText&) const {
        return "inserted text may not contain paragraph or line breaks";
    }
    std::string operator()(const OpError::InvalidFormatValue& e) const {
        return fmt::format("invalid format value: {}", e.message);
    }
    std::string operator()(const OpError::TableNotFound& e) const {
        return fmt::format("table {} was not found in story {}", e.index, e.story);
    }
    std::string operator()(const OpError::InvalidTable& e) const {
        return fmt::format("invalid table: {}", e.message);
    }
    std::string operator()(const OpError::TextControlContent&) const {
        return "a text content control holds its text as content; fill it with "
               "setContentControlText";
    }
    // The {:04X} spec prints the code point in upper-case hex padded to at least four digits, so
    // 0xB reads "U+000B".
    std::string operator()(const OpError::UnstorableCharacter& e) const {
        return fmt::format(
            "character U+{:04X} at offset {} of the inserted text cannot be stored in a document",
            e.code_point, e.offset);
    }
};

// Maps each EditingDocError alternative onto an EditOpError. Shared records are moved across, and
// the two that this layer has no record for are turned into ones it has.
struct FromEditingDocError {
    using D = EditingDocError;
    // A record both layers share passes up as it is.
    template <platform::VariantAlternative<OpError::Variant> E>
    OpError operator()(E&& e) const {
        return OpError(std::move(e));
    }
    // The paragraph is named as story and index joined by a colon, so story "body" with index 4
    // becomes FinalParagraph "body:4".
    OpError operator()(D::CannotMergeFinal&& e) const {
        return OpError::FinalParagraph{fmt::format("{}:{}", e.story, e.index)};
    }
    // A bad state vector surfaces as an invalid update and keeps its message text.
    OpError operator()(D::InvalidStateVector&& e) const {
        return OpError::InvalidUpdate{std::move(e.message)};
    }
};

}  // namespace

// The error is taken by value and its variant moved out, so string fields move into the result
// rather than being copied.
EditOpError EditOpError::from_editing_doc_error(EditingDocError error) {
    return std::visit(FromEditingDocError{}, std::move(error).take());
}

// The text is built from the stored variant on every call; nothing is cached.
std::string EditOpError::message() const {
    return std::visit(EditOpErrorText{}, value_);
}

}  // namespace docx_edit
