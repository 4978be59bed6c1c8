/*
 * Makes the thirteen class type objects on first use from their specs, and makes, checks and frees
 * their instances. class_type_object builds each type once through its OnceSlot, taking its
 * creator from a table generated at compile time. new_class_instance allocates through that type,
 * hands the instance its record and constructs a Document's borrow word in place. dealloc_instance
 * undoes this, and refuse_construction is the shared slot that refuses construction from Python.
 */
#include "python/class_types.hpp"

#include <new>

#include <fmt/format.h>

#include "python/conversions.hpp"
#include "python/create_once.hpp"

namespace tdx_python {

namespace {

// There is one slot per ClassId index; create_once fills each one on its first request.
std::array<OnceSlot, CLASS_COUNT> class_slots;

PyType_Spec& spec_of(ClassId id) {
    switch (id) {
        case ClassId::Document:
            return document_type_spec();
        case ClassId::Paragraph:
        case ClassId::TextRun:
        case ClassId::Table:
        case ClassId::TableRow:
        case ClassId::TableCell:
        case ClassId::Section:
        case ClassId::HeaderFooter:
        case ClassId::Structure:
            return view_type_spec(id);
        case ClassId::Edit:
        case ClassId::Layout:
        case ClassId::DisplayList:
        case ClassId::Png:
            return result_type_spec(id);
    }
    // This is reached only for a value outside the enum; it exists so that every path of the
    // function returns.
    return document_type_spec();
}

// The index is a template argument, so each class gets a function that takes no arguments and the
// table can hold one plain function pointer per class.
template <std::size_t Index>
PyObject* create_class() {
    return PyType_FromSpec(&spec_of(static_cast<ClassId>(Index)));
}

template <std::size_t... I>
constexpr std::array<PyObject* (*)(), sizeof...(I)> class_creators(std::index_sequence<I...>) {
    return {&create_class<I>...};
}

// For example, CREATE_CLASS[2] is create_class<2>, which builds from the TextRun spec.
constexpr auto CREATE_CLASS = class_creators(std::make_index_sequence<CLASS_COUNT>{});

// Serves only error messages, so it swallows its own errors: a missing attribute or one that is
// not a str yields `fallback`.
std::string text_attribute(PyObject* object, const char* name, const char* fallback) {
    PyRef value(PyObject_GetAttrString(object, name));
    if (!value) {
        PyErr_Clear();
        return fallback;
    }
    auto text = to_text(value.get());
    if (!text) {
        PyErr_Clear();
        return fallback;
    }
    return *text;
}

}  // namespace

PyObject* class_type_object(ClassId id) {
    auto index = static_cast<std::size_t>(id);
    return create_once(class_slots[index], CREATE_CLASS[index]);
}

bool is_instance_of(PyObject* object, ClassId id) {
    PyObject* type = class_type_object(id);
    if (type == nullptr) {
        PyErr_Clear();
        return false;
    }
    // The classes cannot be subclassed, so the exact type decides.
    return reinterpret_cast<PyObject*>(Py_TYPE(object)) == type;
}

CallResult<PyObject*> new_class_instance(ClassId id, std::unique_ptr<InstanceRecord> record) {
    PyObject* type = class_type_object(id);
    if (type == nullptr) {
        PyErr_Clear();
        return std::unexpected(InternalFailure{fmt::format(
            "failed to create type object for `{}`", CLASS_NAMES[static_cast<std::size_t>(id)])});
    }
    auto* type_object = reinterpret_cast<PyTypeObject*>(type);
    // PyType_GenericAlloc zero-fills the object, so `record` starts as null before the assignment
    // below.
    PyObject* self = PyType_GenericAlloc(type_object, 0);
    if (self == nullptr) return python_error();
    auto* instance = reinterpret_cast<ClassInstance*>(self);
    instance->record = record.release();
    if (id == ClassId::Document) {
        // Placement new runs the atomic's constructor on memory the allocator only zeroed.
        new (&reinterpret_cast<DocumentInstance*>(self)->borrow) python_call_rules::BorrowWord();
    }
    return self;
}

CallResult<PyObject*> views_to_list(ClassId id,
                                    std::vector<std::unique_ptr<InstanceRecord>> records) {
    PyRef list(PyList_New(static_cast<Py_ssize_t>(records.size())));
    if (!list) return python_error();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // PyList_SetItem steals `item`, so no decref follows.
        PyObject* item = TDX_TRY(new_class_instance(id, std::move(records[i])));
        PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item);
    }
    return list.release();
}

PyObject* refuse_construction(PyTypeObject* type, PyObject*, PyObject*) {
    PyObject* type_object = reinterpret_cast<PyObject*>(type);
    return call_boundary<PyObject*>(nullptr, [&]() -> CallResult<PyObject*> {
        return raise_text(PyExc_TypeError,
                          fmt::format("cannot create '{}.{}' instances",
                                      // Types named without a module live, as far
                                      // as the interpreter is concerned, in builtins.
                                      text_attribute(type_object, "__module__", "builtins"),
                                      text_attribute(type_object, "__qualname__", "?")));
    });
}

void dealloc_instance(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    // A record's destructor only releases memory it owns; it cannot fail.
    delete reinterpret_cast<ClassInstance*>(self)->record;
    // Frees through the type's tp_free slot and only then drops the reference a heap-type instance
    // holds on its type, so the type outlives the free.
    auto free_slot = reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free));
    free_slot(self);
    Py_DECREF(reinterpret_cast<PyObject*>(type));
}

}  // namespace tdx_python
