/*
 * Renders a run of inlines to Markdown text or to HTML. render_list walks the inlines in order and
 * stops once the renderer's limit is passed. For each inline, kind_text builds the inline's own
 * text and charges visible text to the renderer. Marks then wrap that text, but only for text
 * inlines, then the inline's link, then its revisions. Fields and content controls recurse into
 * render_list and pass down the link already written around them, so inner links are not written
 * inside it. The renderer's estimate and lossy messages are shared across the whole walk.
 */
#include "docx_edit/markdown/inline_renderer.hpp"

#include <fmt/format.h>

#include <variant>

#include "docx_edit/markdown/escaping.hpp"
#include "docx_edit/markdown/link_target.hpp"
#include "platform/core/utf8.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_edit::markdown {
namespace {

// Markdown selects Markdown syntax wherever it has one; Html selects HTML elements for every
// construct.
enum class Form { Markdown, Html };

// Merges several lambdas into one visitor for std::visit, so each variant alternative gets its own
// case.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

// `enclosing` is the link written around the list, if any: Markdown and
// HTML cannot nest links, so the list's own links are left out inside it.
std::string render_list(MarkdownRenderer& renderer, const std::vector<Inline>& inlines, Form form,
                        const Link* enclosing = nullptr);

// In Markdown a line break is the backslash hard break and in HTML it is <br>. Page and column
// breaks become the same HTML comment in both forms.
std::string_view break_text(BreakKind kind, Form form) {
    switch (kind) {
        case BreakKind::Line:
            return form == Form::Markdown ? HARD_BREAK : "<br>";
        case BreakKind::Page:
            return "<!-- docx-break: page -->";
        case BreakKind::Column:
            return "<!-- docx-break: column -->";
    }
    // Reached only for a value outside the enum. The empty text makes render_list skip the inline.
    return {};
}

// The link written around an inline's nested inlines: the one already
// around it, else its own when its target is written as a link.
const Link* link_around(const Inline& item, const Link* enclosing) {
    // Once inside a written link, that link stays the enclosing one for every level below it.
    if (enclosing) return enclosing;
    // An unsafe own link counts as no link here, because apply_link writes no anchor for it and
    // inner links may then still be written.
    return item.link && safe_link_target(item.link->href) ? &*item.link : nullptr;
}

// Returns the inline's text before marks, link and revisions are applied. An empty result makes
// render_list drop the inline entirely, including its link and revisions.
std::string kind_text(MarkdownRenderer& renderer, const Inline& item, Form form,
                      const Link* enclosing) {
    const bool markdown = form == Form::Markdown;
    return std::visit(
        Overloaded{
            [&](const TextInline& text) -> std::string {
                // charge returns false once the block passes the limit, and the text is then
                // dropped.
                if (!renderer.charge(text.text)) return {};
                return markdown ? escape_text(text.text) : escape_html_text(text.text);
            },
            [](const TabInline&) -> std::string { return "\t"; },
            [&](const BreakInline& b) -> std::string {
                return std::string(break_text(b.break_type, form));
            },
            [&](const platform::Boxed<NoteReferenceInline>& boxed) -> std::string {
                const NoteReferenceInline& note = *boxed;
                // Every kind other than Footnote is labelled "en". For example, footnote id "a.1"
                // gives label "a-1" and writes "[^fn-a-1]", which matches the "[^fn-…]: " prefix
                // written before the note story's first block.
                const std::string_view kind = note.note_kind == NoteKind::Footnote ? "fn" : "en";
                const std::string label = note_label(note.note_id);
                if (markdown) return fmt::format("[^{}-{}]", kind, label);
                // HTML has no footnote syntax, so the reference shows as its label in brackets
                // inside a superscript.
                return fmt::format("<sup>[{}-{}]</sup>", kind, escape_html_text(label));
            },
            [](const platform::Boxed<CommentReferenceInline>&) -> std::string { return {}; },
            [&](const platform::Boxed<FieldInline>& field) -> std::string {
                // Only an inline cached result is rendered in place. A result made of blocks gives
                // empty text here, and render_blocks writes those blocks after the paragraph.
                if (const auto* result = std::get_if<InlineResult>(&field->cached_result))
                    return render_list(renderer, result->inlines, form,
                                       link_around(item, enclosing));
                return {};
            },
            [&](const platform::Boxed<ImageInline>& boxed) -> std::string {
                const ImageInline& image = *boxed;
                // An image with no alt text is written with "image" as its alt text, and that word
                // is charged like any other alt text.
                const std::string_view alt =
                    image.alt_text ? std::string_view(*image.alt_text) : std::string_view("image");
                if (!renderer.charge(alt)) return {};
                // A Markdown image with an empty destination. Escaping keeps brackets in the alt
                // text from closing the label.
                if (markdown) return fmt::format("![{}]()", escape_text(alt));
                return fmt::format("<img alt=\"{}\">", escape_html_attribute(alt));
            },
            [&](const platform::Boxed<ContentControlInline>& control) -> std::string {
                return render_list(renderer, control->inlines, form, link_around(item, enclosing));
            },
            [&](const platform::Boxed<UnsupportedInline>& boxed) -> std::string {
                const UnsupportedInline& unsupported = *boxed;
                // escape_comment removes any "--", so the element name cannot close the comment
                // early.
                std::string out = fmt::format("<!-- docx-unsupported: {} -->",
                                              escape_comment(unsupported.element));
                // A ruby's guide reads in parentheses after its base.
                if (unsupported.element == "w:ruby" && unsupported.alt_text) {
                    if (!renderer.charge(*unsupported.alt_text)) return {};
                    const std::string guide = markdown ? escape_text(*unsupported.alt_text)
                                                       : escape_html_text(*unsupported.alt_text);
                    return out + "(" + guide + ")";
                }
                if (markdown) {
                    if (unsupported.alt_text) out += escape_text(*unsupported.alt_text);
                } else {
                    // value_or("") makes a missing alt text append nothing.
                    out += escape_html_text(unsupported.alt_text.value_or(""));
                }
                return out;
            },
        },
        item.kind);
}

// Returns true for empty text as well, since the loop never runs.
bool is_white_space_only(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();)
        if (!platform::unicode::is_unicode_space(platform::next_scalar(text, pos))) return false;
    return true;
}

// Marks wrap in order, each around the previous result, so the first mark is innermost. For
// example, bold then italic on "x" gives "***x***". Underline, subscript and superscript are HTML
// even in Markdown form. A hidden mark writes no wrapper and the text is still shown.
std::string apply_marks(MarkdownRenderer& renderer, const std::vector<FormattingMark>& marks,
                        std::string text, Form form) {
    const bool markdown = form == Form::Markdown;
    std::string core = std::move(text);
    std::string before;
    std::string after;
    if (markdown) {
        // Markers must touch the text they enclose.
        const std::size_t lead = leading_white_space(core);
        // Markdown form moves surrounding white space outside the markers. For example, bold on "
        // hi " gives " **hi** ". The split relies on trim_unicode_space dropping the same leading
        // run that leading_white_space counts.
        const std::string_view trimmed = platform::unicode::trim_unicode_space(core);
        before = core.substr(0, lead);
        after = core.substr(lead + trimmed.size());
        core = std::string(trimmed);
    }
    for (const FormattingMark& mark : marks) {
        const char* wrap = std::visit(
            Overloaded{
                [&](const BoldMark&) { return markdown ? "**{}**" : "<strong>{}</strong>"; },
                [&](const ItalicMark&) { return markdown ? "*{}*" : "<em>{}</em>"; },
                [](const UnderlineMark&) { return "<u>{}</u>"; },
                [&](const StrikeMark&) { return markdown ? "~~{}~~" : "<s>{}</s>"; },
                [](const SubscriptMark&) { return "<sub>{}</sub>"; },
                [](const SuperscriptMark&) { return "<sup>{}</sup>"; },
                [](const HiddenMark&) { return static_cast<const char*>(nullptr); },
            },
            mark);
        if (wrap == nullptr) {
            renderer.note_lossy(lossy::HIDDEN_TEXT);
            continue;
        }
        // fmt::runtime is needed because the pattern is chosen at run time. Each pattern holds
        // exactly one "{}".
        core = fmt::format(fmt::runtime(wrap), core);
    }
    return before + core + after;
}

// An unsafe target is noted as lossy and the text is kept without a link. HTML form escapes the
// href and the title as attributes. The text is already HTML.
std::string apply_link(MarkdownRenderer& renderer, const Link& link, std::string text, Form form) {
    const auto target = safe_link_target(link.href);
    if (!target) {
        renderer.note_lossy(lossy::UNSAFE_LINK);
        return text;
    }
    if (form == Form::Html) {
        const std::string title =
            link.title ? fmt::format(" title=\"{}\"", escape_html_attribute(*link.title)) : "";
        return fmt::format("<a href=\"{}\"{}>{}</a>", escape_html_attribute(*target), title, text);
    }
    // Turning "&" into "&amp;" keeps a reader from decoding references in the destination. For
    // example, "a&lt;b" is written as "a&amp;lt;b", which reads back as "a&lt;b".
    const std::string destination = replace_all(*target, "&", "&amp;");
    if (!link.title) return fmt::format("[{}]({})", text, destination);
    return fmt::format("[{}]({} \"{}\")", text, destination, escape_link_title(*link.title));
}

// Insertions and moves-to become ins; every other kind becomes del. Each revision wraps the
// previous result, so the first revision is innermost. Revisions are HTML elements in both forms.
std::string apply_revisions(const std::vector<Revision>& revisions, std::string text) {
    for (const Revision& revision : revisions) {
        const bool inserted =
            revision.kind == RevisionKind::Insertion || revision.kind == RevisionKind::MoveTo;
        const std::string_view element = inserted ? "ins" : "del";
        // "{0}" appears twice so that the closing tag repeats the element name.
        text = fmt::format("<{0}{1}>{2}</{0}>", element, revision_attributes(revision), text);
    }
    return text;
}

std::string render_list(MarkdownRenderer& renderer, const std::vector<Inline>& inlines, Form form,
                        const Link* enclosing) {
    std::string out;
    for (const Inline& item : inlines) {
        // The limit is checked before each inline, so the walk stops at the first inline after the
        // limit is passed.
        if (!renderer.within_limit()) break;
        std::string text = kind_text(renderer, item, form, enclosing);
        if (text.empty()) continue;
        // Marks apply to text inlines only. Markdown skips text that is only white space: after
        // trimming, bold on " " would leave the empty "****".
        const bool marked = std::holds_alternative<TextInline>(item.kind) && item.marks &&
                            !item.marks->empty() &&
                            (form == Form::Html || !is_white_space_only(text));
        if (marked) text = apply_marks(renderer, *item.marks, std::move(text), form);
        // Inside an enclosing link an item's own link is not written. A different href is noted as
        // lost, while the same href is already covered by the outer link.
        if (item.link && enclosing) {
            if (item.link->href != enclosing->href) renderer.note_lossy(lossy::NESTED_LINK);
        } else if (item.link) {
            text = apply_link(renderer, *item.link, std::move(text), form);
        }
        // Revisions go outermost, around any link and marks.
        out += apply_revisions(item.revisions, std::move(text));
    }
    return out;
}

}  // namespace

// Markdown form with no enclosing link. Each call starts its own recursion.
std::string render_inlines(MarkdownRenderer& renderer, const std::vector<Inline>& inlines) {
    return render_list(renderer, inlines, Form::Markdown);
}

// HTML form with no enclosing link.
std::string render_html_inlines(MarkdownRenderer& renderer, const std::vector<Inline>& inlines) {
    return render_list(renderer, inlines, Form::Html);
}

// Only move kinds get data-move. Author and date are attribute-escaped, so quotes in them cannot
// end the attribute.
std::string revision_attributes(const Revision& revision) {
    std::string out;
    if (revision.kind == RevisionKind::MoveFrom) out += " data-move=\"from\"";
    if (revision.kind == RevisionKind::MoveTo) out += " data-move=\"to\"";
    if (revision.author)
        out += fmt::format(" data-author=\"{}\"", escape_html_attribute(*revision.author));
    if (revision.date)
        out += fmt::format(" data-date=\"{}\"", escape_html_attribute(*revision.date));
    return out;
}

}  // namespace docx_edit::markdown
