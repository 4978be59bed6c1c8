#pragma once
// The closed sets of names of the structured export, the Markdown result and
// the content-control snapshot. Each is written as its name; the order of
// the enumerators is the declared order, which fixes each value's position.

#include <cstdint>
#include <string_view>

#include "docx_parse/model/section_values.hpp"

namespace docx_edit {

enum class RevisionView : std::uint8_t { Accepted, Original, Markup };
enum class AnchorScope : std::uint8_t { Session, Snapshot };
enum class StoryCategory : std::uint8_t { Body, Headers, Footers, Footnotes, Endnotes, Comments };
enum class StoryKind : std::uint8_t { Body, Header, Footer, Footnote, Endnote, Comment };
enum class HeaderFooterVariant : std::uint8_t { Default, First, Even };
// A section break starts the next section as the model's section start says.
using SectionBreakKind = docx_parse::SectionStart;
enum class BreakKind : std::uint8_t { Line, Page, Column };
enum class ListSuffix : std::uint8_t { Tab, Space, Nothing };
enum class VerticalMerge : std::uint8_t { None, Restart, Continue };
enum class NoteKind : std::uint8_t { Footnote, Endnote };
enum class RevisionKind : std::uint8_t { Insertion, Deletion, MoveFrom, MoveTo };
enum class RangeView : std::uint8_t { Accepted, Original };
enum class UnlocatedReason : std::uint8_t {
    DuplicateParagraphId,
    StoryTooLarge,
    MissingStory,
    ProvenanceUnavailable,
};
enum class DiagnosticSeverity : std::uint8_t { Info, Warning, Error };
enum class DiagnosticCode : std::uint8_t {
    UnsupportedContent,
    UnsupportedRevision,
    UnsupportedNumbering,
    UnresolvedStyle,
    UnresolvedReference,
    ProvenanceUnavailable,
    AmbiguousIdentity,
    ImageDataOmitted,
    FieldCachedResult,
    MissingFieldResult,
    FormattingOmitted,
    StoriesOmitted,
    RevisionContentExcluded,
    MergeContinuationContentOmitted,
    LegacyControlValue,
    ParseWarning,
    Truncated,
    MarkdownLossy,
};
enum class ControlPlacement : std::uint8_t { Inline, Block };
enum class ValueUnavailableReason : std::uint8_t {
    NonTextContent,
    TrackedRevisions,
    ProvenanceUnavailable,
    UnsupportedStory,
};

// The written name of each value.
std::string_view name_of(RevisionView value);
std::string_view name_of(AnchorScope value);
std::string_view name_of(StoryCategory value);
std::string_view name_of(StoryKind value);
std::string_view name_of(HeaderFooterVariant value);
std::string_view name_of(SectionBreakKind value);
std::string_view name_of(BreakKind value);
std::string_view name_of(ListSuffix value);
std::string_view name_of(VerticalMerge value);
std::string_view name_of(NoteKind value);
std::string_view name_of(RevisionKind value);
std::string_view name_of(RangeView value);
std::string_view name_of(UnlocatedReason value);
std::string_view name_of(DiagnosticSeverity value);
std::string_view name_of(DiagnosticCode value);
std::string_view name_of(ControlPlacement value);
std::string_view name_of(ValueUnavailableReason value);

}  // namespace docx_edit
