/*
 * Defines the paragraph codec, the codecs for the content items only a paragraph holds, and a
 * union that reads each content item by its type word. Four word arrays serve twice: as the
 * spellings of the kind enums, and as the sets that route an item to the tracked-inline,
 * range-start, range-end or comment-range record. Any other word falls to the inline node union
 * from inline_json. The paragraph record nests formatting, property changes, list rendering and
 * section properties from their own codec files, and a second copy of it leaves content unwritten.
 */
#include "docx_parse/model_json/paragraph_json.hpp"

#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/field_json.hpp"
#include "docx_parse/model_json/numbering_json.hpp"
#include "docx_parse/model_json/paragraph_formatting_json.hpp"
#include "docx_parse/model_json/property_changes_json.hpp"
#include "docx_parse/model_json/run_json.hpp"
#include "docx_parse/model_json/section_json.hpp"

namespace docx_parse {

namespace json = platform::json;

namespace {

// Writes and checks the paragraph's type tag from Paragraph::type. Only the tag field of the
// paragraph record below uses it.
constexpr json::KindTextCodec PARAGRAPH_KIND{Paragraph::type};

// Each set's words also pick the item's reader in the content dispatch.
constexpr std::array<std::string_view, 4> TRACKED_INLINE_WORDS{"insertion", "deletion", "moveFrom",
                                                               "moveTo"};
// Starts and ends share the one MoveRangeKind enum. So the start words and the end words must list
// moveFrom and moveTo in the same order: a given kind is written as moveFromRangeStart on a start
// and as moveFromRangeEnd on an end.
constexpr std::array<std::string_view, 2> RANGE_START_WORDS{"moveFromRangeStart",
                                                            "moveToRangeStart"};
constexpr std::array<std::string_view, 2> RANGE_END_WORDS{"moveFromRangeEnd", "moveToRangeEnd"};
constexpr std::array<std::string_view, 2> COMMENT_RANGE_WORDS{"commentRangeStart",
                                                              "commentRangeEnd"};

}  // namespace

// Example: a TrackedInline of the third kind is written with type moveFrom. When read back, that
// same word routes the item to TRACKED_INLINE, because the dispatch below uses the same array.
constinit const json::NameCodec<TrackedInlineKind, 4> TRACKED_INLINE_KIND{"TrackedInlineKind",
                                                                          TRACKED_INLINE_WORDS};
constinit const json::NameCodec<MoveRangeKind, 2> RANGE_START_KIND{"RangeStartKind",
                                                                   RANGE_START_WORDS};
constinit const json::NameCodec<MoveRangeKind, 2> RANGE_END_KIND{"RangeEndKind", RANGE_END_WORDS};
constinit const json::NameCodec<CommentRangeKind, 2> COMMENT_RANGE_KIND{"CommentRangeKind",
                                                                        COMMENT_RANGE_WORDS};

using Tracked = TrackedInline;
// Five entries, two of them extension. The stamp is coded by TRACKED_CHANGE_INFO and the content
// by INLINE_NODE.
constinit const json::RecordCodec<Tracked, 5> TRACKED_INLINE = json::record<Tracked>(
    "TrackedInline", json::field<&Tracked::type>("type", TRACKED_INLINE_KIND),
    json::field<&Tracked::info>("info", TRACKED_CHANGE_INFO),
    json::field<&Tracked::content>("content", INLINE_NODE),
    json::field<&Tracked::wrappers>("wrappers", WRAPPER_SPAN).extension(),
    json::field<&Tracked::keptAttributes>("keptAttributes", RAW_ATTRIBUTE).extension());

// A move range's author and date are kept among its attributes: this
// system's own, objects only.
constinit const json::RecordCodec<RangeStart, 4> RANGE_START = json::record<RangeStart>(
    "RangeStart", json::field<&RangeStart::type>("type", RANGE_START_KIND),
    json::field<&RangeStart::id>("id", json::F64),
    json::field<&RangeStart::name>("name", json::ARENA_STR),
    json::field<&RangeStart::extraAttributes>("extraAttributes", RAW_ATTRIBUTE).extension());

// Unlike a start, an end has no name: only its kind, an F64 id and extension attributes.
constinit const json::RecordCodec<RangeEnd, 3> RANGE_END = json::record<RangeEnd>(
    "RangeEnd", json::field<&RangeEnd::type>("type", RANGE_END_KIND),
    json::field<&RangeEnd::id>("id", json::F64),
    json::field<&RangeEnd::extraAttributes>("extraAttributes", RAW_ATTRIBUTE).extension());

// offset is an F64 kept beside the id. The kind is read and written as commentRangeStart or
// commentRangeEnd through COMMENT_RANGE_KIND.
constinit const json::RecordCodec<CommentRange, 4> COMMENT_RANGE = json::record<CommentRange>(
    "CommentRange", json::field<&CommentRange::type>("type", COMMENT_RANGE_KIND),
    json::field<&CommentRange::id>("id", json::F64),
    json::field<&CommentRange::offset>("offset", json::F64),
    json::field<&CommentRange::keptAttributes>("keptAttributes", RAW_ATTRIBUTE).extension());

// The first nine alternatives are the inline kinds, read by the inline
// node's own union whatever their word; they are listed for writing.
constinit const ParagraphContentVariantCodec PARAGRAPH_CONTENT_VARIANTS =
    json::word_dispatch<ParagraphContentVariant>(
        "type", "paragraph content requires a string type", INLINE_NODE_VARIANTS,
        json::alt(Run::type, RUN), json::alt(Hyperlink::type, HYPERLINK),
        json::alt(BookmarkStart::type, BOOKMARK_START), json::alt(BookmarkEnd::type, BOOKMARK_END),
        json::alt(SimpleField::type, SIMPLE_FIELD), json::alt(ComplexField::type, COMPLEX_FIELD),
        json::alt(InlineSdt::type, INLINE_SDT), json::alt(MathEquation::type, MATH_EQUATION),
        json::alt(RawInlineXml::type, RAW_INLINE_XML),
        json::alt("trackedInline", TRACKED_INLINE).when_tag("type", TRACKED_INLINE_WORDS),
        json::alt("rangeStart", RANGE_START).when_tag("type", RANGE_START_WORDS),
        json::alt("rangeEnd", RANGE_END).when_tag("type", RANGE_END_WORDS),
        json::alt("commentRange", COMMENT_RANGE).when_tag("type", COMMENT_RANGE_WORDS));

// Routes each item through the dispatch above. Type moveTo lands in TRACKED_INLINE, moveToRangeEnd
// in RANGE_END and commentRangeStart in COMMENT_RANGE, while a word such as Run::type falls to the
// inline node union. An item whose type is not a string gets the message paragraph content
// requires a string type. The JSON of a ParagraphContent is that of its value variant.
constinit const ParagraphContentCodec PARAGRAPH_CONTENT =
    json::through_member<&ParagraphContent::value>(PARAGRAPH_CONTENT_VARIANTS);

// The mark's section properties as written, kept when no section reader ran,
// are this system's own: objects only.
using Para = Paragraph;
// Declared constexpr so both codecs below can be constant-initialized from it: a constinit
// variable cannot be read in another constant initializer, but a constexpr one can. Seventeen
// entries, two of them extension (wrappers and rawSectionPropertiesXml). extraAttributes is the
// only entry marked defaulted and omit_empty. The type key is a tag field with no member behind
// it.
constexpr json::RecordCodec<Para, 17> PARAGRAPH_FIELDS = json::record<Para>(
    "Paragraph", json::tag_field<Para>("type", PARAGRAPH_KIND),
    json::field<&Para::paraId>("paraId", json::STR),
    json::field<&Para::repeatedParaId>("repeatedParaId", json::BOOL),
    json::field<&Para::paraIdAttribute>("paraIdAttribute", json::STR),
    json::field<&Para::sourceOrdinal>("sourceOrdinal", json::U32),
    json::field<&Para::textId>("textId", json::STR),
    json::field<&Para::extraAttributes>("extraAttributes", RAW_ATTRIBUTE).defaulted().omit_empty(),
    json::field<&Para::formatting>("formatting", PARAGRAPH_FORMATTING),
    json::field<&Para::propertyChanges>("propertyChanges", PARAGRAPH_PROPERTY_CHANGE),
    json::field<&Para::pPrIns>("pPrIns", TRACKED_CHANGE_INFO),
    json::field<&Para::pPrDel>("pPrDel", TRACKED_CHANGE_INFO),
    json::field<&Para::content>("content", PARAGRAPH_CONTENT),
    json::field<&Para::wrappers>("wrappers", WRAPPER_SPAN).extension(),
    json::field<&Para::listRendering>("listRendering", LIST_RENDERING),
    json::field<&Para::renderedPageBreakBefore>("renderedPageBreakBefore", json::BOOL),
    json::field<&Para::sectionProperties>("sectionProperties", SECTION_PROPERTIES),
    json::field<&Para::rawSectionPropertiesXml>("rawSectionPropertiesXml", json::STR).extension());

// A plain copy of the full record, content included.
constinit const json::RecordCodec<Para, 17> PARAGRAPH = PARAGRAPH_FIELDS;
// The same 17 entries with content marked unwritten. It keeps the type RecordCodec<Paragraph, 17>,
// so the header declares both codecs alike.
constinit const json::RecordCodec<Para, 17> PARAGRAPH_WITHOUT_CONTENT =
    PARAGRAPH_FIELDS.unwritten("content");

}  // namespace docx_parse
