/*
 * Compares the nested link targets each chunk's hyperlink lists with those the chunk before
 * listed, so that each nested link is reported once, where its text begins. The targets that
 * extend the shared prefix are the new ones. report_nested_link turns each of them into an info
 * diagnostic.
 */
#include "docx_edit/export_walk/nested_links.hpp"

#include <fmt/format.h>

#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/seed/field_records.hpp"

namespace docx_edit::walk {

std::vector<std::string> NestedLinks::beginning(const Value* hyperlink) {
    std::vector<std::string> listed;
    // A null hyperlink, or one that is not a map or has no target array, lists nothing; that
    // clears `open_`, so targets listed again later count as begun anew.
    const ValueMap* map = hyperlink ? hyperlink->as_map() : nullptr;
    const Value* targets = map ? find_entry(*map, seed::NESTED_LINK_TARGETS) : nullptr;
    if (targets && targets->as_array())
        for (const Value& target : *targets->as_array())
            if (auto text = value_as_text(&target)) listed.push_back(std::move(*text));
    // The chunks of one nested link list the same targets, and a link
    // nested in it one more.
    std::size_t same = 0;
    while (same < listed.size() && same < open_.size() && listed[same] == open_[same]) ++same;
    // Only the targets past the common prefix begin here: with `open_` {A, B} and `listed` {A, C,
    // D}, `same` is 1 and C and D are returned.
    std::vector<std::string> begun(listed.begin() + static_cast<std::ptrdiff_t>(same),
                                   listed.end());
    open_ = std::move(listed);
    return begun;
}

void report_nested_link(WalkState& state, std::string_view target, const Anchor& anchor) {
    push_diagnostic(state, DiagnosticCode::UnsupportedContent, DiagnosticSeverity::Info, anchor,
                    fmt::format("A hyperlink to {} inside another hyperlink is exported as part "
                                "of that link's text; its own target stays in the package.",
                                target));
}

}  // namespace docx_edit::walk
