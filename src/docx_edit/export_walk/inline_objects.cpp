/*
 * Turns one embed of a paragraph into one Inline, chosen by its kind. Content controls and fields
 * go to their own projections, and a field whose "modelKind" is "commentReference" becomes a
 * comment reference instead. Images, note references and line breaks are built here. Math, charts,
 * shapes, horizontal rules and any other kind become unsupported inlines with a warning, some with
 * an alt text. append_object adds a made inline and charges its JSON size to the walk's byte
 * budget, except for fields and controls.
 */
#include "docx_edit/export_walk/inline_objects.hpp"

#include <fmt/format.h>

#include "docx_edit/export_walk/fields.hpp"
#include "docx_edit/export_walk/inline_controls.hpp"
#include "docx_edit/export_walk/inline_readers.hpp"
#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/export_walk/walk_state.hpp"
#include "docx_edit/source/source_snapshot.hpp"
#include "platform/json/text_reader.hpp"

namespace docx_edit::walk {
namespace {

// The attribute's value as text, through value_as_text.
std::optional<std::string> text_of(const ValueMap& attributes, std::string_view key) {
    return value_as_text(find_entry(attributes, key));
}

Inline image(WalkState& state, const StoryWalkContext& context, const ValueMap& attributes,
             InlineShell shell) {
    ImageInline out;
    out.relationship_id = text_of(attributes, "rId");
    const SourceSnapshot* snapshot = state.snapshot();
    // The target is looked up only when the story has a source part, a snapshot exists and the
    // image has an "rId". Otherwise the image keeps no target and gets no lookup diagnostic.
    if (context.source_part && snapshot && out.relationship_id) {
        const auto part = snapshot->part_relationships.find(*context.source_part);
        // Three outcomes: an unknown part gives an info diagnostic, a part without the rId gives a
        // warning, and a found relationship fills either the external target or the internal part.
        if (part == snapshot->part_relationships.end()) {
            push_diagnostic(state, DiagnosticCode::ProvenanceUnavailable, DiagnosticSeverity::Info,
                            shell.anchor,
                            fmt::format("The relationships of part {} are unavailable, so the "
                                        "image's target is unknown.",
                                        *context.source_part));
        } else if (const auto found = part->second.find(*out.relationship_id);
                   found == part->second.end()) {
            push_diagnostic(state, DiagnosticCode::UnresolvedReference, DiagnosticSeverity::Warning,
                            shell.anchor,
                            fmt::format("Part {} has no relationship {} for this image.",
                                        *context.source_part, *out.relationship_id));
        } else if (found->second.external) {
            out.external_target = found->second.target;
        } else {
            out.part = found->second.target;
        }
    }
    // Every image gets this note, whether or not its target was found.
    push_diagnostic(state, DiagnosticCode::ImageDataOmitted, DiagnosticSeverity::Info, shell.anchor,
                    "Image data is not exported; the image is described by its alt text and "
                    "relationship.");
    // "title" is read only when "alt" has no text value at all; an "alt" that is present decides
    // the result.
    if (auto alt = text_of(attributes, "alt"))
        out.alt_text = non_empty(std::move(alt));
    else
        out.alt_text = non_empty(text_of(attributes, "title"));
    return assemble_inline(shell, std::move(out));
}

Inline note_reference(WalkState& state, const ValueMap& attributes, InlineShell shell) {
    NoteReferenceInline out;
    // "footnoteRefId" wins when present. Otherwise the reference is an endnote whose id may be
    // empty. The story name is "fn:<id>" or "en:<id>" and is set only when the document's story
    // names hold it; otherwise a warning is raised.
    std::string_view prefix = "fn";
    if (auto footnote = text_of(attributes, "footnoteRefId")) {
        out.note_kind = NoteKind::Footnote;
        out.note_id = std::move(*footnote);
    } else {
        out.note_kind = NoteKind::Endnote;
        out.note_id = text_of(attributes, "endnoteRefId").value_or("");
        prefix = "en";
    }
    std::string story = fmt::format("{}:{}", prefix, out.note_id);
    if (state.story_names->contains(story))
        out.story = std::move(story);
    else
        push_diagnostic(state, DiagnosticCode::UnresolvedReference, DiagnosticSeverity::Warning,
                        shell.anchor,
                        fmt::format("The note reference names note {}, which the document does "
                                    "not hold.",
                                    out.note_id));
    return assemble_inline(shell, std::move(out));
}

Inline comment_reference(WalkState& state, const ValueMap& attributes, InlineShell shell) {
    CommentReferenceInline out;
    // A missing "commentId" gives an empty id; the "comment:<id>" story is set only for a comment
    // id the walk knows.
    out.comment_id = text_of(attributes, "commentId").value_or("");
    if (state.comment_ids.contains(out.comment_id))
        out.story = fmt::format("comment:{}", out.comment_id);
    else
        push_diagnostic(state, DiagnosticCode::UnresolvedReference, DiagnosticSeverity::Warning,
                        shell.anchor,
                        fmt::format("The comment reference names comment {}, which the document "
                                    "does not hold.",
                                    out.comment_id));
    return assemble_inline(shell, std::move(out));
}

// A shape's description is read only when it could still fit the output.
Inline shape(WalkState& state, const ValueMap& attributes, const InlineShell& shell) {
    // A missing, non-string or over-bound "shapeJson" is reported as a plain "wps:wsp" without
    // being parsed.
    const Value* value = find_entry(attributes, "shapeJson");
    const auto text = value ? value->as_string() : std::nullopt;
    if (!text || text->size() > state.story_size_bound())
        return unsupported_inline(state, shell, "wps:wsp", std::nullopt);
    const auto parsed = platform::json::parse_value(*text);
    if (!parsed) return unsupported_inline(state, shell, "wps:wsp", std::nullopt);
    const platform::json::Value* body = parsed->find("textBody");
    const platform::json::Value* content = body ? body->find("content") : nullptr;
    // A non-empty "textBody"."content" array marks a text box, reported as "wps:txbx".
    const bool text_box = content && content->is_array() && !content->as_array().empty();
    std::optional<std::string> alt;
    // The first of "description", "title" and "name" that is a string ends the search, even when
    // non_empty rejects it.
    for (const char* key : {"description", "title", "name"}) {
        const platform::json::Value* member = parsed->find(key);
        if (member == nullptr || !member->is_string()) continue;
        alt = non_empty(std::string(member->as_string()));
        break;
    }
    return unsupported_inline(state, shell, text_box ? "wps:txbx" : "wps:wsp", std::move(alt));
}

}  // namespace

void append_object(WalkState& state, std::vector<Inline>& inlines, Inline made) {
    // Fields and controls charged their contents while they were projected, so they are not
    // charged again here. An object of zero size is not charged either, and a refused charge does
    // not remove the appended inline.
    const bool nested = inline_kind_if<FieldInline>(made.kind) != nullptr ||
                        inline_kind_if<ContentControlInline>(made.kind) != nullptr;
    const std::uint64_t bytes = nested ? 0 : made.json_size();
    inlines.push_back(std::move(made));
    if (bytes > 0) state.charge_pending_bytes(bytes);
}

Inline unsupported_inline(WalkState& state, const InlineShell& shell, std::string element,
                          std::optional<std::string> alt_text) {
    push_diagnostic(state, DiagnosticCode::UnsupportedContent, DiagnosticSeverity::Warning,
                    shell.anchor,
                    fmt::format("An inline {} is not represented in the export.", element));
    return assemble_inline(shell, UnsupportedInline{std::move(element), std::move(alt_text)});
}

Inline project_inline_object(WalkState& state, StoryWalkContext& context, const std::string& kind,
                             const platform::crdt::ValueMap& attributes, InlineShell shell,
                             std::optional<std::string> offered_control_id,
                             std::vector<PositionedRunItem> items, std::uint64_t depth) {
    // "sdt" and "field" are checked first, and within a field the comment-reference model is
    // checked before any field projection.
    if (kind == "sdt") {
        ContentControlInline control = project_inline_control(
            state, context, attributes, std::move(offered_control_id), std::move(items), depth);
        return assemble_inline(shell, std::move(control));
    }
    if (kind == "field") {
        if (text_of(attributes, "modelKind") == "commentReference")
            return comment_reference(state, attributes, std::move(shell));
        // project_field reads the shell by reference, and the same shell then frames the field
        // inline.
        FieldInline field = project_field(state, context, attributes, shell, depth);
        return assemble_inline(shell, std::move(field));
    }
    if (kind == "image") return image(state, context, attributes, std::move(shell));
    if (kind == "noteRef") return note_reference(state, attributes, std::move(shell));
    if (kind == "break") return assemble_inline(shell, BreakInline{BreakKind::Line});
    // Display "block" names the paragraph-level math element; the plain text, when non-empty,
    // serves as alt text.
    if (kind == "math")
        return unsupported_inline(
            state, shell, text_of(attributes, "display") == "block" ? "m:oMathPara" : "m:oMath",
            non_empty(text_of(attributes, "plainText")));
    if (kind == "chart")
        return unsupported_inline(state, shell, "c:chart", text_of(attributes, "title"));
    if (kind == "shape") return shape(state, attributes, shell);
    if (kind == "horizontalRule") return unsupported_inline(state, shell, "v:rect", std::nullopt);
    // Any other kind is named as it stands, including "embed" for records without a kind.
    return unsupported_inline(state, shell, kind, std::nullopt);
}

}  // namespace docx_edit::walk
