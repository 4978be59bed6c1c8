/*
 * Defines the JSON codecs for whole stories and for the sections of the body. Notes, headers and
 * footers, and the body all share the root_bindings field spec, and each story's blocks go through
 * BLOCK_CONTENT. The body also nests SECTION, SECTION_PROPERTIES and COMMENT.
 */
#include "docx_parse/model_json/story_json.hpp"

#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/comment_json.hpp"
#include "docx_parse/model_json/section_json.hpp"
#include "docx_parse/model_json/table_json.hpp"
#include "docx_parse/model_json/watermark_json.hpp"

namespace docx_parse {

namespace json = platform::json;

// The root's namespace declarations: left out when there are none, and
// then read back as none; a list that is there must be a list.
template <class Story>
constexpr auto root_bindings() {
    // A template over the story type, so one spec serves Note, HeaderFooter and DocumentBody; each
    // of these must have a customRootBindings member. Being constexpr lets the result appear in
    // the constinit initializers below.
    return json::field<&Story::customRootBindings>("customRootBindings", RAW_ATTRIBUTE)
        .defaulted_empty()
        .omit_empty();
}

// sourceOrdinal is the only U32 field in these files, while id is read through F64.
constinit const json::RecordCodec<Note, 8> NOTE = json::record<Note>(
    "Note", json::field<&Note::type>("type", json::STR), json::field<&Note::id>("id", json::F64),
    json::field<&Note::noteType>("noteType", json::STR),
    json::field<&Note::content>("content", BLOCK_CONTENT), root_bindings<Note>(),
    json::field<&Note::verbatimXml>("verbatimXml", json::STR),
    json::field<&Note::sourceOrdinal>("sourceOrdinal", json::U32),
    json::field<&Note::wrappers>("wrappers", WRAPPER_SPAN).extension());

using Story = HeaderFooter;
// Same shape as NOTE but without id, verbatimXml and sourceOrdinal, and with a watermark added.
constinit const json::RecordCodec<Story, 6> HEADER_FOOTER = json::record<Story>(
    "HeaderFooter", json::field<&Story::type>("type", json::STR),
    json::field<&Story::hdrFtrType>("hdrFtrType", json::STR),
    json::field<&Story::content>("content", BLOCK_CONTENT), root_bindings<Story>(),
    json::field<&Story::watermark>("watermark", WATERMARK),
    json::field<&Story::wrappers>("wrappers", WRAPPER_SPAN).extension());

// A section takes no root bindings or wrappers, only an id, its properties and its own blocks.
constinit const json::RecordCodec<Section, 3> SECTION =
    json::record<Section>("Section", json::field<&Section::id>("id", json::STR),
                          json::field<&Section::properties>("properties", SECTION_PROPERTIES),
                          json::field<&Section::content>("content", BLOCK_CONTENT));

using Body = DocumentBody;
// The body carries both content and sections, and finalSectionProperties uses SECTION_PROPERTIES
// without a SECTION around it. wrappers and rootElements are the two fields marked as extensions.
constinit const json::RecordCodec<Body, 7> DOCUMENT_BODY = json::record<Body>(
    "DocumentBody", json::field<&Body::content>("content", BLOCK_CONTENT),
    json::field<&Body::sections>("sections", SECTION),
    json::field<&Body::finalSectionProperties>("finalSectionProperties", SECTION_PROPERTIES),
    root_bindings<Body>(), json::field<&Body::comments>("comments", COMMENT),
    json::field<&Body::wrappers>("wrappers", WRAPPER_SPAN).extension(),
    json::field<&Body::rootElements>("rootElements", PLACED_RAW_XML).extension());

}  // namespace docx_parse
