#pragma once
// What an export, a Markdown rendering or a content-control read reports as
// data rather than as an error: a code, a severity, an optional place and an
// English message.

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx_edit/structured/anchor.hpp"

namespace docx_edit {

struct Diagnostic {
    DiagnosticCode code = DiagnosticCode::UnsupportedContent;
    DiagnosticSeverity severity = DiagnosticSeverity::Warning;
    std::optional<Anchor> anchor;
    std::string message;
    bool operator==(const Diagnostic&) const = default;

    void write_json(platform::json::TextWriter& writer) const;
    std::size_t json_size() const;
    // The value of a "diagnostics" key, from one whole JSON text.
    static std::expected<std::vector<Diagnostic>, platform::json::Error> read_json_list(
        std::string_view text);
};

// The "diagnostics" entry of the object under construction.
void write_diagnostics_entry(platform::json::TextWriter& writer,
                             std::span<const Diagnostic> diagnostics);

}  // namespace docx_edit
