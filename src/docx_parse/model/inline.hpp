#pragma once
// What a paragraph holds besides its properties: runs, tracked changes,
// content controls, fields, hyperlinks, markers, math and preserved markup.
// `InlineNode` is the nine kinds that nest (a hyperlink's children, a
// content control's content, a tracked change's content);
// `ParagraphContent` adds the four kinds that occur only at paragraph level.
// Marker positions count UTF-16 code units of text before the marker.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/paragraph_item_kinds.hpp"
#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/model/run.hpp"
#include "docx_parse/model/sdt_properties.hpp"
#include "docx_parse/model/shared.hpp"
#include "docx_parse/model/tracked_change.hpp"
#include "platform/core/arena_box.hpp"
#include "platform/core/arena_string.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse {

struct InlineNode;

struct ContentPosition {
    std::optional<double> offset;
    bool operator==(const ContentPosition&) const = default;
};

struct BookmarkStart {
    static constexpr std::string_view type = "bookmarkStart";
    double id = 0;
    platform::ArenaString name;
    std::optional<double> colFirst;
    std::optional<double> colLast;
    std::optional<ContentPosition> position;
    // Attributes the record does not read (a displacement by custom XML), as
    // written; a save writes them after its own.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;
    bool operator==(const BookmarkStart&) const = default;
};

struct BookmarkEnd {
    static constexpr std::string_view type = "bookmarkEnd";
    double id = 0;
    std::optional<ContentPosition> position;
    // As a start's.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;
    bool operator==(const BookmarkEnd&) const = default;
};

// A field part as inline items (and, for a field that runs past its
// paragraph, the blocks it spans). Copies share their item lists.
struct StructuredFieldContent {
    SharedOptionalList<InlineNode> inline_;  // "inline" in the JSON form
    std::optional<std::vector<BlockContent>> blocks;

    bool operator==(const StructuredFieldContent&) const;
};

struct StructuredFieldTree {
    std::optional<double> version;
    std::optional<StructuredFieldContent> code;
    std::optional<StructuredFieldContent> result;
    std::optional<std::string> displayMode;
    std::optional<std::vector<StructuredFieldTree>> children;

    bool operator==(const StructuredFieldTree&) const;
};

// Its texts are boxed: a link sets few of its six optional texts, and an
// unset one costs a pointer.
struct Hyperlink {
    static constexpr std::string_view type = "hyperlink";
    platform::Boxed<std::string> rId;
    platform::Boxed<std::string> href;
    platform::Boxed<std::string> anchor;
    platform::Boxed<std::string> tooltip;
    platform::Boxed<std::string> target;
    std::optional<bool> history;
    platform::Boxed<std::string> docLocation;
    std::vector<InlineNode> children;  // runs and bookmark markers
    platform::Boxed<std::vector<InlineNode>> structuredChildren;
    // Around stretches of the children written: the structured list when
    // there is one.
    std::vector<WrapperSpan> wrappers;
    // Attributes the record does not hold as written (a history flag in
    // another word, names the reader does not read); a save writes them in
    // place of its own.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;

    bool operator==(const Hyperlink&) const;
};

// A field's texts are kept in the read's arena, as a run's are.
struct SimpleField {
    static constexpr std::string_view type = "simpleField";
    platform::ArenaString instruction;
    platform::ArenaString fieldType;
    std::vector<Run> content;
    std::optional<bool> dirty;
    std::optional<bool> fldLock;
    platform::Boxed<StructuredFieldTree> fieldTree;
    platform::Boxed<StructuredFieldContent> structuredResult;
    // Attributes the record does not hold as written (a lock or dirty flag
    // in another word than the writer's "true", names it does not read); a
    // save writes them in place of its own.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;

    bool operator==(const SimpleField&) const;
};

// The runs a complex field's characters stood in, as read, each holding
// only its character: a save gives every character its own run and
// properties again. A character the paragraph did not hold (the separator
// or end of a field that runs on past its paragraph) is absent and is not
// written with the field.
struct FieldCharacterRuns {
    std::optional<Run> begin;
    std::optional<Run> separate;
    std::optional<Run> end;

    bool operator==(const FieldCharacterRuns&) const = default;
};

struct ComplexField {
    static constexpr std::string_view type = "complexField";
    platform::ArenaString instruction;
    platform::ArenaString fieldType;
    std::vector<Run> fieldCode;
    std::vector<Run> fieldResult;
    std::optional<bool> dirty;
    std::optional<bool> fldLock;
    platform::Boxed<TextFormatting> formatting;
    platform::Boxed<StructuredFieldContent> structuredCode;
    platform::Boxed<StructuredFieldContent> structuredResult;
    platform::Boxed<StructuredFieldTree> fieldTree;
    // The legacy form-field data of the begin character, whose run the
    // field consumes; kept so a form field keeps its settings.
    platform::Boxed<FieldFormData> formData;
    // The begin character's other children (a field's stored data), kept
    // as written.
    platform::Boxed<std::vector<std::string>> extraElements;
    // Absent for a field made in the model: its characters are written with
    // the properties of its result.
    platform::Boxed<FieldCharacterRuns> characterRuns;

    bool operator==(const ComplexField&) const;
};

struct InlineSdt {
    static constexpr std::string_view type = "inlineSdt";
    // On the heap, as the properties are many and mostly unset; never
    // empty.
    platform::Boxed<SdtProperties> properties = SdtProperties{};
    std::vector<InlineNode> content;
    std::vector<WrapperSpan> wrappers;  // around stretches of `content`

    bool operator==(const InlineSdt&) const;
};

struct MathEquation {
    static constexpr std::string_view type = "mathEquation";
    platform::ArenaString display;  // "block" or "inline"
    platform::ArenaString ommlXml;
    std::optional<std::string> plainText;
    bool operator==(const MathEquation&) const = default;
};

// An item is as large as its largest kind held in place: the kinds wider
// than a run are boxed, so the runs that make up most of a paragraph take
// no more room than a run. Read an item through `platform::get_if_unboxed`,
// `holds_unboxed` and `visit_unboxed`, which see through the boxes.
struct InlineNode {
    std::variant<Run, platform::ArenaBox<Hyperlink>, platform::ArenaBox<BookmarkStart>, BookmarkEnd,
                 platform::ArenaBox<SimpleField>, platform::ArenaBox<ComplexField>,
                 platform::ArenaBox<InlineSdt>, platform::ArenaBox<MathEquation>, RawInlineXml>
        value;

    bool operator==(const InlineNode&) const;
};

struct TrackedInline {
    TrackedInlineKind type = TrackedInlineKind::Insertion;
    TrackedChangeInfo info;
    std::vector<InlineNode> content;
    std::vector<WrapperSpan> wrappers;  // around stretches of `content`
    // Attributes besides its stamp's (mc:Ignorable, an extension's), as
    // written; a save writes them after its own.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;

    bool operator==(const TrackedInline&) const;
};

struct RangeStart {
    MoveRangeKind type = MoveRangeKind::MoveFrom;
    double id = 0;
    platform::ArenaString name;
    std::vector<RawAttribute> extraAttributes;  // the move's author and date among them
    bool operator==(const RangeStart&) const = default;
};

struct RangeEnd {
    MoveRangeKind type = MoveRangeKind::MoveFrom;
    double id = 0;
    std::vector<RawAttribute> extraAttributes;
    bool operator==(const RangeEnd&) const = default;
};

struct CommentRange {
    CommentRangeKind type = CommentRangeKind::Start;
    double id = 0;
    std::optional<double> offset;
    // Attributes besides its id, as written; a save writes them after it.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;
    bool operator==(const CommentRange&) const = default;
};

// As an inline item, the kinds wider than a run boxed.
struct ParagraphContent {
    std::variant<Run, platform::ArenaBox<Hyperlink>, platform::ArenaBox<BookmarkStart>, BookmarkEnd,
                 platform::ArenaBox<SimpleField>, platform::ArenaBox<ComplexField>,
                 platform::ArenaBox<InlineSdt>, platform::ArenaBox<MathEquation>, RawInlineXml,
                 platform::ArenaBox<TrackedInline>, platform::ArenaBox<RangeStart>, RangeEnd,
                 CommentRange>
        value;

    bool operator==(const ParagraphContent&) const;
};

// A paragraph's content, kept in the arena of the read that made it when
// there is one.
using ParagraphContentList = platform::ArenaVector<ParagraphContent>;

}  // namespace docx_parse
