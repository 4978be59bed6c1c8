#include "docx_edit/errors/edit_op_error.hpp"

#include <fmt/format.h>

namespace docx_edit {

namespace {

using E = EditOpError;

struct EditOpErrorText {
    std::string operator()(const E::StoryNotFound& e) const {
        return fmt::format("story {} was not found", e.story);
    }
    std::string operator()(const E::StoryExists& e) const {
        return fmt::format("story {} already exists", e.story);
    }
    std::string operator()(const E::ParagraphNotFound& e) const {
        return fmt::format("paragraph {} was not found", e.para_id);
    }
    std::string operator()(const E::EmbedNotFound& e) const {
        return fmt::format("embed {} was not found", e.embed_id);
    }
    std::string operator()(const E::CommentNotFound& e) const {
        return fmt::format("comment {} was not found", e.comment_id);
    }
    std::string operator()(const E::TrackedChangeNotFound& e) const {
        return fmt::format("tracked change {} was not found", e.revision_id);
    }
    std::string operator()(const E::StyleNotDefined& e) const {
        return fmt::format("style {} is not defined", e.style_id);
    }
    std::string operator()(const E::SearchTextNotFound& e) const {
        return fmt::format("search text {} was not found", e.text);
    }
    std::string operator()(const E::SearchTextAmbiguous& e) const {
        return fmt::format("search text {} occurs {} times; narrow the search", e.text, e.count);
    }
    std::string operator()(const E::EmptyRange&) const { return "the range is empty"; }
    std::string operator()(const E::InvalidRange& e) const {
        return fmt::format("invalid range {}..{}", e.start, e.end);
    }
    std::string operator()(const E::IndexOutOfStory& e) const {
        return fmt::format("index {} is outside the story length {}", e.index, e.length);
    }
    std::string operator()(const E::MissingPilcrow& e) const {
        return fmt::format("expected a pilcrow embed at {}:{}", e.story, e.index);
    }
    std::string operator()(const E::FinalParagraph& e) const {
        return fmt::format("paragraph {} is the final paragraph of its story", e.paragraph);
    }
    std::string operator()(const E::FirstParagraph& e) const {
        return fmt::format("paragraph {} is the first paragraph of its story", e.paragraph);
    }
    std::string operator()(const E::OverlapsTrackedChange&) const {
        return "the range overlaps a tracked change";
    }
    std::string operator()(const E::NotTopLevel&) const {
        return "the target is not top-level content of its story";
    }
    std::string operator()(const E::LockedControl&) const {
        return "the target is inside a locked content control";
    }
    std::string operator()(const E::BreakInInsertedText&) const {
        return "inserted text may not contain paragraph or line breaks";
    }
    std::string operator()(const E::ManagedProperty& e) const {
        return fmt::format("paragraph property {} is managed by the schema", e.key);
    }
    std::string operator()(const E::InvalidFormatValue& e) const {
        return fmt::format("invalid format value: {}", e.message);
    }
    std::string operator()(const E::TableNotFound& e) const {
        return fmt::format("table {} was not found in story {}", e.index, e.story);
    }
    std::string operator()(const E::InvalidTable& e) const {
        return fmt::format("invalid table: {}", e.message);
    }
    std::string operator()(const E::InvalidComment& e) const {
        return fmt::format("invalid comment: {}", e.message);
    }
    std::string operator()(const E::InvalidUpdate& e) const {
        return invalid_update_text(e.message);
    }
    std::string operator()(const E::TextControlContent&) const {
        return "a text content control holds its text as content; fill it with "
               "setContentControlText";
    }
    std::string operator()(const E::UnstorableCharacter& e) const {
        return fmt::format(
            "character U+{:04X} at offset {} of the inserted text cannot be stored in a document",
            e.code_point, e.offset);
    }
};

struct FromEditingDocError {
    using D = EditingDocError;
    E operator()(D::StoryExists&& e) const { return E::StoryExists{std::move(e.story)}; }
    E operator()(D::StoryNotFound&& e) const { return E::StoryNotFound{std::move(e.story)}; }
    E operator()(D::CommentNotFound&& e) const {
        return E::CommentNotFound{std::move(e.comment_id)};
    }
    E operator()(D::ParagraphNotFound&& e) const {
        return E::ParagraphNotFound{std::move(e.para_id)};
    }
    E operator()(D::InvalidRange&& e) const { return E::InvalidRange{e.start, e.end}; }
    E operator()(D::IndexOutOfStory&& e) const { return E::IndexOutOfStory{e.index, e.length}; }
    E operator()(D::MissingPilcrow&& e) const {
        return E::MissingPilcrow{std::move(e.story), e.index};
    }
    E operator()(D::CannotMergeFinal&& e) const {
        return E::FinalParagraph{fmt::format("{}:{}", e.story, e.index)};
    }
    E operator()(D::InvalidComment&& e) const { return E::InvalidComment{std::move(e.message)}; }
    E operator()(D::InvalidStateVector&& e) const { return E::InvalidUpdate{std::move(e.message)}; }
    E operator()(D::InvalidUpdate&& e) const { return E::InvalidUpdate{std::move(e.message)}; }
    E operator()(D::ManagedProperty&& e) const { return E::ManagedProperty{std::move(e.key)}; }
};

}  // namespace

EditOpError EditOpError::from_editing_doc_error(EditingDocError error) {
    return std::visit(FromEditingDocError{}, std::move(error).take());
}

std::string EditOpError::message() const {
    return std::visit(EditOpErrorText{}, value_);
}

}  // namespace docx_edit
