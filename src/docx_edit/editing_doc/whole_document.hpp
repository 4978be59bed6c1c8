#pragma once
// The editing document that holds the whole parsed document, built in one
// call for the exports and the content-control reads: the model seeded,
// every story created and written in one transaction, the measured places
// made sticky, later comment writes logged, the source snapshot stored and
// the listed controls bound to their source occurrences.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "docx_edit/editing_doc/control_binding.hpp"
#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/seed/comment_write_log.hpp"
#include "docx_edit/seed/seed_document.hpp"

namespace docx_edit {

// What the build needs of the source index and the content-control reads,
// which sit above the editing document.
struct WholeDocumentSources {
    ControlStateRules control_rules;
    const seed::SeedSourceIndex* source = nullptr;
    // The source package's entries, whose named parts' paragraph IDs are
    // reserved for the document.
    std::span<const docx_parse::PackageEntry> package_entries;
    // Builds the snapshot from the seed's output (its known fonts now united
    // with every story's font names) and the comment-write log.
    std::function<std::shared_ptr<const SourceSnapshot>(seed::SeedOutput&,
                                                        std::shared_ptr<seed::CommentWriteLog>)>
        make_snapshot;
    // The snapshot's source controls; the binding runs only when it holds one.
    std::function<const std::map<ControlSourceKey, std::vector<SourceControlOccurrence>>*(
        const SourceSnapshot&)>
        source_controls;
    // The document's controls as the listing reports them; none when the
    // listing fails, which skips the binding.
    std::function<std::optional<std::vector<ListedControl>>(const EditingDoc&)> list_controls;
    std::function<std::optional<std::string>(const SourceSnapshot&, std::string_view story)>
        part_for_story;
    // Stores the bindings into the snapshot once; a later call keeps the first.
    std::function<void(const SourceSnapshot&, ControlBindings)> store_provenance;
};

}  // namespace docx_edit
