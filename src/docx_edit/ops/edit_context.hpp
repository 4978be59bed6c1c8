#pragma once
// What the caller stamps an edit with.

#include <string>

#include "docx_edit/editing_doc/edit_origin.hpp"

namespace docx_edit {

struct EditContext {
    std::string author;
    // Used verbatim as the date of tracked changes; never parsed.
    std::string timestamp;
    // True: a replacement is recorded as a tracked deletion and insertion.
    bool track_changes = false;
    EditOrigin origin = EditOrigin::Local;
};

}  // namespace docx_edit
