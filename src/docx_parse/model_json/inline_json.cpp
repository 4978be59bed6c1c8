/*
 * Defines the JSON codecs for the inline node kinds and the union that reads any of them. Each
 * kind is a record whose first entry is its own "type" tag. kind() wraps each record as a union
 * alternative, and the untagged union lists the nine with the run first. INLINE_NODE then reads
 * and writes an InlineNode through its value member. Hyperlinks and inline content controls hold
 * inline nodes again, so these codecs and INLINE_NODE refer to each other through the header's
 * declarations.
 */
#include "docx_parse/model_json/inline_json.hpp"

#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/field_json.hpp"
#include "docx_parse/model_json/run_json.hpp"
#include "docx_parse/model_json/sdt_properties_json.hpp"
#include "docx_parse/model_json/shared_holders.hpp"

namespace docx_parse {

namespace json = platform::json;

namespace {

constinit const json::TypeTagCodec BOOKMARK_START_TAG = json::type_tag(BookmarkStart::type);
constinit const json::TypeTagCodec BOOKMARK_END_TAG = json::type_tag(BookmarkEnd::type);
constinit const json::TypeTagCodec HYPERLINK_TAG = json::type_tag(Hyperlink::type);
constinit const json::TypeTagCodec INLINE_SDT_TAG = json::type_tag(InlineSdt::type);
constinit const json::TypeTagCodec MATH_EQUATION_TAG = json::type_tag(MathEquation::type);
constinit const json::TypeTagCodec RAW_XML_TAG = json::type_tag(RawInlineXml::type);

// An inline kind, tried only for its own word.
template <class Node>
constexpr auto kind(const auto& codec) {
    // alt names the alternative by the node's type word, and when_tag limits it to objects whose
    // "type" holds that same word.
    return json::alt(Node::type, codec).when_tag("type", {Node::type});
}

}  // namespace

// Both bookmark records share this one-number position record.
constinit const json::RecordCodec<ContentPosition, 1> CONTENT_POSITION =
    json::record<ContentPosition>("ContentPosition",
                                  json::field<&ContentPosition::offset>("offset", json::F64));

using Start = BookmarkStart;
constinit const json::RecordCodec<Start, 7> BOOKMARK_START = json::record<Start>(
    "BookmarkStart", json::tag_field<Start>("type", BOOKMARK_START_TAG),
    json::field<&Start::id>("id", json::F64), json::field<&Start::name>("name", json::ARENA_STR),
    json::field<&Start::colFirst>("colFirst", json::F64),
    json::field<&Start::colLast>("colLast", json::F64),
    json::field<&Start::position>("position", CONTENT_POSITION),
    json::field<&Start::keptAttributes>("keptAttributes", RAW_ATTRIBUTE).extension());

using End = BookmarkEnd;
constinit const json::RecordCodec<End, 4> BOOKMARK_END = json::record<End>(
    "BookmarkEnd", json::tag_field<End>("type", BOOKMARK_END_TAG),
    json::field<&End::id>("id", json::F64),
    json::field<&End::position>("position", CONTENT_POSITION),
    json::field<&End::keptAttributes>("keptAttributes", RAW_ATTRIBUTE).extension());

using Link = Hyperlink;
// children and structuredChildren both use INLINE_NODE, so a hyperlink nests further inline nodes,
// hyperlinks included; the two extension entries carry wrappers and kept attributes.
constinit const json::RecordCodec<Link, 12> HYPERLINK = json::record<Link>(
    "Hyperlink", json::tag_field<Link>("type", HYPERLINK_TAG),
    json::field<&Link::rId>("rId", json::STR), json::field<&Link::href>("href", json::STR),
    json::field<&Link::anchor>("anchor", json::STR),
    json::field<&Link::tooltip>("tooltip", json::STR),
    json::field<&Link::target>("target", json::STR),
    json::field<&Link::history>("history", json::BOOL),
    json::field<&Link::docLocation>("docLocation", json::STR),
    json::field<&Link::children>("children", INLINE_NODE),
    json::field<&Link::structuredChildren>("structuredChildren", INLINE_NODE),
    json::field<&Link::wrappers>("wrappers", WRAPPER_SPAN).extension(),
    json::field<&Link::keptAttributes>("keptAttributes", RAW_ATTRIBUTE).extension());

// properties is the only entry in this file marked required; content reuses INLINE_NODE.
constinit const json::RecordCodec<InlineSdt, 4> INLINE_SDT = json::record<InlineSdt>(
    "InlineSdt", json::tag_field<InlineSdt>("type", INLINE_SDT_TAG),
    json::field<&InlineSdt::properties>("properties", SDT_PROPERTIES).required(),
    json::field<&InlineSdt::content>("content", INLINE_NODE),
    json::field<&InlineSdt::wrappers>("wrappers", WRAPPER_SPAN).extension());

using Math = MathEquation;
constinit const json::RecordCodec<Math, 4> MATH_EQUATION =
    json::record<Math>("MathEquation", json::tag_field<Math>("type", MATH_EQUATION_TAG),
                       json::field<&Math::display>("display", json::ARENA_STR),
                       json::field<&Math::ommlXml>("ommlXml", json::ARENA_STR),
                       json::field<&Math::plainText>("plainText", json::STR));

using Raw = RawInlineXml;
// sourceOrdinal is read as an unsigned 32-bit value, unlike the doubles used for the other numbers
// here.
constinit const json::RecordCodec<Raw, 3> RAW_INLINE_XML =
    json::record<Raw>("RawInlineXml", json::tag_field<Raw>("type", RAW_XML_TAG),
                      json::field<&Raw::xml>("xml", json::STR),
                      json::field<&Raw::sourceOrdinal>("sourceOrdinal", json::U32));

// Nine alternatives, matching the 9 in InlineNodeVariantCodec. Run is wrapped by kind() like the
// others, so Run::type supplies its guard word.
constinit const InlineNodeVariantCodec INLINE_NODE_VARIANTS = json::untagged<InlineNodeVariant>(
    "InlineNode", kind<Run>(RUN), kind<Hyperlink>(HYPERLINK), kind<BookmarkStart>(BOOKMARK_START),
    kind<BookmarkEnd>(BOOKMARK_END), kind<SimpleField>(SIMPLE_FIELD),
    kind<ComplexField>(COMPLEX_FIELD), kind<InlineSdt>(INLINE_SDT),
    kind<MathEquation>(MATH_EQUATION), kind<RawInlineXml>(RAW_INLINE_XML));

// INLINE_NODE is the codec other files use for inline content. It goes through InlineNode::value
// to the variant union above.
constinit const InlineNodeCodec INLINE_NODE =
    json::through_member<&InlineNode::value>(INLINE_NODE_VARIANTS);

}  // namespace docx_parse
