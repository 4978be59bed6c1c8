/*
 * Matches a Python call's positional tuple and keyword dict against a Signature's parameter table,
 * filling one slot per parameter. It raises TypeError, with texts from python_call_rules, for too
 * many positionals, unknown or repeated keywords and missing required arguments.
 */
#include "python/argument_binder.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "python/call_rules/binding_messages.hpp"
#include "python/py_ref.hpp"

namespace tdx_python {

namespace {

using python_call_rules::ParameterKind;

std::unexpected<CallError> type_error(std::string_view text) {
    return raise_text(PyExc_TypeError, text);
}

// Copies the key's UTF-8 bytes by their length, so a name holding a NUL byte is kept whole.
CallResult<std::string> keyword_name(PyObject* key) {
    if (!PyUnicode_Check(key)) return type_error("keywords must be strings");
    PyRef utf8(PyUnicode_AsUTF8String(key));
    if (!utf8) return python_error();
    char* data = nullptr;
    Py_ssize_t size = 0;
    if (PyBytes_AsStringAndSize(utf8.get(), &data, &size) < 0) return python_error();
    return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

CallResult<BoundArguments> bind_arguments(const Signature& signature, PyObject* args,
                                          PyObject* kwargs) {
    BoundArguments bound(signature);
    const auto& parameters = signature.parameters;
    // Checked before any slot is written, since values_ is indexed by parameter position.
    if (parameters.size() > MAX_PARAMETERS) {
        return std::unexpected(InternalFailure{"parameter table larger than the binder holds"});
    }

    std::size_t max_positional = 0;
    std::size_t min_positional = 0;
    // Positional parameters are those before the first keyword_only one, and min_positional is the
    // place of the last required one among them. For a required, b optional and c keyword_only,
    // this gives max 2 and min 1.
    for (const Parameter& parameter : parameters) {
        if (parameter.keyword_only) break;
        ++max_positional;
        if (parameter.required) min_positional = max_positional;
    }

    const Py_ssize_t given = args == nullptr ? 0 : PyTuple_Size(args);
    if (given < 0) return python_error();
    if (static_cast<std::size_t>(given) > max_positional) {
        return type_error(python_call_rules::too_many_positional_message(
            signature.function, min_positional, max_positional, static_cast<std::size_t>(given)));
    }
    // PyTuple_GetItem gives borrowed references, so the slots own nothing and rely on the call's
    // arguments staying alive.
    for (Py_ssize_t i = 0; i < given; ++i) bound.values_[i] = PyTuple_GetItem(args, i);

    if (kwargs != nullptr) {
        Py_ssize_t position = 0;
        PyObject* key = nullptr;
        PyObject* value = nullptr;
        // A keyword may name any parameter, positional ones included. A slot already filled by a
        // position or by an earlier key is refused.
        while (PyDict_Next(kwargs, &position, &key, &value)) {
            std::string name = TDX_TRY(keyword_name(key));
            std::size_t index = 0;
            while (index < parameters.size() && name != parameters[index].name) ++index;
            if (index == parameters.size()) {
                return type_error(
                    python_call_rules::unexpected_keyword_message(signature.function, name));
            }
            if (bound.values_[index] != nullptr) {
                return type_error(
                    python_call_rules::multiple_values_message(signature.function, name));
            }
            bound.values_[index] = value;
        }
    }

    // Positional gaps are reported first. Keyword-only gaps are reported only when no positional
    // one is missing, each as one message listing every missing name of its kind.
    for (ParameterKind kind : {ParameterKind::Positional, ParameterKind::Keyword}) {
        std::vector<std::string_view> missing;
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            bool keyword = parameters[i].keyword_only;
            if ((kind == ParameterKind::Keyword) != keyword) continue;
            if (parameters[i].required && bound.values_[i] == nullptr) {
                missing.push_back(parameters[i].name);
            }
        }
        if (!missing.empty()) {
            return type_error(
                python_call_rules::missing_arguments_message(signature.function, kind, missing));
        }
    }
    return bound;
}

}  // namespace tdx_python
