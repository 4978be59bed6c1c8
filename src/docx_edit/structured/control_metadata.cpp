#include "docx_edit/structured/control_metadata.hpp"

#include "docx_edit/structured/record_codecs.hpp"

namespace docx_edit {
namespace records {

using CM = ControlMetadata;
constexpr json::RecordCodec<ControlMetadata, 8> CONTROL_METADATA =
    json::record<CM>("ControlMetadata", json::field<&CM::control_id>("controlId", json::STR),
                     json::field<&CM::ooxml_id>("ooxmlId", json::STR).null_when_absent(),
                     json::field<&CM::control_type>("controlType", json::STR),
                     json::field<&CM::tag>("tag", json::STR).null_when_absent(),
                     json::field<&CM::alias>("alias", json::STR).null_when_absent(),
                     json::field<&CM::lock>("lock", json::STR).null_when_absent(),
                     json::field<&CM::showing_placeholder>("showingPlaceholder", json::BOOL),
                     json::field<&CM::data_bound>("dataBound", json::BOOL));

}  // namespace records

void ControlMetadata::write_json_entry(platform::json::TextWriter& writer) const {
    writer.key("control");
    records::CONTROL_METADATA.write(writer, *this);
}

std::size_t ControlMetadata::json_size() const {
    platform::json::TextWriter counter = platform::json::TextWriter::counter();
    counter.begin_object();
    const std::size_t brace = counter.size();
    write_json_entry(counter);
    return counter.size() - brace;
}

std::expected<ControlMetadata, platform::json::Error> ControlMetadata::read_buffered(
    const platform::json::Content& content) {
    return platform::json::read_content(content, records::CONTROL_METADATA);
}

}  // namespace docx_edit
