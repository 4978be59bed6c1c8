#pragma once
// What a Markdown rendering returns: the text, the anchor of every marker
// placed in it, the diagnostics, and whether anything was left out.

#include <string>
#include <vector>

#include "docx_edit/structured/diagnostic.hpp"
#include "docx_edit/structured/structured_content.hpp"

namespace docx_edit::markdown {

struct MarkdownResult {
    std::string markdown;  // empty, or ending in exactly one line feed
    std::vector<MarkdownAnchor> anchors;
    std::vector<Diagnostic> diagnostics;
    bool truncated = false;
    bool operator==(const MarkdownResult&) const = default;

    // {"markdown":…,"anchors":[…],"diagnostics":[…],"truncated":…}
    void write_json(platform::json::TextWriter& writer) const;
    std::string to_json() const;
};

}  // namespace docx_edit::markdown
