#include "docx_edit/editing_doc/whole_document.hpp"

#include "docx_edit/editing_doc/seed_output_writes.hpp"
#include "docx_edit/seed/used_para_ids.hpp"

namespace docx_edit {

platform::Expected<std::unique_ptr<EditingDoc>, std::string> EditingDoc::from_model(
    seed::SeedEnvelope model, const WholeDocumentSources& sources) {
    auto doc = std::make_unique<EditingDoc>();
    auto seeded = seed::seed_envelope(std::move(model), sources.source);
    if (!seeded) return std::unexpected(std::move(seeded.error()));
    auto fonts = write_seed_output(*doc, *seeded, sources.control_rules);
    if (!fonts) return std::unexpected(std::move(fonts.error()));
    // The font names of every story, united with the known ones, travel on
    // with the seed's output.
    seeded->known_fonts = std::move(*fonts);

    auto log = std::make_shared<seed::CommentWriteLog>();
    if (auto comments = doc->doc().find_root(COMMENTS_ROOT))
        seed::subscribe_comment_writes(*comments, log);
    if (!sources.package_entries.empty())
        doc->reserve_para_ids(
            seed::package_paragraph_ids(sources.package_entries, seeded->package));
    if (!sources.make_snapshot) return doc;
    std::shared_ptr<const SourceSnapshot> snapshot = sources.make_snapshot(*seeded, log);
    doc->set_source_snapshot(snapshot);
    if (!snapshot || !sources.source_controls) return doc;

    const auto* source_controls = sources.source_controls(*snapshot);
    if (!source_controls || source_controls->empty() || !sources.list_controls) return doc;
    const auto listed = sources.list_controls(*doc);
    if (!listed) return doc;
    auto part_for_story = [&](std::string_view story) {
        return sources.part_for_story ? sources.part_for_story(*snapshot, story) : std::nullopt;
    };
    ControlBindings bindings = bind_source_controls(*source_controls, *listed, part_for_story);
    if (sources.store_provenance) sources.store_provenance(*snapshot, std::move(bindings));
    return doc;
}

}  // namespace docx_edit
