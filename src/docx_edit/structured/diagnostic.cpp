/*
 * Encodes diagnostics as JSON records that hold a code, a severity, an optional anchor and a
 * message. It provides a list codec for reading a "diagnostics" array from text, and a writer for
 * that array as an entry of an enclosing object.
 */
#include "docx_edit/structured/diagnostic.hpp"

#include "docx_edit/structured/record_codecs.hpp"

namespace docx_edit {
namespace records {

// The anchor is the only optional field, and it uses the shared ANCHOR codec.
constexpr json::RecordCodec<Diagnostic, 4> DIAGNOSTIC =
    json::record<Diagnostic>("Diagnostic", json::field<&Diagnostic::code>("code", DIAGNOSTIC_CODE),
                             json::field<&Diagnostic::severity>("severity", DIAGNOSTIC_SEVERITY),
                             json::field<&Diagnostic::anchor>("anchor", ANCHOR).null_when_absent(),
                             json::field<&Diagnostic::message>("message", json::STR));

namespace {
// A list codec for read_json_list, which expects a bare JSON array at the top level.
constexpr auto DIAGNOSTICS = json::list_of(DIAGNOSTIC);
}  // namespace

}  // namespace records

void Diagnostic::write_json(platform::json::TextWriter& writer) const {
    records::DIAGNOSTIC.write(writer, *this);
}

// Measured by running the same codec over a counting writer.
std::size_t Diagnostic::json_size() const {
    return records::json_size_of(*this, records::DIAGNOSTIC);
}

std::expected<std::vector<Diagnostic>, platform::json::Error> Diagnostic::read_json_list(
    std::string_view text) {
    return platform::json::read_text(text, records::DIAGNOSTICS);
}

// Writes the key followed by an array, which is empty when the span is empty. The writer must be
// positioned inside an open object.
void write_diagnostics_entry(platform::json::TextWriter& writer,
                             std::span<const Diagnostic> diagnostics) {
    writer.key("diagnostics").begin_array();
    for (const auto& diagnostic : diagnostics) diagnostic.write_json(writer);
    writer.end_array();
}

}  // namespace docx_edit
