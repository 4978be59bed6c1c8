// render_docx_markdown: Markdown from an export dict, without a Document.

#include <array>

#include "python/argument_binder.hpp"
#include "python/conversions.hpp"
#include "python/entry_points.hpp"
#include "python/module_function.hpp"

namespace tdx_python {

namespace {

constexpr std::uint32_t DEFAULT_MAX_BYTES = 8388608;

constexpr std::array<Parameter, 2> PARAMETERS{{{"content"}, {"max_bytes", true, false}}};
constexpr Signature RENDER_DOCX_MARKDOWN{"render_docx_markdown()", PARAMETERS};

CallResult<PyObject*> render_docx_markdown(PyObject*, PyObject* args, PyObject* kwargs) {
    auto bound = TDX_TRY(bind_arguments(RENDER_DOCX_MARKDOWN, args, kwargs));
    // `content` stays a Python object: the body hands it to json.dumps.
    auto max_bytes = TDX_TRY(convert_argument(bound, 1, to_u32, DEFAULT_MAX_BYTES));
    (void)max_bytes;
    return not_implemented(RENDER_DOCX_MARKDOWN.function);
}

PyMethodDef definition = {
    "render_docx_markdown",
    method<render_docx_markdown>(),
    METH_VARARGS | METH_KEYWORDS,
    "render_docx_markdown(content, *, max_bytes=8388608)\n--\n\n"
    "Render structured content (an `export_structured` dict) as Markdown.",
};

}  // namespace

PyMethodDef& render_docx_markdown_definition() {
    return definition;
}

}  // namespace tdx_python
