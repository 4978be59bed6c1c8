/*
 * Encodes the eight facts of a content control as a JSON record. It writes that record as the
 * "control" entry of an enclosing object and measures that entry's size in bytes. CONTROL_METADATA
 * has external linkage, so the block and inline records can use it as their "control" field.
 */
#include "docx_edit/structured/control_metadata.hpp"

#include "docx_edit/structured/record_codecs.hpp"

namespace docx_edit {
namespace records {

using ControlMeta = ControlMetadata;
// The field order sets the key order when writing. The four optional members are marked
// null_when_absent.
constexpr json::RecordCodec<ControlMetadata, 8> CONTROL_METADATA = json::record<ControlMeta>(
    "ControlMetadata", json::field<&ControlMeta::control_id>("controlId", json::STR),
    json::field<&ControlMeta::ooxml_id>("ooxmlId", json::STR).null_when_absent(),
    json::field<&ControlMeta::control_type>("controlType", json::STR),
    json::field<&ControlMeta::tag>("tag", json::STR).null_when_absent(),
    json::field<&ControlMeta::alias>("alias", json::STR).null_when_absent(),
    json::field<&ControlMeta::lock>("lock", json::STR).null_when_absent(),
    json::field<&ControlMeta::showing_placeholder>("showingPlaceholder", json::BOOL),
    json::field<&ControlMeta::data_bound>("dataBound", json::BOOL));

}  // namespace records

void ControlMetadata::write_json_entry(platform::json::TextWriter& writer) const {
    writer.key("control");
    records::CONTROL_METADATA.write(writer, *this);
}

// A counting writer first gets an open object so that writing a key is legal there. The size after
// the brace is then subtracted, leaving only the bytes of the key and the record.
std::size_t ControlMetadata::json_size() const {
    platform::json::TextWriter counter = platform::json::TextWriter::counter();
    counter.begin_object();
    const std::size_t brace = counter.size();
    write_json_entry(counter);
    return counter.size() - brace;
}

// Decodes buffered content directly, with no "control" key around it.
std::expected<ControlMetadata, platform::json::Error> ControlMetadata::read_buffered(
    const platform::json::Content& content) {
    return platform::json::read_content(content, records::CONTROL_METADATA);
}

}  // namespace docx_edit
