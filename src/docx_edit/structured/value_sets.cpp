/*
 * Defines one name codec per closed value set and one name_of overload per set that reads the
 * written name from it. Each codec pairs the set's type name with an array of written names listed
 * in the enumerators' declared order, so a value's position picks its name. For example,
 * RevisionView::Original is the second enumerator and is written "original". The count in each
 * template argument matches the enumerator count. Reordering either the enum or its array changes
 * what every value is written as. Section break kinds take their names from the parser's
 * section-start list rather than listing their own.
 */
#include "docx_edit/structured/value_sets.hpp"

#include "docx_edit/structured/record_codecs.hpp"

namespace docx_edit {
namespace records {

// Names follow the declared order Accepted, Original, Markup, so Markup, the third enumerator, is
// written "markup".
constexpr json::NameCodec<RevisionView, 3> REVISION_VIEW{"RevisionView",
                                                         {"accepted", "original", "markup"}};
constexpr json::NameCodec<AnchorScope, 2> ANCHOR_SCOPE{"AnchorScope", {"session", "snapshot"}};
// StoryCategory's names are plural ("headers"), while StoryKind's at the next codec are singular
// ("header"). Both sets have six values in the same order, but they are separate sets with
// separate spellings.
constexpr json::NameCodec<StoryCategory, 6> STORY_CATEGORY{
    "StoryCategory", {"body", "headers", "footers", "footnotes", "endnotes", "comments"}};
constexpr json::NameCodec<StoryKind, 6> STORY_KIND{
    "StoryKind", {"body", "header", "footer", "footnote", "endnote", "comment"}};
constexpr json::NameCodec<HeaderFooterVariant, 3> HEADER_FOOTER_VARIANT{
    "HeaderFooterVariant", {"default", "first", "even"}};
// The names come from the parser's own section-start list, so SectionBreakKind, an alias of
// docx_parse::SectionStart, is written with the parse model's words. The count 5 must agree with
// that list.
constexpr json::NameCodec<SectionBreakKind, 5> SECTION_BREAK_KIND{"SectionBreakKind",
                                                                  docx_parse::SECTION_START_NAMES};
constexpr json::NameCodec<BreakKind, 3> BREAK_KIND{"BreakKind", {"line", "page", "column"}};
constexpr json::NameCodec<ListSuffix, 3> LIST_SUFFIX{"ListSuffix", {"tab", "space", "nothing"}};
constexpr json::NameCodec<VerticalMerge, 3> VERTICAL_MERGE{"VerticalMerge",
                                                           {"none", "restart", "continue"}};
constexpr json::NameCodec<NoteKind, 2> NOTE_KIND{"NoteKind", {"footnote", "endnote"}};
// The move kinds keep their camel-case spelling ("moveFrom"), while the reason and code sets below
// are written in hyphenated lower case. Each set keeps the spelling it is exported with.
constexpr json::NameCodec<RevisionKind, 4> REVISION_KIND{
    "RevisionKind", {"insertion", "deletion", "moveFrom", "moveTo"}};
constexpr json::NameCodec<RangeView, 2> RANGE_VIEW{"RangeView", {"accepted", "original"}};
constexpr json::NameCodec<UnlocatedReason, 4> UNLOCATED_REASON{
    "UnlocatedReason",
    {"duplicate-paragraph-id", "story-too-large", "missing-story", "provenance-unavailable"}};
constexpr json::NameCodec<DiagnosticSeverity, 3> DIAGNOSTIC_SEVERITY{"DiagnosticSeverity",
                                                                     {"info", "warning", "error"}};
// Eighteen names, one for each DiagnosticCode from UnsupportedContent to MarkdownLossy. A new code
// needs its name at the same position and a raised count, or every later code would be written
// with its neighbour's name.
constexpr json::NameCodec<DiagnosticCode, 18> DIAGNOSTIC_CODE{
    "DiagnosticCode",
    {"unsupported-content", "unsupported-revision", "unsupported-numbering", "unresolved-style",
     "unresolved-reference", "provenance-unavailable", "ambiguous-identity", "image-data-omitted",
     "field-cached-result", "missing-field-result", "formatting-omitted", "stories-omitted",
     "revision-content-excluded", "merge-continuation-content-omitted", "legacy-control-value",
     "parse-warning", "truncated", "markdown-lossy"}};
constexpr json::NameCodec<ControlPlacement, 2> CONTROL_PLACEMENT{"ControlPlacement",
                                                                 {"inline", "block"}};
// Four reasons, in the order NonTextContent, TrackedRevisions, ProvenanceUnavailable,
// UnsupportedStory.
constexpr json::NameCodec<ValueUnavailableReason, 4> VALUE_UNAVAILABLE_REASON{
    "ValueUnavailableReason",
    {"non-text-content", "tracked-revisions", "provenance-unavailable", "unsupported-story"}};

}  // namespace records

// Each overload forwards to its own set's codec. Overload resolution on the enum class type picks
// the codec, and enum classes do not convert into one another, so a value is only ever named from
// its own set's list.
std::string_view name_of(RevisionView value) {
    return records::REVISION_VIEW.name(value);
}
std::string_view name_of(AnchorScope value) {
    return records::ANCHOR_SCOPE.name(value);
}
std::string_view name_of(StoryCategory value) {
    return records::STORY_CATEGORY.name(value);
}
std::string_view name_of(StoryKind value) {
    return records::STORY_KIND.name(value);
}
std::string_view name_of(HeaderFooterVariant value) {
    return records::HEADER_FOOTER_VARIANT.name(value);
}
// Through the alias, this overload takes docx_parse::SectionStart values directly.
std::string_view name_of(SectionBreakKind value) {
    return records::SECTION_BREAK_KIND.name(value);
}
std::string_view name_of(BreakKind value) {
    return records::BREAK_KIND.name(value);
}
std::string_view name_of(ListSuffix value) {
    return records::LIST_SUFFIX.name(value);
}
std::string_view name_of(VerticalMerge value) {
    return records::VERTICAL_MERGE.name(value);
}
std::string_view name_of(NoteKind value) {
    return records::NOTE_KIND.name(value);
}
std::string_view name_of(RevisionKind value) {
    return records::REVISION_KIND.name(value);
}
std::string_view name_of(RangeView value) {
    return records::RANGE_VIEW.name(value);
}
std::string_view name_of(UnlocatedReason value) {
    return records::UNLOCATED_REASON.name(value);
}
std::string_view name_of(DiagnosticSeverity value) {
    return records::DIAGNOSTIC_SEVERITY.name(value);
}
// The diagnostic code with the most names goes through the same lookup as every other set.
std::string_view name_of(DiagnosticCode value) {
    return records::DIAGNOSTIC_CODE.name(value);
}
std::string_view name_of(ControlPlacement value) {
    return records::CONTROL_PLACEMENT.name(value);
}
std::string_view name_of(ValueUnavailableReason value) {
    return records::VALUE_UNAVAILABLE_REASON.name(value);
}

}  // namespace docx_edit
