/*
 * Reads a ruby guide from the attributes of its base's text and turns it into an unsupported
 * w:ruby inline whose alt text is the guide, pushing an info diagnostic first. A base cut into
 * pieces is recognised by comparing each piece's guide with the current one.
 */
#include "docx_edit/export_walk/ruby_guides.hpp"

#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/export_walk/walk_state.hpp"
#include "docx_edit/seed/run_seeding.hpp"

namespace docx_edit::walk {

// The element the guide's inline names.
constexpr std::string_view RUBY_ELEMENT = "w:ruby";

std::optional<std::string> ruby_guide(const Attrs& attributes) {
    auto guide = value_as_text(find_attribute(attributes, seed::RUBY_TEXT));
    // An empty guide counts as none, so it never starts or continues a ruby.
    if (guide && guide->empty()) return std::nullopt;
    return guide;
}

bool continues_ruby(const Attrs& attributes, const std::string& guide) {
    return ruby_guide(attributes) == guide;
}

Inline ruby_guide_inline(WalkState& state, const InlineShell& shell, std::string guide) {
    push_diagnostic(state, DiagnosticCode::UnsupportedContent, DiagnosticSeverity::Info,
                    shell.anchor,
                    "A ruby's guide text is exported as the alt text of the w:ruby inline after "
                    "its base text; the ruby stays in the package.");
    return assemble_inline(shell, UnsupportedInline{std::string(RUBY_ELEMENT), std::move(guide)});
}

}  // namespace docx_edit::walk
