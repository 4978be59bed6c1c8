#pragma once
// The state of one structured export: the result under construction, the
// three limits (blocks, bytes of the JSON text, visits) with their running
// counts, the diagnostics raised but not yet paid for, the section table,
// the names the projections look references up in, and the pool of
// temporary documents. Every projection reads and updates it; the walk
// never fails, so every problem ends here as a diagnostic or a stop.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "docx_edit/export_walk/paragraph_views.hpp"
#include "docx_edit/export_walk/story_name_list.hpp"
#include "docx_edit/structured/structured_content.hpp"
#include "docx_parse/model/numbering.hpp"
#include "docx_parse/model/section.hpp"
#include "platform/core/default_max_bytes.hpp"
#include "platform/core/string_hash.hpp"

namespace docx_edit {

struct SourceSnapshot;

// Checked and normalised by the read entry: the categories sorted and
// without repeats, never empty.
struct ValidatedExportOptions {
    std::vector<StoryCategory> stories{StoryCategory::Body};
    std::uint64_t max_blocks = 10000;
    std::uint64_t max_bytes = platform::DEFAULT_MAX_BYTES;
    bool include_formatting = true;
    RevisionView revision_view = RevisionView::Accepted;
};

}  // namespace docx_edit

namespace docx_edit::walk {

inline constexpr std::uint64_t MAX_VISITS = 4000000;
// Room kept for the closing diagnostic on the second run: its longest text
// with a null anchor (169 bytes) and the comma before it.
inline constexpr std::uint64_t CLOSING_DIAGNOSTIC_RESERVE = 170;
// Diagnostics kept per code (the last one becomes a notice) and in all.
inline constexpr std::uint32_t DIAGNOSTICS_PER_CODE = 100;
inline constexpr std::size_t DIAGNOSTICS_IN_ALL = 1000;

struct SectionEntry {
    std::optional<docx_parse::SectionProperties> properties;
    // The section-ending body paragraph's id; none for the final section.
    std::optional<std::string> paragraph_id;
    // How the section starts: its properties' start type, else the mark's
    // break type; a word outside the set starts a new page.
    SectionBreakKind start = SectionBreakKind::NextPage;
};

struct StoryOutline;

// An editing document as the projections read it, with its paragraph views
// cached for the export.
struct DocumentContext {
    explicit DocumentContext(EditingDoc& document) : doc(document) {}

    EditingDoc& doc;
    ParagraphViewCache views;
    // Each story's outline by the story and the number of its chunks it
    // reads (all of them for a whole list), read once for every walk: caps
    // that cut the story at the same chunk share one. Names are hashed: cell
    // stories share long prefixes.
    platform::StringMap<std::map<std::size_t, std::shared_ptr<const StoryOutline>>> outlines;
    // The ids of what a cut list leaves out, by the story and the offset it
    // is cut at: the walk kept within the limits reads them again.
    platform::StringMap<
        std::map<std::uint32_t, std::shared_ptr<const std::set<std::string, std::less<>>>>>
        cut_ids;
    std::shared_ptr<const StoryNameList> story_names;  // none until a walk reads them
    // Sticky positions by their encoding, resolved once.
    std::unordered_map<std::string, std::optional<std::uint32_t>> positions;
    // The body's section table as a walk built it, so the next walk over the
    // same document reads the body's marks only when its size bound would
    // judge a section's properties otherwise.
    struct SectionTable {
        std::vector<SectionEntry> sections;
        std::uint64_t bound = 0;
        std::uint64_t longest = 0;  // the longest section-properties text read
    };
    std::optional<SectionTable> section_table;
};

// A field's result runs handed from the inline projection to the field:
// the result index and the inlines projected from one chunk.
struct FieldResultPart {
    std::int64_t index = 0;
    std::vector<Inline> inlines;
};

struct WalkState {
    DocxStructuredContent result;
    std::vector<Diagnostic> pending_diagnostics;
    std::vector<SectionEntry> sections;
    std::map<std::string, std::size_t, std::less<>> section_by_para_id;
    std::vector<std::shared_ptr<EditingDoc>> temporary_documents;
    std::size_t temporary_level = 0;
    std::uint64_t field_result_counter = 0;
    std::optional<std::vector<FieldResultPart>> field_result_slot;
    ValidatedExportOptions options;
    std::shared_ptr<const SourceSnapshot> source_snapshot;
    // The snapshot's numbering definitions, for the list markers.
    const docx_parse::NumberingDefinitions* numbering = nullptr;

    std::uint64_t max_bytes = 0;
    std::uint64_t max_blocks = 0;
    std::uint64_t max_visits = MAX_VISITS;
    std::uint64_t bytes_used = 0;
    std::uint64_t blocks_used = 0;
    std::uint64_t visits = 0;
    std::uint64_t pending_blocks = 0;
    std::uint64_t pending_bytes = 0;
    std::uint64_t relieved_blocks = 0;
    std::map<DiagnosticCode, std::uint32_t> pending_code_counts;
    std::map<DiagnosticCode, std::uint32_t> committed_code_counts;

    // The editing document's story names, read once for every walk over it.
    std::shared_ptr<const StoryNameList> story_names = std::make_shared<const StoryNameList>();
    std::set<std::string, std::less<>> comment_ids;

    bool stopped = false;
    bool revision_content_excluded = false;
    bool story_too_large = false;

    // The limits as the options give them; the counters at 0.
    explicit WalkState(const ValidatedExportOptions& export_options);

    const SourceSnapshot* snapshot() const { return source_snapshot.get(); }
    bool include_formatting() const { return options.include_formatting; }
    RevisionView view() const { return options.revision_view; }

    // Room left for output, not below 0.
    std::uint64_t room() const { return bytes_used > max_bytes ? 0 : max_bytes - bytes_used; }
    // The most of a story, record or value the walk reads: four times the
    // room plus 1 MiB.
    std::uint64_t story_size_bound() const { return 4 * room() + 1048576; }

    // Sets stopped and truncated together: nothing more is accepted.
    void stop();
    void stop_story_too_large();
    // One more visit; false (and stopped) once the budget is passed or when
    // the walk has already stopped.
    bool visit();
    // Takes blocks and bytes of output when both fit under maxBlocks and
    // maxBytes; otherwise stops the walk, takes nothing and gives false.
    bool charge_output(std::uint64_t blocks, std::uint64_t bytes);
    // Whether the pending estimates pass maxBlocks or maxBytes.
    bool pending_past_limits() const;
    // Adds to the pending estimates and stops the walk when they pass a
    // limit; false when the walk has stopped.
    bool charge_pending_blocks(std::uint64_t blocks);
    bool charge_pending_bytes(std::uint64_t bytes);
    void clear_pending();
    // The pending diagnostics, moved out.
    std::vector<Diagnostic> take_pending_diagnostics();
};

// Queues a diagnostic under the caps: 100 per code (pending and committed)
// and 1000 in all; a dropped one only raises its code's count.
void push_diagnostic(WalkState& state, DiagnosticCode code, DiagnosticSeverity severity,
                     std::optional<Anchor> anchor, std::string message);

struct AdmittedDiagnostics {
    std::vector<Diagnostic> diagnostics;
    // The committed counts with the batch's; none for an empty batch, which
    // leaves them as they are: most blocks bring no diagnostic, and copying
    // the counts for each was an allocation per code and block.
    std::optional<std::map<DiagnosticCode, std::uint32_t>> counts;
};
// The final caps over a batch: 99 per code plus the notice "Further
// diagnostics with this code were omitted.", 1000 in all.
AdmittedDiagnostics admit_diagnostics(const WalkState& state, std::vector<Diagnostic> diagnostics);
// The bytes a batch adds to the result's "diagnostics", commas included.
std::uint64_t diagnostic_batch_bytes(const WalkState& state,
                                     const std::vector<Diagnostic>& diagnostics);

// Commits the pending diagnostics when they fit; false when the walk has
// stopped or stops now.
bool flush_pending_diagnostics(WalkState& state);

// Adds the closing diagnostic of a truncated export and hands the result
// over.
DocxStructuredContent finish(WalkState& state);

// 1 plus every block nested in it (cells, control content, blocks results).
std::uint64_t count_blocks(const Block& block);

}  // namespace docx_edit::walk
