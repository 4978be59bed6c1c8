/*
 * Defines the JSON codecs for formatting marks, hyperlinks and revisions. The seven mark records
 * are private alternatives gathered into FORMATTING_MARK, a union tagged by "kind". LINK and
 * REVISION are plain records, and null_when_absent is used only on their optional members.
 */
#include "docx_edit/structured/inline_annotations.hpp"

#include "docx_edit/structured/record_codecs.hpp"

namespace docx_edit::records {
namespace {

// Builds a named record with no fields, for a mark that carries no data, and gives it the prefix
// that every mark alternative shares.
template <class Mark>
constexpr auto mark_without_fields(std::string_view name) {
    return json::record<Mark>(name).with_prefix("struct variant");
}

constexpr auto BOLD = mark_without_fields<BoldMark>("FormattingMark::Bold");
constexpr auto ITALIC = mark_without_fields<ItalicMark>("FormattingMark::Italic");
// Underline alone holds data, its style text, so its record is spelled out instead of coming from
// mark_without_fields.
constexpr auto UNDERLINE =
    json::record<UnderlineMark>("FormattingMark::Underline",
                                json::field<&UnderlineMark::style>("style", json::STR))
        .with_prefix("struct variant");
constexpr auto STRIKE = mark_without_fields<StrikeMark>("FormattingMark::Strike");
constexpr auto SUBSCRIPT = mark_without_fields<SubscriptMark>("FormattingMark::Subscript");
constexpr auto SUPERSCRIPT = mark_without_fields<SuperscriptMark>("FormattingMark::Superscript");
constexpr auto HIDDEN = mark_without_fields<HiddenMark>("FormattingMark::Hidden");

}  // namespace

constexpr json::UnionCodec<FormattingMark, 7> FORMATTING_MARK = json::tagged<FormattingMark>(
    "FormattingMark", "kind", json::alt("bold", BOLD), json::alt("italic", ITALIC),
    json::alt("underline", UNDERLINE), json::alt("strike", STRIKE),
    json::alt("subscript", SUBSCRIPT), json::alt("superscript", SUPERSCRIPT),
    json::alt("hidden", HIDDEN));

constexpr json::RecordCodec<Link, 2> LINK =
    json::record<Link>("Link", json::field<&Link::href>("href", json::STR),
                       json::field<&Link::title>("title", json::STR).null_when_absent());

// Only kind is required, and it goes through REVISION_KIND. id, author and date may each be absent
// on their own.
constexpr json::RecordCodec<Revision, 4> REVISION =
    json::record<Revision>("Revision", json::field<&Revision::kind>("kind", REVISION_KIND),
                           json::field<&Revision::id>("id", json::STR).null_when_absent(),
                           json::field<&Revision::author>("author", json::STR).null_when_absent(),
                           json::field<&Revision::date>("date", json::STR).null_when_absent());

}  // namespace docx_edit::records
