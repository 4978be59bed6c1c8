/*
 * Defines the codecs for a run and for the items of its content. Most item records carry the
 * struct variant prefix, so their array form is named as a variant of RunContent. Items with no
 * content of their own share one unit template, and the two note references share another.
 * RUN_CONTENT joins the twenty item codecs into a union keyed by type, each tag taken from the
 * item type's own constant, and RUN nests that union with the run's formatting and property
 * changes. The drawing, shape, horizontal rule and chart codecs come from drawing_items_json.
 */
#include "docx_parse/model_json/run_json.hpp"

#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/drawing_items_json.hpp"
#include "docx_parse/model_json/property_changes_json.hpp"
#include "docx_parse/model_json/text_formatting_json.hpp"
#include "platform/json/open_name_codec.hpp"

namespace docx_parse {

namespace json = platform::json;

using Form = FieldFormData;
// Eighteen entries, the last an extension. checkboxSize, selectedIndex and maxLength are F64
// numbers, and enabled, calculateOnExit, checked and defaultChecked are the four flags. Within
// this file, only FIELD_CHAR's formData uses this codec.
constinit const json::RecordCodec<Form, 18> FIELD_FORM_DATA = json::record<Form>(
    "FieldFormData", json::field<&Form::name>("name", json::STR),
    json::field<&Form::enabled>("enabled", json::BOOL),
    json::field<&Form::helpText>("helpText", json::STR),
    json::field<&Form::statusText>("statusText", json::STR),
    json::field<&Form::entryMacro>("entryMacro", json::STR),
    json::field<&Form::exitMacro>("exitMacro", json::STR),
    json::field<&Form::calculateOnExit>("calculateOnExit", json::BOOL),
    json::field<&Form::controlType>("controlType", json::STR),
    json::field<&Form::defaultValue>("defaultValue", json::STR),
    json::field<&Form::textType>("textType", json::STR),
    json::field<&Form::textFormat>("textFormat", json::STR),
    json::field<&Form::checked>("checked", json::BOOL),
    json::field<&Form::defaultChecked>("defaultChecked", json::BOOL),
    json::field<&Form::checkboxSize>("checkboxSize", json::F64),
    json::field<&Form::listEntries>("listEntries", json::STR),
    json::field<&Form::selectedIndex>("selectedIndex", json::F64),
    json::field<&Form::maxLength>("maxLength", json::F64),
    json::field<&Form::keptAttributes>("keptAttributes", KEPT_ATTRIBUTES).extension());

namespace {

// The items' own fields; the tag is the union's. Their array forms are named
// as variants of the union ("struct variant RunContent::Text with 2 elements").
constexpr std::string_view VARIANT = "struct variant";

// Kept run content without a record, and a field character's children
// beside its form data, are this system's own: objects only.
constinit const json::RecordCodec<RunText, 5> TEXT =
    json::record<RunText>(
        "RunContent::Text", json::field<&RunText::text>("text", json::ARENA_STR),
        json::field<&RunText::preserveSpace>("preserveSpace", json::BOOL),
        json::field<&RunText::keptMarkup>("keptMarkup", json::STR).extension(),
        json::field<&RunText::plainInDeletion>("plainInDeletion", json::BOOL).extension(),
        json::field<&RunText::rubyText>("rubyText", json::STR).extension())
        .with_prefix(VARIANT);
// breakType and clear stay strings and carriageReturn is a flag. keptAttributes is the single
// extension entry.
constinit const json::RecordCodec<RunBreak, 4> BREAK =
    json::record<RunBreak>(
        "RunContent::Break", json::field<&RunBreak::breakType>("breakType", json::STR),
        json::field<&RunBreak::clear>("clear", json::STR),
        json::field<&RunBreak::carriageReturn>("carriageReturn", json::BOOL),
        json::field<&RunBreak::keptAttributes>("keptAttributes", RAW_ATTRIBUTE).extension())
        .with_prefix(VARIANT);
// The member char_ is written under the key char. Among the item records, it is the one key
// spelled differently from its member.
constinit const json::RecordCodec<RunSymbol, 3> SYMBOL =
    json::record<RunSymbol>(
        "RunContent::Symbol", json::field<&RunSymbol::font>("font", json::ARENA_STR),
        json::field<&RunSymbol::char_>("char", json::ARENA_STR),
        json::field<&RunSymbol::keptAttributes>("keptAttributes", RAW_ATTRIBUTE).extension())
        .with_prefix(VARIANT);

// Shared by footnote and endnote references, which differ only in type and record name, for
// instance RunContent::FootnoteRef. Because it is constexpr, its result can initialize a constinit
// codec.
template <class NoteReference>
constexpr json::RecordCodec<NoteReference, 3> note_reference(std::string_view name) {
    return json::record<NoteReference>(
               name, json::field<&NoteReference::id>("id", json::F64),
               json::field<&NoteReference::customMarkFollows>("customMarkFollows", json::BOOL),
               json::field<&NoteReference::keptAttributes>("keptAttributes", RAW_ATTRIBUTE)
                   .extension())
        .with_prefix(VARIANT);
}
constinit const json::RecordCodec<FootnoteReference, 3> FOOTNOTE_REF =
    note_reference<FootnoteReference>("RunContent::FootnoteRef");
constinit const json::RecordCodec<EndnoteReference, 3> ENDNOTE_REF =
    note_reference<EndnoteReference>("RunContent::EndnoteRef");

// Like a note reference but without customMarkFollows: only the id and kept attributes.
constinit const json::RecordCodec<CommentReference, 2> COMMENT_REFERENCE =
    json::record<CommentReference>(
        "RunContent::CommentReference", json::field<&CommentReference::id>("id", json::F64),
        json::field<&CommentReference::keptAttributes>("keptAttributes", RAW_ATTRIBUTE)
            .extension())
        .with_prefix(VARIANT);

// An item of no content of its own is the unit it always was; the
// attributes kept with it are this system's own.
template <class Mark>
constexpr json::RecordCodec<Mark, 1> mark() {
    // Each unit item is named unit rather than RunContent::something, carries no struct variant
    // prefix, and has keptAttributes as its only entry.
    return json::record<Mark>(
        "unit", json::field<&Mark::keptAttributes>("keptAttributes", RAW_ATTRIBUTE).extension());
}
// Seven item types share the unit form: the tab, both reference marks, both separators, and the
// soft and no-break hyphens.
constinit const json::RecordCodec<RunTab, 1> TAB = mark<RunTab>();
constinit const json::RecordCodec<FootnoteRefMark, 1> FOOTNOTE_REF_MARK = mark<FootnoteRefMark>();
constinit const json::RecordCodec<EndnoteRefMark, 1> ENDNOTE_REF_MARK = mark<EndnoteRefMark>();
constinit const json::RecordCodec<RunSeparator, 1> SEPARATOR = mark<RunSeparator>();
constinit const json::RecordCodec<ContinuationSeparator, 1> CONTINUATION_SEPARATOR =
    mark<ContinuationSeparator>();
constinit const json::RecordCodec<SoftHyphen, 1> SOFT_HYPHEN = mark<SoftHyphen>();
constinit const json::RecordCodec<NoBreakHyphen, 1> NO_BREAK_HYPHEN = mark<NoBreakHyphen>();
// Default-constructed. charType goes through this open name codec rather than a fixed word list
// like the paragraph kinds.
constinit const json::OpenNameCodec<FieldCharTypeName> FIELD_CHAR_TYPE;
// Six entries. formData nests the whole FIELD_FORM_DATA record, and extraElements and
// keptAttributes are extensions.
constinit const json::RecordCodec<FieldChar, 6> FIELD_CHAR =
    json::record<FieldChar>(
        "RunContent::FieldChar", json::field<&FieldChar::charType>("charType", FIELD_CHAR_TYPE),
        json::field<&FieldChar::fldLock>("fldLock", json::BOOL),
        json::field<&FieldChar::dirty>("dirty", json::BOOL),
        json::field<&FieldChar::formData>("formData", FIELD_FORM_DATA),
        json::field<&FieldChar::extraElements>("extraElements", json::STR).extension(),
        json::field<&FieldChar::keptAttributes>("keptAttributes", RAW_ATTRIBUTE).extension())
        .with_prefix(VARIANT);
// Shares text, preserveSpace and the extension plainInDeletion with RunText. In place of kept
// markup and ruby text, it keeps raw attributes.
constinit const json::RecordCodec<InstrText, 4> INSTR_TEXT =
    json::record<InstrText>(
        "RunContent::InstrText", json::field<&InstrText::text>("text", json::ARENA_STR),
        json::field<&InstrText::preserveSpace>("preserveSpace", json::BOOL),
        json::field<&InstrText::plainInDeletion>("plainInDeletion", json::BOOL).extension(),
        json::field<&InstrText::keptAttributes>("keptAttributes", RAW_ATTRIBUTE).extension())
        .with_prefix(VARIANT);
// Only kind and xml, both arena strings, with no extension entries.
constinit const json::RecordCodec<OpaqueDrawing, 2> OPAQUE_DRAWING =
    json::record<OpaqueDrawing>("RunContent::OpaqueDrawing",
                                json::field<&OpaqueDrawing::kind>("kind", json::ARENA_STR),
                                json::field<&OpaqueDrawing::xml>("xml", json::ARENA_STR))
        .with_prefix(VARIANT);

// Pairs an item type with its codec under the tag word Item::type, so changing an item type's type
// constant changes its JSON tag.
template <class Item>
constexpr auto item(const auto& codec) {
    return json::alt(Item::type, codec);
}

// The run's own fixed tag, from Run::type.
constinit const json::TypeTagCodec RUN_TAG = json::type_tag(Run::type);

}  // namespace

// Twenty alternatives, matching the 20 in the type, keyed by type. Example: an item whose type
// equals InstrText::type is read by INSTR_TEXT. Adding an item type needs its codec, an item entry
// here, and the new count both here and in the header.
constinit const json::UnionCodec<RunContent, 20> RUN_CONTENT = json::tagged<RunContent>(
    "RunContent", "type", item<RunText>(TEXT), item<RunTab>(TAB), item<RunBreak>(BREAK),
    item<RunSymbol>(SYMBOL), item<FootnoteReference>(FOOTNOTE_REF),
    item<EndnoteReference>(ENDNOTE_REF), item<FootnoteRefMark>(FOOTNOTE_REF_MARK),
    item<EndnoteRefMark>(ENDNOTE_REF_MARK), item<RunSeparator>(SEPARATOR),
    item<ContinuationSeparator>(CONTINUATION_SEPARATOR),
    item<CommentReference>(COMMENT_REFERENCE), item<FieldChar>(FIELD_CHAR),
    item<InstrText>(INSTR_TEXT), item<SoftHyphen>(SOFT_HYPHEN),
    item<NoBreakHyphen>(NO_BREAK_HYPHEN),
    item<RunDrawing>(RUN_DRAWING), item<RunShape>(RUN_SHAPE),
    item<RunHorizontalRule>(RUN_HORIZONTAL_RULE), item<RunChart>(RUN_CHART),
    item<OpaqueDrawing>(OPAQUE_DRAWING));

// Four entries: the tag, the text formatting, the property change coded by RUN_PROPERTY_CHANGE,
// and content, each of whose items goes through RUN_CONTENT.
constinit const json::RecordCodec<Run, 4> RUN =
    json::record<Run>("Run", json::tag_field<Run>("type", RUN_TAG),
                      json::field<&Run::formatting>("formatting", TEXT_FORMATTING),
                      json::field<&Run::propertyChanges>("propertyChanges", RUN_PROPERTY_CHANGE),
                      json::field<&Run::content>("content", RUN_CONTENT));

}  // namespace docx_parse
