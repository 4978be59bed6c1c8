// Any package down the read road a Python caller takes after opening: the
// structured export in each revision view, its Markdown, and the
// content-control listing, each also under the smallest byte budget. Whatever
// the input, each read either answers or refuses with the engine's own error;
// an answer always serializes, and a Markdown rendering keeps to its budget.
//
// Each Python read seeds an editing document from the model and walks it.
// Seeding is the same work for every read of one input and costs most of
// it, so the harness seeds once and walks that document for every read (as
// a truncated export walks its document twice): a read must leave the
// document as it found it for the next.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "docx_edit/editing_doc/whole_document.hpp"
#include "docx_edit/export_walk/export_snapshot.hpp"
#include "docx_edit/markdown/markdown_renderer.hpp"
#include "docx_edit/read_entries/control_read.hpp"
#include "docx_edit/read_entries/structured_read.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "package_mutation.hpp"

namespace {

void export_views(docx_edit::EditingDoc& document) {
    using docx_edit::RevisionView;
    for (const RevisionView view : {RevisionView::Accepted, RevisionView::Original, RevisionView::Markup})
        for (const std::optional<std::uint32_t> max_bytes :
             {std::optional<std::uint32_t>{}, std::optional<std::uint32_t>{docx_edit::MIN_READ_BYTES}}) {
            docx_edit::ExportOptions options;
            options.revision_view = view;
            options.max_bytes = max_bytes;
            auto checked = docx_edit::check_export_options(options);
            if (!checked) std::abort();  // the harness's own options are valid
            const auto content = docx_edit::walk::export_within_limits(document, *checked);
            (void)content.to_json();
            const std::uint64_t budget = max_bytes.value_or(docx_edit::MAX_READ_BYTES);
            auto rendered = docx_edit::markdown::render_markdown(content, budget);
            if (rendered && rendered->markdown.size() > budget) std::abort();
        }
}

void list_controls(docx_edit::EditingDoc& document) {
    for (const std::optional<std::uint32_t> max_bytes :
         {std::optional<std::uint32_t>{}, std::optional<std::uint32_t>{docx_edit::MIN_READ_BYTES}}) {
        docx_edit::ControlReadOptions options;
        options.max_bytes = max_bytes;
        auto checked = docx_edit::check_control_read_options(options);
        if (!checked) std::abort();
        auto snapshot = docx_edit::content_control_snapshot(document, *checked, std::nullopt);
        if (snapshot) (void)snapshot->to_json();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Seven reads of one document under ASan cost about twenty times a plain
    // open each; a cap on XML events keeps every input to a few seconds, so a
    // slow input the fuzzer reports is a real blow-up, not a large document.
    docx_parse::ParseLimits limits = tdx_fuzz::small_limits();
    limits.xml_events = 25000;
    auto model = docx_parse::read_package(bytes, docx_parse::ReadOptions{}, limits);
    if (!model) return 0;
    auto read = docx_edit::seed_read_document(docx_edit::seed_envelope_of(*model),
                                              model->packageEntries);
    if (!read) return 0;  // a refusal of the engine's own kind
    export_views(*read->document);
    list_controls(*read->document);
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned int seed) {
    return tdx_fuzz::mutate_package(data, size, max_size, seed);
}
