#pragma once
// The thirteen classes: heap types made from specs on first use, instances
// made only by the engine. An instance owns one record; the record's type
// is the class's business.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "python/call_boundary.hpp"
#include "python/call_rules/borrow_word.hpp"

namespace tdx_python {

enum class ClassId : std::uint8_t {
    Document,
    Paragraph,
    TextRun,
    Table,
    TableRow,
    TableCell,
    Section,
    HeaderFooter,
    Structure,
    Edit,
    Layout,
    DisplayList,
    Png,
};

// Closes a getter table.
inline constexpr PyGetSetDef END_GETSET = {nullptr, nullptr, nullptr, nullptr, nullptr};

inline constexpr std::size_t CLASS_COUNT = 13;

inline constexpr std::array<const char*, CLASS_COUNT> CLASS_NAMES{
    "Document",     "Paragraph", "TextRun", "Table",  "TableRow",    "TableCell", "Section",
    "HeaderFooter", "Structure", "Edit",    "Layout", "DisplayList", "Png",
};

// Every PyType_Spec names its class "builtins.<Name>": the class keeps its bare
// name and qualified name, and the interpreter gets the module it would
// infer for a bare name without warning that one is missing.

struct InstanceRecord {
    virtual ~InstanceRecord() = default;
};

struct ClassInstance {
    PyObject ob_base;  // what PyObject_HEAD declares
    InstanceRecord* record;
};

// Only a Document is mutable, so only it carries a borrow word, after its
// record.
struct DocumentInstance {
    ClassInstance base;
    python_call_rules::BorrowWord borrow;
};

// Borrowed, alive for the process; nullptr with the error set on failure.
PyObject* class_type_object(ClassId id);

bool is_instance_of(PyObject* object, ClassId id);

CallResult<PyObject*> new_class_instance(ClassId id, std::unique_ptr<InstanceRecord> record);

// A new list of new instances, one per record, in order.
CallResult<PyObject*> views_to_list(ClassId id,
                                    std::vector<std::unique_ptr<InstanceRecord>> records);

template <class Record>
Record& instance_record(PyObject* self) {
    return static_cast<Record&>(*reinterpret_cast<ClassInstance*>(self)->record);
}

// Slots every class shares.
PyObject* refuse_construction(PyTypeObject* type, PyObject* args, PyObject* kwargs);
void dealloc_instance(PyObject* self);

// Each class file provides its spec.
PyType_Spec& document_type_spec();
PyType_Spec& view_type_spec(ClassId id);
PyType_Spec& result_type_spec(ClassId id);

}  // namespace tdx_python
