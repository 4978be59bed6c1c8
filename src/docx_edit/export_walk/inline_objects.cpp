#include "docx_edit/export_walk/inline_objects.hpp"

#include <fmt/format.h>

#include "docx_edit/export_walk/walk_state.hpp"

namespace docx_edit::walk {

Inline unsupported_inline(WalkState& state, const InlineShell& shell, std::string element,
                          std::optional<std::string> alt_text) {
    push_diagnostic(state, DiagnosticCode::UnsupportedContent, DiagnosticSeverity::Warning,
                    shell.anchor,
                    fmt::format("An inline {} is not represented in the export.", element));
    return assemble_inline(shell, UnsupportedInline{std::move(element), std::move(alt_text)});
}

Inline project_inline_object(WalkState& state, StoryWalkContext& context, const std::string& kind,
                             const platform::crdt::ValueMap& attributes, InlineShell shell,
                             std::optional<std::string> offered_control_id,
                             std::vector<PositionedRunItem> items, std::uint64_t depth) {
    (void)context;
    (void)attributes;
    (void)offered_control_id;
    (void)items;
    (void)depth;
    return unsupported_inline(state, shell, kind, std::nullopt);
}

}  // namespace docx_edit::walk
