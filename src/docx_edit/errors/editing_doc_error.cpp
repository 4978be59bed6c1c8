/*
 * Turns each EditingDocError alternative into display text. message() visits the stored variant
 * with a function object that has one overload per alternative, so each alternative's fields are
 * formatted into a fixed sentence. The two decoder failures build their lead-in through
 * invalid_update_text and invalid_state_vector_text, which other callers can also use, so the same
 * failure always reads the same way.
 */
#include "docx_edit/errors/editing_doc_error.hpp"

#include <fmt/format.h>

namespace docx_edit {

namespace {

// std::visit needs an overload for every alternative of the variant, so adding an alternative to
// EditingDocError without a matching operator() here stops the build.
struct EditingDocErrorText {
    std::string operator()(const EditingDocError::StoryExists& e) const {
        return fmt::format("story {} already exists", e.story);
    }
    std::string operator()(const EditingDocError::StoryNotFound& e) const {
        return fmt::format("story {} was not found", e.story);
    }
    std::string operator()(const EditingDocError::CommentNotFound& e) const {
        return fmt::format("comment {} was not found", e.comment_id);
    }
    std::string operator()(const EditingDocError::ParagraphNotFound& e) const {
        return fmt::format("paragraph {} was not found", e.para_id);
    }
    std::string operator()(const EditingDocError::InvalidRange& e) const {
        // The bounds are printed as given, with no ordering check: start 5 and end 3 read "invalid
        // range 5..3".
        return fmt::format("invalid range {}..{}", e.start, e.end);
    }
    std::string operator()(const EditingDocError::IndexOutOfStory& e) const {
        return fmt::format("index {} is outside the story length {}", e.index, e.length);
    }
    std::string operator()(const EditingDocError::MissingPilcrow& e) const {
        return fmt::format("expected a pilcrow embed at {}:{}", e.story, e.index);
    }
    std::string operator()(const EditingDocError::CannotMergeFinal& e) const {
        return fmt::format("cannot merge the final paragraph at {}:{}", e.story, e.index);
    }
    std::string operator()(const EditingDocError::InvalidComment& e) const {
        return fmt::format("invalid comment: {}", e.message);
    }
    std::string operator()(const EditingDocError::InvalidStateVector& e) const {
        // Delegates rather than formatting inline so this text matches what
        // invalid_state_vector_text gives any other caller.
        return invalid_state_vector_text(e.message);
    }
    std::string operator()(const EditingDocError::InvalidUpdate& e) const {
        return invalid_update_text(e.message);
    }
    std::string operator()(const EditingDocError::ManagedProperty& e) const {
        return fmt::format("paragraph property {} is managed by the schema", e.key);
    }
};

}  // namespace

std::string invalid_update_text(const std::string& message) {
    return fmt::format("the encoded update is invalid: {}", message);
}

std::string invalid_state_vector_text(const std::string& message) {
    return fmt::format("the encoded state vector is invalid: {}", message);
}

// The text depends only on the alternative held and its fields; the tag from kind() plays no part.
std::string EditingDocError::message() const {
    return std::visit(EditingDocErrorText{}, value_);
}

}  // namespace docx_edit
