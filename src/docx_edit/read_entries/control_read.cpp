/*
 * Builds the content-control snapshot of a seeded editing document and wraps it as the engine's
 * read entry. The snapshot takes the listing's story notes that concern the selected categories
 * and the reported controls of those categories that match the query. It adds one informational
 * diagnostic for each category left out, and the control diagnostics anchored to taken controls,
 * capped per code. The result is refused when it holds more controls, or serializes to more bytes,
 * than the validated options allow. read_content_controls checks the options, seeds the document,
 * then builds the snapshot, wrapping each failure as an EngineError.
 */
#include "docx_edit/read_entries/control_read.hpp"

#include <map>
#include <set>
#include <string>
#include <unordered_set>

#include <fmt/format.h>

#include "docx_edit/control_listing/control_listing.hpp"
#include "docx_edit/read_entries/structured_read.hpp"
#include "docx_edit/structured/byte_counters.hpp"

namespace docx_edit {
namespace {

// Diagnostics of one code beyond this count are only tallied, then summarized by one entry per
// code.
constexpr std::uint64_t MAX_DIAGNOSTICS_PER_CODE = 100;

// Each query kind compares a single field of the control's info for exact equality.
bool matches(const ContentControlInfo& info, const ContentControlQuery& query) {
    return std::visit(
        [&](const auto& q) {
            using Q = std::decay_t<decltype(q)>;
            if constexpr (std::is_same_v<Q, ControlIdQuery>) return info.control_id == q.control_id;
            if constexpr (std::is_same_v<Q, ControlTagQuery>) return info.tag == q.tag;
            if constexpr (std::is_same_v<Q, ControlOoxmlIdQuery>)
                return info.ooxml_id == q.ooxml_id;
            if constexpr (std::is_same_v<Q, ControlAliasQuery>) return info.alias == q.alias;
        },
        query.kind);
}

// This is checked first, so a document without stories is refused as Unsupported before any
// listing runs.
bool has_live_story(EditingDoc& document) {
    return document.stories().size() > 0;
}

// A note about headers also concerns a read of footers only, and the other
// way round: the two share their parts' classification.
bool note_retained(const std::optional<StoryCategory>& category,
                   const std::set<StoryCategory>& selected) {
    // A note without a category is kept whatever stories are selected.
    if (!category) return true;
    if (selected.contains(*category)) return true;
    // For example, a Footers note is kept when only Headers is selected.
    const bool header_or_footer =
        *category == StoryCategory::Headers || *category == StoryCategory::Footers;
    return header_or_footer &&
           (selected.contains(StoryCategory::Headers) || selected.contains(StoryCategory::Footers));
}

ReadRefusal limit_refusal(std::string detail) {
    return ReadRefusal{RefusalCode::LimitExceeded, std::nullopt, std::move(detail)};
}

}  // namespace

std::expected<ContentControlSnapshot, ReadRefusal> content_control_snapshot(
    EditingDoc& document, const ValidatedControlReadOptions& options,
    const std::optional<ContentControlQuery>& query) {
    if (!has_live_story(document))
        return std::unexpected(ReadRefusal{RefusalCode::Unsupported, std::nullopt,
                                           "The session holds no document content to read."});
    auto listing = content_controls::list_controls(document);
    if (!listing) return std::unexpected(std::move(listing).error());

    const std::set<StoryCategory> selected(options.stories.begin(), options.stories.end());
    ContentControlSnapshot snapshot;
    snapshot.included_stories = options.stories;
    for (auto& note : listing->story_notes) {
        if (!note_retained(note.category, selected)) continue;
        // Any retained note marks the snapshot incomplete, even though its controls may all be
        // present.
        snapshot.complete = false;
        snapshot.diagnostics.push_back(std::move(note.diagnostic));
    }

    std::map<StoryCategory, std::uint64_t> omitted;
    for (auto& control : listing->controls) {
        // Unreported or uncategorized controls are skipped and are not counted as omitted either.
        if (!control.reported || !control.category) continue;
        if (!selected.contains(*control.category)) {
            // Omitted controls are counted per category before the query is applied, so the count
            // includes controls the query would not have matched.
            ++omitted[*control.category];
            continue;
        }
        if (!query || matches(control.info, *query))
            snapshot.controls.push_back(std::move(control.info));
    }
    // The map is ordered, so the omitted-story diagnostics come out in category order, one per
    // category.
    for (const auto& [category, count] : omitted) {
        const std::string_view name = name_of(category);
        snapshot.diagnostics.push_back(Diagnostic{
            DiagnosticCode::StoriesOmitted, DiagnosticSeverity::Info, std::nullopt,
            fmt::format("{} content controls in {} stories are not included; select \"{}\" to "
                        "include them.",
                        count, name, name)});
    }

    // Anchors compared by their JSON text, so a diagnostic per control stays
    // a lookup rather than a scan of every taken control.
    std::unordered_set<std::string> taken_anchors;
    for (const ContentControlInfo& info : snapshot.controls)
        taken_anchors.insert(info.anchor.to_json());
    std::map<DiagnosticCode, std::uint64_t> counted;
    std::map<DiagnosticCode, std::uint64_t> dropped;
    for (auto& diagnostic : listing->control_diagnostics) {
        // Unanchored diagnostics are always considered. Those anchored to a control not taken,
        // because of its story or the query, are dropped without counting toward the cap.
        if (diagnostic.anchor && !taken_anchors.contains(diagnostic.anchor->to_json())) continue;
        // With 130 diagnostics of one code, the first 100 are listed and a summary entry reports
        // 30 more.
        if (++counted[diagnostic.code] <= MAX_DIAGNOSTICS_PER_CODE)
            snapshot.diagnostics.push_back(std::move(diagnostic));
        else
            ++dropped[diagnostic.code];
    }
    for (const auto& [code, count] : dropped)
        snapshot.diagnostics.push_back(
            Diagnostic{code, DiagnosticSeverity::Info, std::nullopt,
                       fmt::format("{} more diagnostics of this kind are not listed.", count)});

    // The control limit is checked on the finished list, so the query and story filtering apply
    // before the count.
    if (snapshot.controls.size() > options.max_controls)
        return std::unexpected(limit_refusal(
            fmt::format("the read holds {} content controls, more than maxControls {}",
                        snapshot.controls.size(), options.max_controls)));
    CappedByteCounter counter(options.max_bytes);
    snapshot.write_json(counter.sink());
    // Either the counter's cap flag or a count above max_bytes refuses the read.
    if (counter.past_cap() || counter.count() > options.max_bytes)
        return std::unexpected(limit_refusal(
            fmt::format("the read serializes to more than maxBytes {} bytes", options.max_bytes)));
    return snapshot;
}

std::expected<ContentControlSnapshot, EngineError> read_content_controls(
    seed::SeedEnvelope model, std::span<const docx_parse::PackageEntry> source_parts,
    const ControlReadOptions& options, const std::optional<ContentControlQuery>& query) {
    auto checked = check_control_read_options(options);
    if (!checked) return std::unexpected(EngineError(std::move(checked.error())));
    auto read = seed_read_document(std::move(model), source_parts);
    if (!read) return std::unexpected(std::move(read).error());
    // The seeded read's index and document stay alive until this function returns, which covers
    // the snapshot's construction.
    auto snapshot = content_control_snapshot(*read->document, *checked, query);
    if (!snapshot) return std::unexpected(EngineError(std::move(snapshot.error())));
    return std::move(*snapshot);
}

}  // namespace docx_edit
