/*
 * Encodes and decodes anchors as JSON objects whose "kind" entry picks one of six alternatives.
 * Each alternative's fields come from its own record codec, and ANCHOR_KINDS joins them into one
 * tagged codec. AnchorCodec wraps that codec so reading can take a shortcut when the input is
 * already buffered. TEXT_POSITION and TEXT_RANGE are defined outside the unnamed namespace so that
 * code elsewhere can use them. The member functions of Anchor, TextPosition and TextRange below
 * are thin calls into these codecs.
 */
#include "docx_edit/structured/anchor.hpp"

#include "docx_edit/structured/record_codecs.hpp"

namespace docx_edit {
namespace records {
namespace {

// Codec for SourcePartAnchor::path, a JSON array of unsigned 32-bit indices, outermost first.
constexpr auto U32_LIST = json::list_of(json::U32);

// Every alternative defined here carries the "struct variant" prefix; the "range" alternative
// reuses the standalone TextRange record, which has no such prefix.
constexpr auto PARAGRAPH_ANCHOR =
    json::record<ParagraphAnchor>("Anchor::Paragraph",
                                  json::field<&ParagraphAnchor::story>("story", json::STR),
                                  json::field<&ParagraphAnchor::para_id>("paraId", json::STR))
        .with_prefix("struct variant");
constexpr auto TABLE_ANCHOR =
    json::record<TableAnchor>("Anchor::Table", json::field<&TableAnchor::story>("story", json::STR),
                              json::field<&TableAnchor::table_index>("tableIndex", json::U32))
        .with_prefix("struct variant");
constexpr auto CONTROL_ANCHOR =
    json::record<ControlAnchor>("Anchor::Control",
                                json::field<&ControlAnchor::story>("story", json::STR),
                                json::field<&ControlAnchor::control_id>("controlId", json::STR))
        .with_prefix("struct variant");
// The part's SHA-256 is read and written as an ordinary string; this codec does not check its form
// or its length.
constexpr auto SOURCE_PART_ANCHOR =
    json::record<SourcePartAnchor>(
        "Anchor::SourcePart", json::field<&SourcePartAnchor::part>("part", json::STR),
        json::field<&SourcePartAnchor::part_sha256>("partSha256", json::STR),
        json::field<&SourcePartAnchor::path>("path", U32_LIST))
        .with_prefix("struct variant");
constexpr auto UNLOCATED_ANCHOR =
    json::record<UnlocatedAnchor>("Anchor::Unlocated",
                                  json::field<&UnlocatedAnchor::story>("story", json::STR),
                                  json::field<&UnlocatedAnchor::reason>("reason", UNLOCATED_REASON))
        .with_prefix("struct variant");

// The alternatives are listed in the same order as the members of AnchorKind, "paragraph" first
// and "unlocated" last, because a buffered read may give the kind as a position. Reordering them
// here would change which kind a numeric tag selects.
constexpr auto ANCHOR_KINDS = json::tagged<AnchorKind>(
    "Anchor", "kind", json::alt("paragraph", PARAGRAPH_ANCHOR), json::alt("range", TEXT_RANGE),
    json::alt("table", TABLE_ANCHOR), json::alt("control", CONTROL_ANCHOR),
    json::alt("sourcePart", SOURCE_PART_ANCHOR), json::alt("unlocated", UNLOCATED_ANCHOR));

}  // namespace

// These two have explicit types and sit outside the unnamed namespace, so they have external
// linkage. ANCHOR_KINDS above already names TEXT_RANGE, so TEXT_RANGE must be declared before that
// point.
constexpr json::RecordCodec<TextPosition, 2> TEXT_POSITION = json::record<TextPosition>(
    "TextPosition", json::field<&TextPosition::para_id>("paraId", json::STR),
    json::field<&TextPosition::offset>("offset", json::U32));
constexpr json::RecordCodec<TextRange, 4> TEXT_RANGE =
    json::record<TextRange>("TextRange", json::field<&TextRange::story>("story", json::STR),
                            json::field<&TextRange::start>("start", TEXT_POSITION),
                            json::field<&TextRange::end>("end", TEXT_POSITION),
                            json::field<&TextRange::view>("view", RANGE_VIEW));

// Most anchors are read from buffered content (the anchors of inlines and
// cells); their entries are read in place rather than buffered once more.
std::expected<void, json::Error> AnchorCodec::read(json::Source& source, Anchor& out) const {
    // Any source that is not buffered content is handed straight to the tagged reader.
    if (source.flavour() != json::Flavour::Content) return ANCHOR_KINDS.read(source, out.kind);
    // Buffered content is taken once. A non-object goes to the tagged reader, which reports the
    // error. An object has its entries read in place against the tagged shape, so they are not
    // buffered again.
    auto content = TDX_TRY(source.take_content());
    json::ContentSource anchor(content);
    if (content.kind() != json::Kind::Object) return ANCHOR_KINDS.read(anchor, out.kind);
    return json::read_tagged_entries(content.as_map(), ANCHOR_KINDS.shape(), &out.kind);
}
// Writing and converting to a value ignore the wrapper and go directly to the tagged codec, so
// every path writes the same shape.
json::Value AnchorCodec::to_value(const Anchor& anchor) const {
    return ANCHOR_KINDS.to_value(anchor.kind);
}
void AnchorCodec::write(json::TextWriter& writer, const Anchor& anchor) const {
    ANCHOR_KINDS.write(writer, anchor.kind);
}

// The single anchor codec, used by the functions below and as the "anchor" field codec in other
// records.
constexpr AnchorCodec ANCHOR;

}  // namespace records

std::expected<TextPosition, platform::json::Error> TextPosition::deserialize(
    const platform::json::Content& content) {
    return platform::json::read_content(content, records::TEXT_POSITION);
}

std::expected<TextRange, platform::json::Error> TextRange::deserialize(
    const platform::json::Content& content) {
    return platform::json::read_content(content, records::TEXT_RANGE);
}

// Writes a bare JSON object, with no key of its own.
void Anchor::write_json(platform::json::TextWriter& writer) const {
    records::ANCHOR.write(writer, *this);
}

std::string Anchor::to_json() const {
    return platform::json::to_text(*this, records::ANCHOR);
}

// Gets the byte length by running the same codec over a counting writer, so it always equals the
// length of to_json().
std::size_t Anchor::json_size() const {
    return records::json_size_of(*this, records::ANCHOR);
}

// Parses one whole JSON text through the anchor codec; any error comes back in the expected.
std::expected<Anchor, platform::json::Error> Anchor::read_json(std::string_view text) {
    return platform::json::read_text(text, records::ANCHOR);
}

std::expected<Anchor, platform::json::Error> Anchor::read_buffered(
    const platform::json::Content& content) {
    return platform::json::read_content(content, records::ANCHOR);
}

// Writes the "anchor" key and then the anchor object, so the writer must be positioned inside an
// open object.
void write_anchor_entry(platform::json::TextWriter& writer, const Anchor& anchor) {
    writer.key("anchor");
    anchor.write_json(writer);
}

}  // namespace docx_edit
