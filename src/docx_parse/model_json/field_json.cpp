/*
 * Defines the JSON codecs for the two field kinds and for the structured content and field-tree
 * records they share. Each field record's first entry is a "type" tag made from that field's own
 * type word. The simple field reuses the run codec. The complex field also reuses the text
 * formatting and form-data codecs. The structured content reaches back into inline nodes and
 * blocks, so fields, runs and inline nodes read one another recursively. Every codec here is
 * constinit, so it is built during constant initialization and can be used by other files' codecs
 * without regard to start-up order.
 */
#include "docx_parse/model_json/field_json.hpp"

#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/inline_json.hpp"
#include "docx_parse/model_json/run_json.hpp"
#include "docx_parse/model_json/shared_holders.hpp"
#include "docx_parse/model_json/text_formatting_json.hpp"

namespace docx_parse {

namespace json = platform::json;

namespace {

// Tag codecs made once from each field's type word. The tag fields below carry that word under
// "type", the key the inline union's guard looks at before it tries a field record.
constinit const json::TypeTagCodec SIMPLE_FIELD_TAG = json::type_tag(SimpleField::type);
constinit const json::TypeTagCodec COMPLEX_FIELD_TAG = json::type_tag(ComplexField::type);

}  // namespace

using Content = StructuredFieldContent;
constinit const json::RecordCodec<Content, 2> STRUCTURED_FIELD_CONTENT = json::record<Content>(
    "StructuredFieldContent", json::field<&Content::inline_>("inline", INLINE_NODE),
    json::field<&Content::blocks>("blocks", BLOCK_CONTENT));

using Tree = StructuredFieldTree;
// children is given this same codec, named inside its own initializer, so a tree reads its
// subtrees with the record being defined; version is read as a double.
constinit const json::RecordCodec<Tree, 5> STRUCTURED_FIELD_TREE =
    json::record<Tree>("StructuredFieldTree", json::field<&Tree::version>("version", json::F64),
                       json::field<&Tree::code>("code", STRUCTURED_FIELD_CONTENT),
                       json::field<&Tree::result>("result", STRUCTURED_FIELD_CONTENT),
                       json::field<&Tree::children>("children", STRUCTURED_FIELD_TREE),
                       json::field<&Tree::displayMode>("displayMode", json::STR));

using Simple = SimpleField;
// The count 9 covers every entry listed, the type tag included. It must equal the count in the
// header's declaration, or the definition and the extern declaration would name different types.
constinit const json::RecordCodec<Simple, 9> SIMPLE_FIELD = json::record<Simple>(
    "SimpleField", json::tag_field<Simple>("type", SIMPLE_FIELD_TAG),
    json::field<&Simple::instruction>("instruction", json::ARENA_STR),
    json::field<&Simple::fieldType>("fieldType", json::ARENA_STR),
    json::field<&Simple::content>("content", RUN),
    json::field<&Simple::fldLock>("fldLock", json::BOOL),
    json::field<&Simple::dirty>("dirty", json::BOOL),
    json::field<&Simple::structuredResult>("structuredResult", STRUCTURED_FIELD_CONTENT),
    json::field<&Simple::fieldTree>("fieldTree", STRUCTURED_FIELD_TREE),
    json::field<&Simple::keptAttributes>("keptAttributes", RAW_ATTRIBUTE).extension());

// This system's own record: objects only.
using CharacterRuns = FieldCharacterRuns;
constinit const json::RecordCodec<CharacterRuns, 3> FIELD_CHARACTER_RUNS =
    json::record<CharacterRuns>("FieldCharacterRuns",
                                json::field<&CharacterRuns::begin>("begin", RUN),
                                json::field<&CharacterRuns::separate>("separate", RUN),
                                json::field<&CharacterRuns::end>("end", RUN))
        .objects_only();

// The begin character's form data and other children, which the field took
// over with its run, are this system's own: objects only.
using Complex = ComplexField;
constinit const json::RecordCodec<Complex, 14> COMPLEX_FIELD = json::record<Complex>(
    "ComplexField", json::tag_field<Complex>("type", COMPLEX_FIELD_TAG),
    json::field<&Complex::instruction>("instruction", json::ARENA_STR),
    json::field<&Complex::fieldType>("fieldType", json::ARENA_STR),
    json::field<&Complex::fieldCode>("fieldCode", RUN),
    json::field<&Complex::fieldResult>("fieldResult", RUN),
    json::field<&Complex::formatting>("formatting", TEXT_FORMATTING),
    json::field<&Complex::fldLock>("fldLock", json::BOOL),
    json::field<&Complex::dirty>("dirty", json::BOOL),
    json::field<&Complex::structuredCode>("structuredCode", STRUCTURED_FIELD_CONTENT),
    json::field<&Complex::structuredResult>("structuredResult", STRUCTURED_FIELD_CONTENT),
    json::field<&Complex::fieldTree>("fieldTree", STRUCTURED_FIELD_TREE),
    json::field<&Complex::formData>("formData", FIELD_FORM_DATA).extension(),
    json::field<&Complex::extraElements>("extraElements", json::STR).extension(),
    json::field<&Complex::characterRuns>("characterRuns", FIELD_CHARACTER_RUNS).extension());

}  // namespace docx_parse
