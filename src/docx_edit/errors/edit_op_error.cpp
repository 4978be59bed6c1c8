#include "docx_edit/errors/edit_op_error.hpp"

#include <fmt/format.h>

namespace docx_edit {

namespace {

using OpError = EditOpError;

struct EditOpErrorText {
    std::string operator()(const OpError::StoryNotFound& e) const {
        return fmt::format("story {} was not found", e.story);
    }
    std::string operator()(const OpError::StoryExists& e) const {
        return fmt::format("story {} already exists", e.story);
    }
    std::string operator()(const OpError::ParagraphNotFound& e) const {
        return fmt::format("paragraph {} was not found", e.para_id);
    }
    std::string operator()(const OpError::EmbedNotFound& e) const {
        return fmt::format("embed {} was not found", e.embed_id);
    }
    std::string operator()(const OpError::CommentNotFound& e) const {
        return fmt::format("comment {} was not found", e.comment_id);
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
    std::string operator()(const OpError::InvalidRange& e) const {
        return fmt::format("invalid range {}..{}", e.start, e.end);
    }
    std::string operator()(const OpError::IndexOutOfStory& e) const {
        return fmt::format("index {} is outside the story length {}", e.index, e.length);
    }
    std::string operator()(const OpError::MissingPilcrow& e) const {
        return fmt::format("expected a pilcrow embed at {}:{}", e.story, e.index);
    }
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
    std::string operator()(const OpError::ManagedProperty& e) const {
        return fmt::format("paragraph property {} is managed by the schema", e.key);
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
    std::string operator()(const OpError::InvalidComment& e) const {
        return fmt::format("invalid comment: {}", e.message);
    }
    std::string operator()(const OpError::InvalidUpdate& e) const {
        return invalid_update_text(e.message);
    }
    std::string operator()(const OpError::TextControlContent&) const {
        return "a text content control holds its text as content; fill it with "
               "setContentControlText";
    }
    std::string operator()(const OpError::UnstorableCharacter& e) const {
        return fmt::format(
            "character U+{:04X} at offset {} of the inserted text cannot be stored in a document",
            e.code_point, e.offset);
    }
};

struct FromEditingDocError {
    using D = EditingDocError;
    OpError operator()(D::StoryExists&& e) const {
        return OpError::StoryExists{std::move(e.story)};
    }
    OpError operator()(D::StoryNotFound&& e) const {
        return OpError::StoryNotFound{std::move(e.story)};
    }
    OpError operator()(D::CommentNotFound&& e) const {
        return OpError::CommentNotFound{std::move(e.comment_id)};
    }
    OpError operator()(D::ParagraphNotFound&& e) const {
        return OpError::ParagraphNotFound{std::move(e.para_id)};
    }
    OpError operator()(D::InvalidRange&& e) const { return OpError::InvalidRange{e.start, e.end}; }
    OpError operator()(D::IndexOutOfStory&& e) const {
        return OpError::IndexOutOfStory{e.index, e.length};
    }
    OpError operator()(D::MissingPilcrow&& e) const {
        return OpError::MissingPilcrow{std::move(e.story), e.index};
    }
    OpError operator()(D::CannotMergeFinal&& e) const {
        return OpError::FinalParagraph{fmt::format("{}:{}", e.story, e.index)};
    }
    OpError operator()(D::InvalidComment&& e) const {
        return OpError::InvalidComment{std::move(e.message)};
    }
    OpError operator()(D::InvalidStateVector&& e) const {
        return OpError::InvalidUpdate{std::move(e.message)};
    }
    OpError operator()(D::InvalidUpdate&& e) const {
        return OpError::InvalidUpdate{std::move(e.message)};
    }
    OpError operator()(D::ManagedProperty&& e) const {
        return OpError::ManagedProperty{std::move(e.key)};
    }
};

}  // namespace

EditOpError EditOpError::from_editing_doc_error(EditingDocError error) {
    return std::visit(FromEditingDocError{}, std::move(error).take());
}

std::string EditOpError::message() const {
    return std::visit(EditOpErrorText{}, value_);
}

}  // namespace docx_edit
