/*
 * Turns converted Python arguments into engine read options and runs the whole-document reads that
 * travel back to Python as JSON text. The option builders check the story and revision-view names
 * and report an unknown one as a value error that quotes it, while numeric limits pass through
 * unchecked. Each read starts from seed_envelope_of the model and its package entries. The
 * structured read can also render its export as Markdown. The last two functions bridge Python
 * values and that text through the json module.
 */
#include "python/read_calls.hpp"

#include <fmt/format.h>

#include "docx_edit/editing_doc/whole_document.hpp"
#include "docx_edit/markdown/markdown_renderer.hpp"
#include "docx_edit/read_entries/control_read.hpp"
#include "docx_edit/read_entries/structured_read.hpp"
#include "python/call_rules/quoted_text.hpp"
#include "python/conversions.hpp"
#include "python/json_module.hpp"

namespace tdx_python {

namespace {

using docx_edit::MessageException;

CallResult<std::optional<std::vector<docx_edit::StoryCategory>>> story_categories(
    const std::optional<std::vector<std::string>>& stories) {
    // None stays nullopt, while an empty list stays an empty vector, so the engine can tell the
    // two apart.
    if (!stories) return std::nullopt;
    std::vector<docx_edit::StoryCategory> out;
    for (const std::string& name : *stories) {
        const auto category = docx_edit::parse_story_category(name);
        // The first unknown name stops the conversion; e.g. ["body", "sidebar"] fails on sidebar,
        // and the message lists the six accepted names.
        if (!category)
            return std::unexpected(MessageException::value_error(
                fmt::format("stories may name body, headers, footers, footnotes, endnotes, or "
                            "comments, not {}",
                            python_call_rules::quoted_text(name))));
        out.push_back(*category);
    }
    return out;
}

}  // namespace

CallResult<docx_edit::ExportOptions> export_options_from_args(
    const std::string& revision_view, const std::optional<std::vector<std::string>>& stories,
    bool include_formatting, std::uint32_t max_blocks, std::uint32_t max_bytes) {
    // The view name is checked before the stories, so a bad revision_view is reported even when
    // the stories are also wrong.
    const auto view = docx_edit::parse_revision_view(revision_view);
    if (!view)
        return std::unexpected(MessageException::value_error(
            fmt::format("revision_view must be accepted, original, or markup, not {}",
                        python_call_rules::quoted_text(revision_view))));
    docx_edit::ExportOptions options;
    options.stories = TDX_TRY(story_categories(stories));
    options.revision_view = *view;
    options.include_formatting = include_formatting;
    options.max_blocks = max_blocks;
    options.max_bytes = max_bytes;
    return options;
}

CallResult<docx_edit::ControlReadOptions> control_options_from_args(
    const std::optional<std::vector<std::string>>& stories, std::uint32_t max_controls,
    std::uint32_t max_bytes) {
    docx_edit::ControlReadOptions options;
    options.stories = TDX_TRY(story_categories(stories));
    options.max_controls = max_controls;
    options.max_bytes = max_bytes;
    return options;
}

std::expected<std::string, docx_edit::EngineError> structured_read_text(
    const docx_parse::ParsedDocument& model, const docx_edit::ExportOptions& options,
    bool markdown) {
    auto content = docx_edit::read_structured_export(docx_edit::seed_envelope_of(model),
                                                     model.packageEntries, options);
    if (!content) return std::unexpected(std::move(content).error());
    // Without markdown the export's own JSON is the result.
    if (!markdown) return content->to_json();
    // The render gets the same max_bytes as the export, so one budget limits both steps.
    auto rendered = docx_edit::markdown::render_markdown(*content, options.max_bytes);
    if (!rendered) return std::unexpected(docx_edit::EngineError(std::move(rendered).error()));
    return rendered->to_json();
}

std::expected<std::string, docx_edit::EngineError> control_read_text(
    const docx_parse::ParsedDocument& model, const docx_edit::ControlReadOptions& options,
    const std::optional<docx_edit::ContentControlQuery>& query) {
    auto snapshot = docx_edit::read_content_controls(docx_edit::seed_envelope_of(model),
                                                     model.packageEntries, options, query);
    if (!snapshot) return std::unexpected(std::move(snapshot).error());
    return snapshot->to_json();
}

CallResult<std::string> dumped_json_text(PyObject* value) {
    PyRef text = json_dumps_object(value);
    if (!text) return python_error();
    return to_text(text.get());
}

CallResult<PyObject*> json_text_to_python(const std::string& text) {
    PyRef loaded = json_loads_text(text);
    if (!loaded) return python_error();
    // release() passes the new reference to the caller, who then owns it.
    return loaded.release();
}

}  // namespace tdx_python
