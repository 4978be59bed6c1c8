/*
 * Dispatches each inline node kind to its writer; write_inline_node visits a node's variant with
 * InlineWriter. Simple fields become w:fldSimple. Complex fields become begin, code, separate,
 * result and end runs: either the field-character runs read from the document are replayed, or new
 * runs are built that share one set of run properties. Structured content that is inline only is
 * preferred over plain run lists, and nested nodes recurse through write_inline_node with the same
 * context. Math and raw inline markup are validated and then written verbatim.
 */
#include "docx_parse/serializer/inline.hpp"

#include "docx_parse/serializer/content_control.hpp"
#include "docx_parse/serializer/extra_elements.hpp"
#include "docx_parse/serializer/fragments.hpp"
#include "docx_parse/serializer/hyperlink.hpp"
#include "docx_parse/serializer/run.hpp"
#include "docx_parse/serializer/run_properties.hpp"
#include "docx_parse/serializer/xml_writer.hpp"

namespace docx_parse::serializer {

namespace {

// The start tag is built by hand and ends at '>' without its content. This suits
// with_kept_attributes, which rewrites only up to the first '>' and copies the rest as it stands.
WriteResult write_simple_field(const SimpleField& field, SerializerContext& context) {
    std::string out = "<w:fldSimple w:instr=\"";
    write_escaped_attribute(field.instruction, out);
    out += '"';
    // Only a true flag is written; false and absent both leave the attribute out.
    if (field.fldLock.value_or(false)) out += " w:fldLock=\"true\"";
    if (field.dirty.value_or(false)) out += " w:dirty=\"true\"";
    out += '>';
    if (field.keptAttributes) out = with_kept_attributes(out, *field.keptAttributes);
    // structured_items returns null when the structured result holds blocks, so such a field falls
    // back to its plain content runs here.
    if (const auto* items = structured_items(field.structuredResult)) {
        for (const InlineNode& node : *items) out += TDX_TRY(write_inline_node(node, context));
    } else {
        for (const Run& run : field.content) out += TDX_TRY(write_run(run, context));
    }
    out += "</w:fldSimple>";
    return out;
}

WriteResult write_begin_field_char(const ComplexField& field) {
    XmlWriter w(80);
    w.start_element("w:fldChar");
    w.attribute("w:fldCharType", "begin");
    if (field.fldLock.value_or(false)) w.attribute("w:fldLock", "true");
    // Form data comes first, then each kept child, validated one by one, inside the begin
    // w:fldChar.
    if (field.formData) write_form_field_data(w, *field.formData);
    if (field.extraElements)
        for (const std::string& kept : *field.extraElements) {
            TDX_TRY_VOID(validate_replayed_fragment(kept));
            w.write_raw(kept);
        }
    w.end_element();
    return std::move(w).finish();
}

// A field's code: the structured code (a field nested in the code, an IF
// that tests a PAGE, lives only there), its runs, or an instruction run
// made with the given properties.
WriteResult write_field_code(const ComplexField& field, std::string_view properties,
                             SerializerContext& context) {
    std::string out;
    // Order of preference: structured inline code, then the code runs, then a single instruction
    // run made from the instruction text.
    if (const auto* items = structured_items(field.structuredCode)) {
        for (const InlineNode& node : *items) out += TDX_TRY(write_inline_node(node, context));
    } else if (!field.fieldCode.empty()) {
        for (const Run& run : field.fieldCode) out += TDX_TRY(write_run(run, context));
    } else {
        out += "<w:r>";
        out += properties;
        // Inside deleted content, context.deleted_text switches the instruction to w:delInstrText.
        const std::string_view name = context.deleted_text ? "w:delInstrText" : "w:instrText";
        out += '<';
        out += name;
        if (needs_space_preserve(field.instruction)) out += " xml:space=\"preserve\"";
        out += '>';
        write_escaped(field.instruction, out);
        out += "</";
        out += name;
        out += "></w:r>";
    }
    return out;
}

WriteResult write_field_result(const ComplexField& field, SerializerContext& context) {
    std::string out;
    // A result that runs on into later blocks has its own paragraph's part
    // as inline items too: hyperlinks and nested fields stay in it.
    const auto& structured = field.structuredResult;
    // With read character runs, inline items are used even when the structured result also holds
    // blocks, which structured_items would reject.
    if (field.characterRuns && structured && structured->inline_) {
        for (const InlineNode& node : *structured->inline_)
            out += TDX_TRY(write_inline_node(node, context));
    } else if (const auto* items = structured_items(field.structuredResult)) {
        for (const InlineNode& node : *items) out += TDX_TRY(write_inline_node(node, context));
    } else {
        for (const Run& run : field.fieldResult) out += TDX_TRY(write_run(run, context));
    }
    return out;
}

// A field read from a document: each character in the run it stood in,
// and only the characters its paragraph held.
WriteResult write_read_complex_field(const ComplexField& field,
                                     const FieldCharacterRuns& characters,
                                     SerializerContext& context) {
    // The begin run is always replayed. Code is written only if some exists, and the separate and
    // end runs only if they were read.
    std::string out = TDX_TRY(write_run(*characters.begin, context));
    // The begin run's properties format any instruction run that write_field_code has to make.
    const std::string properties = TDX_TRY(write_run_properties(characters.begin->formatting));
    // A field read without any code goes back without an instruction run.
    if (field.structuredCode || !field.fieldCode.empty() || !field.instruction.empty())
        out += TDX_TRY(write_field_code(field, properties, context));
    if (characters.separate) out += TDX_TRY(write_run(*characters.separate, context));
    out += TDX_TRY(write_field_result(field, context));
    if (characters.end) out += TDX_TRY(write_run(*characters.end, context));
    return out;
}

// A complex field is written out as its field-character runs; every run the
// writer makes itself shares the formatting of the result's first run.
WriteResult write_complex_field(const ComplexField& field, SerializerContext& context) {
    // The presence of a read begin run alone decides between replaying and building.
    if (field.characterRuns && field.characterRuns->begin)
        return write_read_complex_field(field, *field.characterRuns, context);
    // The properties come from the first result run's formatting if it has any, otherwise from the
    // field's own formatting, otherwise from a null pointer.
    const TextFormatting* formatting = nullptr;
    if (!field.fieldResult.empty() && field.fieldResult.front().formatting)
        formatting = &*field.fieldResult.front().formatting;
    else if (field.formatting)
        formatting = &*field.formatting;
    const std::string properties = TDX_TRY(write_run_properties(formatting));

    // The begin run goes through write_begin_field_char so that the lock, form data and kept
    // children end up in it; the separate and end runs carry only the shared properties.
    std::string out = "<w:r>" + properties + TDX_TRY(write_begin_field_char(field)) + "</w:r>";
    out += TDX_TRY(write_field_code(field, properties, context));
    out += "<w:r>" + properties + "<w:fldChar w:fldCharType=\"separate\"/></w:r>";
    out += TDX_TRY(write_field_result(field, context));
    out += "<w:r>" + properties + "<w:fldChar w:fldCharType=\"end\"/></w:r>";
    return out;
}

}  // namespace

WriteResult InlineWriter::operator()(const Run& run) const {
    return write_run(run, context);
}
WriteResult InlineWriter::operator()(const Hyperlink& hyperlink) const {
    return write_hyperlink(hyperlink, context);
}
WriteResult InlineWriter::operator()(const BookmarkStart& bookmark) const {
    return write_bookmark_start(bookmark);
}
WriteResult InlineWriter::operator()(const BookmarkEnd& bookmark) const {
    return write_bookmark_end(bookmark);
}
WriteResult InlineWriter::operator()(const SimpleField& field) const {
    return write_simple_field(field, context);
}
WriteResult InlineWriter::operator()(const ComplexField& field) const {
    return write_complex_field(field, context);
}
WriteResult InlineWriter::operator()(const InlineSdt& control) const {
    return write_inline_sdt(control, context);
}
WriteResult InlineWriter::operator()(const MathEquation& math) const {
    // An empty equation writes nothing rather than failing validation.
    if (math.ommlXml.empty()) return std::string();
    TDX_TRY_VOID(validate_math_fragment(math.ommlXml));
    return math.ommlXml.str();
}
WriteResult InlineWriter::operator()(const RawInlineXml& raw) const {
    TDX_TRY_VOID(validate_replayed_fragment(raw.xml));
    return raw.xml;
}

// Returns null when there is no structured content, no inline list, or block content alongside it;
// callers then fall back to their plain run lists.
const std::vector<InlineNode>* structured_items(
    const platform::Boxed<StructuredFieldContent>& structured) {
    if (!structured || !structured->inline_ || structured->blocks) return nullptr;
    return &*structured->inline_;
}

WriteResult write_inline_node(const InlineNode& node, SerializerContext& context) {
    return platform::visit_unboxed(InlineWriter{context}, node.value);
}

std::string write_bookmark_start(const BookmarkStart& bookmark) {
    XmlWriter w(80);
    w.start_element("w:bookmarkStart");
    w.attribute("w:id", format_number(bookmark.id));
    w.attribute("w:name", bookmark.name);
    if (bookmark.colFirst) w.attribute("w:colFirst", format_number(*bookmark.colFirst));
    if (bookmark.colLast) w.attribute("w:colLast", format_number(*bookmark.colLast));
    w.end_element();
    // Kept attributes are merged into the finished element, so their values override id, name and
    // column values written under the same name.
    if (bookmark.keptAttributes)
        return with_kept_attributes(std::move(w).finish(), *bookmark.keptAttributes);
    return std::move(w).finish();
}

std::string write_bookmark_end(const BookmarkEnd& bookmark) {
    // Only the id is written; anything else the end held comes back through its kept attributes.
    std::string end = "<w:bookmarkEnd w:id=\"" + format_number(bookmark.id) + "\"/>";
    if (bookmark.keptAttributes) return with_kept_attributes(end, *bookmark.keptAttributes);
    return end;
}

}  // namespace docx_parse::serializer
