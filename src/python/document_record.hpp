#pragma once
// What a Python Document owns. Open fills it; the members of Document read
// and change it under the instance's borrow word.

#include <cstdint>
#include <string>

#include "python/class_types.hpp"

namespace tdx_python {

enum class EditOrigin : std::uint8_t { Local, Agent, Remote, System };

struct DocumentRecord : InstanceRecord {
    // The stamps every edit records; the engine has no clock, so output
    // stays reproducible until the caller sets one.
    std::string author = "python";
    EditOrigin origin = EditOrigin::Local;
    std::string timestamp = "1970-01-01T00:00:00.000Z";
};

inline DocumentRecord& document_record(PyObject* self) {
    return instance_record<DocumentRecord>(self);
}

}  // namespace tdx_python
