#pragma once
// The facts the export reports of a content control, read from its record
// in the editing document: a block control's "blockSdt" record, or an
// inline control's "sdt" record, by the same rules.

#include <string>

#include "docx_edit/structured/control_metadata.hpp"
#include "platform/crdt/value.hpp"

namespace docx_edit::walk {

// The caller gives the control's id (a block control's content story).
ControlMetadata control_metadata(std::string control_id, const platform::crdt::ValueMap& record);

}  // namespace docx_edit::walk
