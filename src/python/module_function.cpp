// render_docx_markdown: Markdown from an export dict, without a Document.

#include <array>

#include "docx_edit/markdown/markdown_renderer.hpp"
#include "platform/core/default_max_bytes.hpp"
#include "python/argument_binder.hpp"
#include "python/conversions.hpp"
#include "python/entry_points.hpp"
#include "python/module_function.hpp"
#include "python/read_calls.hpp"

namespace tdx_python {

namespace {


// The docstring below shows content as positional and max_bytes as keyword-only with a default.
constexpr std::array<Parameter, 2> PARAMETERS{{{"content"}, {"max_bytes", true, false}}};
constexpr Signature RENDER_DOCX_MARKDOWN{"render_docx_markdown()", PARAMETERS};

// Goes from the dict to JSON text through json.dumps, parses that as structured content, renders
// Markdown without the interpreter lock, and hands the result's JSON back through json.loads, so
// the caller gets a new Python value.
CallResult<PyObject*> render_docx_markdown(PyObject*, PyObject* args, PyObject* kwargs) {
    auto bound = TDX_TRY(bind_arguments(RENDER_DOCX_MARKDOWN, args, kwargs));
    // Index 1 is max_bytes; an omitted value takes DEFAULT_READ_MAX_BYTES.
    auto max_bytes = TDX_TRY(convert_argument(bound, 1, to_u32, DEFAULT_READ_MAX_BYTES));
    const std::string text = TDX_TRY(dumped_json_text(bound[0]));
    // Any value json.dumps accepts gets this far; only here is its shape checked.
    auto content = docx_edit::DocxStructuredContent::deserialize(text);
    if (!content)
        return std::unexpected(docx_edit::MessageException::value_error(
            "invalid structured content: " + content.error().message()));
    // Declared outside the block so the result outlives the lock being retaken when release leaves
    // scope.
    std::expected<docx_edit::markdown::MarkdownResult, docx_edit::ReadRefusal> rendered;
    {
        // The render touches no Python object, so all Python work is done before and after this
        // block.
        GilRelease release;
        rendered = docx_edit::markdown::render_markdown(*content, max_bytes);
    }
    // The refusal is wrapped as an engine error for the call boundary.
    if (!rendered) return std::unexpected(CallError(docx_edit::EngineError(rendered.error())));
    return json_text_to_python(rendered->to_json());
}

// Kept in static storage because the function object the module makes points at this struct; the
// text before the separator becomes the text signature.
PyMethodDef definition = {
    "render_docx_markdown",
    method<render_docx_markdown>(),
    METH_VARARGS | METH_KEYWORDS,
    "render_docx_markdown(content, *, max_bytes=" TDX_DEFAULT_MAX_BYTES_TEXT
    ")\n--\n\n"
    "Render structured content (an `export_structured` dict) as Markdown.",
};

}  // namespace

PyMethodDef& render_docx_markdown_definition() {
    return definition;
}

}  // namespace tdx_python
