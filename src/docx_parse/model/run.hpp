#pragma once
// A run: one stretch of paragraph content with one set of character
// properties, and the twenty kinds of item it holds. Each item type names
// its `type` text for the JSON form.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "docx_parse/model/shared_text.hpp"
#include "docx_parse/model/text_formatting.hpp"
#include "docx_parse/model/tracked_change.hpp"
#include "platform/core/arena_string.hpp"
#include "platform/core/boxed.hpp"
#include "platform/core/open_name.hpp"
#include "platform/core/record_arena.hpp"
#include "platform/core/shareable_box.hpp"

namespace docx_parse {

// Drawing records are owned by the drawing readers; a run only holds them,
// shared and immutable once read.
struct Image;
struct Shape;
struct HorizontalRule;
struct Chart;

// Legacy form-field data of a field character (`w:ffData`).
struct FieldFormData {
    std::optional<std::string> name;
    std::optional<bool> enabled;
    std::optional<std::string> helpText;
    std::optional<std::string> statusText;
    std::optional<std::string> entryMacro;
    std::optional<std::string> exitMacro;
    std::optional<bool> calculateOnExit;
    std::optional<std::string> controlType;  // "text", "checkbox" or "dropDown"
    std::optional<std::string> defaultValue;
    std::optional<std::string> textType;
    std::optional<std::string> textFormat;
    std::optional<bool> checked;
    std::optional<bool> defaultChecked;
    std::optional<double> checkboxSize;  // half-points
    std::optional<std::vector<std::string>> listEntries;
    std::optional<double> selectedIndex;
    std::optional<double> maxLength;  // a text input's, in characters
    // Attributes of its on/off children not written as the writer writes
    // them ("1", "true"), kept as read.
    platform::Boxed<std::vector<KeptAttributes>> keptAttributes;

    bool operator==(const FieldFormData&) const = default;
};

// An item that holds nothing but its kind. The attributes its element was
// written with (markup-compatibility settings, an extension's) are kept as
// written for the save; boxed, so the item stays one pointer wide.
#define TDX_MARK_RUN_ITEM(Name, tag)                                   \
    struct Name {                                                      \
        static constexpr std::string_view type = tag;                  \
        platform::Boxed<std::vector<RawAttribute>> keptAttributes;     \
        bool operator==(const Name&) const = default;                  \
    };

struct RunText {
    static constexpr std::string_view type = "text";
    // In the arena of the read that made it, when there is one.
    platform::ArenaString text;
    // True when read with xml:space="preserve"; false when read without it
    // though its blanks would have asked for it; absent otherwise.
    std::optional<bool> preserveSpace;
    // Run content the model has no record of, kept as written in this
    // item's place for the save; `text` is what it shows: the fallback's
    // text of alternatives (as Word writes emoji), the base text of ruby,
    // nothing for the rest. Boxed: it is rare, and a run item is as large
    // as its largest kind.
    platform::Boxed<std::string> keptMarkup;
    // True when read as plain text (w:t) inside a deletion or a move-from,
    // where deleted text is written w:delText: a save writes it as read.
    std::optional<bool> plainInDeletion;
    // Ruby's guide text, the reading printed above the base `text` shows:
    // the save writes it with the kept markup; the exports carry it beside
    // the base. Absent for other text, and for ruby without a guide.
    platform::Boxed<std::string> rubyText;
    bool operator==(const RunText&) const = default;
};
TDX_MARK_RUN_ITEM(RunTab, "tab")
struct RunBreak {
    static constexpr std::string_view type = "break";
    // Boxed, as RunText's markup.
    platform::Boxed<std::string> breakType;  // "page", "column", "textWrapping"
    platform::Boxed<std::string> clear;      // "none", "left", "right", "all"
    // True when read from a carriage return (w:cr), which a save writes
    // back as one; absent otherwise.
    std::optional<bool> carriageReturn;
    // Attributes the record does not hold as written (a type or clear it
    // does not know, names it does not read); a save writes them after its
    // own.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;
    bool operator==(const RunBreak&) const = default;
};
struct RunSymbol {
    static constexpr std::string_view type = "symbol";
    platform::ArenaString font;
    platform::ArenaString char_;  // "char" in the JSON form
    // Attributes the record does not read, as written; a save writes them
    // after its own.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;
    bool operator==(const RunSymbol&) const = default;
};
struct FootnoteReference {
    static constexpr std::string_view type = "footnoteRef";
    double id = 0;
    std::optional<bool> customMarkFollows;  // only ever true
    // Attributes the record does not hold as written (a mark flag in
    // another word than "1"); a save writes them in place of its own.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;
    bool operator==(const FootnoteReference&) const = default;
};
struct EndnoteReference {
    static constexpr std::string_view type = "endnoteRef";
    double id = 0;
    std::optional<bool> customMarkFollows;
    // As a footnote reference's.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;
    bool operator==(const EndnoteReference&) const = default;
};
TDX_MARK_RUN_ITEM(FootnoteRefMark, "footnoteRefMark")
TDX_MARK_RUN_ITEM(EndnoteRefMark, "endnoteRefMark")
TDX_MARK_RUN_ITEM(RunSeparator, "separator")
TDX_MARK_RUN_ITEM(ContinuationSeparator, "continuationSeparator")
struct CommentReference {
    static constexpr std::string_view type = "commentReference";
    std::optional<double> id;
    // Attributes besides its id, as written; a save writes them after it.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;
    bool operator==(const CommentReference&) const = default;
};
// The field-character types the engine tells apart. A word read from JSON
// outside these is kept as written.
enum class FieldCharType : std::uint8_t { Begin, Separate, End };
inline constexpr std::array<std::string_view, 3> FIELD_CHAR_TYPE_NAMES{"begin", "separate", "end"};
using FieldCharTypeName = platform::OpenName<FieldCharType, FIELD_CHAR_TYPE_NAMES>;
struct FieldChar {
    static constexpr std::string_view type = "fieldChar";
    FieldCharTypeName charType = FieldCharType::Begin;
    std::optional<bool> fldLock;  // only ever true
    std::optional<bool> dirty;    // only ever true
    platform::Boxed<FieldFormData> formData;
    // Children other than the form-field data (a field's stored data), as
    // written.
    platform::Boxed<std::vector<std::string>> extraElements;
    // Attributes the record does not hold as written: a fldLock or dirty in
    // a word other than the writer's "true", and names the reader does not
    // read; a save writes them in place of its own.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;
    bool operator==(const FieldChar&) const = default;
};
struct InstrText {
    static constexpr std::string_view type = "instrText";
    platform::ArenaString text;
    // As RunText's: the space attribute as read, where it differs from
    // what the text's blanks would ask for.
    std::optional<bool> preserveSpace;
    // As RunText's: read as w:instrText inside a deletion or a move-from.
    std::optional<bool> plainInDeletion;
    // Attributes besides the space setting (mc:Ignorable), as written; a
    // save writes them after its own.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;
    bool operator==(const InstrText&) const = default;
};
TDX_MARK_RUN_ITEM(SoftHyphen, "softHyphen")
TDX_MARK_RUN_ITEM(NoBreakHyphen, "noBreakHyphen")
// Each drawing item read from a document keeps the markup it was read from
// as its `source`: the whole drawing, pict, object or alternate-content
// element, shared by every item read from it. A save writes the source once
// in place of those items, so nothing the model does not hold is lost. The
// source is not part of an item's JSON form; code that builds or changes an
// item leaves it without one.
struct RunDrawing {
    static constexpr std::string_view type = "drawing";
    std::shared_ptr<const Image> image;
    std::optional<SharedText> source;
    bool operator==(const RunDrawing&) const;  // by value, drawing record included
};
struct RunShape {
    static constexpr std::string_view type = "shape";
    std::shared_ptr<const Shape> shape;
    std::optional<SharedText> source;
    bool operator==(const RunShape&) const;  // by value, drawing record included
};
struct RunHorizontalRule {
    static constexpr std::string_view type = "horizontalRule";
    std::shared_ptr<const HorizontalRule> rule;
    std::optional<SharedText> source;
    bool operator==(const RunHorizontalRule&) const;  // by value, drawing record included
};
struct RunChart {
    static constexpr std::string_view type = "chart";
    std::shared_ptr<const Chart> chart;
    std::optional<SharedText> source;
    bool operator==(const RunChart&) const;  // by value, drawing record included
};
// Drawing markup kept whole: the placeholder the run reader leaves for the
// drawing reader, or what that reader cannot represent.
struct OpaqueDrawing {
    static constexpr std::string_view type = "opaqueDrawing";
    platform::ArenaString kind;  // "drawing", "pict", "object", "alternateContent"
    platform::ArenaString xml;
    bool operator==(const OpaqueDrawing&) const = default;
};

#undef TDX_MARK_RUN_ITEM

using RunContent =
    std::variant<RunText, RunTab, RunBreak, RunSymbol, FootnoteReference, EndnoteReference,
                 FootnoteRefMark, EndnoteRefMark, RunSeparator, ContinuationSeparator,
                 CommentReference, FieldChar, InstrText, SoftHyphen, NoBreakHyphen, RunDrawing,
                 RunShape, RunHorizontalRule, RunChart, OpaqueDrawing>;

using RunContentList = platform::ArenaVector<RunContent>;

struct Run {
    static constexpr std::string_view type = "run";
    // Direct formatting only; runs read with equal formatting hold one record.
    platform::ShareableBox<TextFormatting> formatting;
    platform::Boxed<std::vector<RunPropertyChange>> propertyChanges;
    // Kept in the arena of the read that made the run, when there is one.
    RunContentList content;

    bool operator==(const Run&) const = default;
};

}  // namespace docx_parse
