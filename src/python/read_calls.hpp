#pragma once
// What the export and content-control calls share at the boundary: their
// options built from the converted arguments (the names checked here, the
// limits by the engine), Python objects turned into JSON text through the
// json module, and engine results written as JSON text and handed back
// through json.loads.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "docx_edit/errors/engine_error.hpp"
#include "docx_edit/markdown/markdown_renderer.hpp"
#include "docx_edit/read_entries/read_options.hpp"
#include "docx_edit/structured/content_control_records.hpp"
#include "docx_parse/package/parsed_document.hpp"
#include "platform/core/default_max_bytes.hpp"
#include "python/call_boundary.hpp"

namespace tdx_python {

// The byte budget of the exports and Markdown calls when the caller gives none.
inline constexpr std::uint32_t DEFAULT_READ_MAX_BYTES =
    static_cast<std::uint32_t>(platform::DEFAULT_MAX_BYTES);

CallResult<docx_edit::ExportOptions> export_options_from_args(
    const std::string& revision_view, const std::optional<std::vector<std::string>>& stories,
    bool include_formatting, std::uint32_t max_blocks, std::uint32_t max_bytes);

CallResult<docx_edit::ControlReadOptions> control_options_from_args(
    const std::optional<std::vector<std::string>>& stories, std::uint32_t max_controls,
    std::uint32_t max_bytes);

// The whole-document reads on a copy of the model, as JSON text: the
// structured export (or its Markdown rendering) and the content-control
// snapshot. Called with the interpreter lock released.
std::expected<std::string, docx_edit::EngineError> structured_read_text(
    const docx_parse::ParsedDocument& model, const docx_edit::ExportOptions& options,
    bool markdown);
std::expected<std::string, docx_edit::EngineError> control_read_text(
    const docx_parse::ParsedDocument& model, const docx_edit::ControlReadOptions& options,
    const std::optional<docx_edit::ContentControlQuery>& query);

// json.dumps(value) as UTF-8; an exception of dumps propagates unchanged.
CallResult<std::string> dumped_json_text(PyObject* value);

// json.loads of a result's JSON text.
CallResult<PyObject*> json_text_to_python(const std::string& text);

}  // namespace tdx_python
