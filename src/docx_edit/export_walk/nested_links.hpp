#pragma once
// Links nested in links. An inline carries one link, so the text of a link
// inside another is exported as part of the enclosing link's text; its own
// target, which no inline then carries, is reported where its text begins.

#include <string>
#include <vector>

#include "docx_edit/export_walk/inline_readers.hpp"
#include "docx_edit/export_walk/walk_state.hpp"

namespace docx_edit::walk {

// Follows the "hyperlink" attributes of one paragraph's (or one content
// control's) chunks in order.
class NestedLinks {
  public:
    // The nested targets the chunk's link lists that the chunk before did
    // not list at the same depth: each begins the text of a nested link.
    std::vector<std::string> beginning(const Value* hyperlink);

  private:
    std::vector<std::string> open_;  // the targets the chunk before listed
};

// The diagnostic of a nested link whose text begins at `anchor`.
void report_nested_link(WalkState& state, std::string_view target, const Anchor& anchor);

}  // namespace docx_edit::walk
