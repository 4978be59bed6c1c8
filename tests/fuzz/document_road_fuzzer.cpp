// Any bytes down the whole road a Python caller takes: open under small
// limits, read every view, edit the first paragraph that has an ID, save,
// reopen the saved bytes, save again. Whatever the input, the engine either
// refuses it with its own error or reads it; and a package that reads must
// save, reopen with the same text (the edit applied), and save again to the
// same bytes. A broken promise aborts, so the fuzzer keeps the input.
//
// Most inputs are built by the package mutator: it opens the archive, mutates
// one part's XML and zips it again, so the readers see well-formed packages
// with damaged content rather than archives that fail their first check.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_edit/replace_text/replace_paragraph_text.hpp"
#include "docx_parse/package/document_walk.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package/para_id_renames.hpp"
#include "docx_parse/save/save_entry.hpp"
#include "platform/hash/sha256.hpp"
#include "package_mutation.hpp"
#include "python/view_records.hpp"

namespace {

using docx_parse::ParsedDocument;

[[noreturn]] void broken(const char* promise, std::string_view detail = {}) {
    std::fprintf(stderr, "document road: %s%s%.*s\n", promise, detail.empty() ? "" : ": ",
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

struct Opened {
    ParsedDocument parsed;
    docx_parse::ParaIdRenameMap renames;
};

// What Document.open does before handing the document to Python.
std::optional<Opened> open(std::string_view bytes, const docx_parse::ParseLimits& limits) {
    auto parsed = docx_parse::read_package(bytes, docx_parse::ReadOptions{}, limits);
    if (!parsed) return std::nullopt;
    Opened opened{std::move(*parsed), {}};
    docx_parse::assign_fresh_para_ids(opened.parsed.document.content, opened.parsed.packageEntries,
                                      opened.renames);
    opened.parsed.embeddedFonts = {};
    opened.parsed.fontTableRelationships.reset();
    opened.parsed.canonicalText.reset();
    opened.parsed.fingerprint.reset();
    return opened;
}

// Every view the Python surface offers, read in full; their text feeds the
// comparisons below so nothing is optimised away.
std::size_t read_views(const ParsedDocument& doc) {
    std::size_t seen = tdx_python::blocks_text(doc.document.content).size();
    for (const auto& paragraph : tdx_python::paragraph_views(doc.document.content)) {
        seen += paragraph.text().size();
        for (const auto& run : paragraph.runs()) seen += run.text.size();
    }
    seen += tdx_python::table_views(doc.document.content).size();
    for (const auto& section : tdx_python::section_views(doc.document))
        seen += section.paragraphs.size();
    for (const auto& story : tdx_python::header_footer_views(doc.headerEntries))
        seen += story.text.size();
    for (const auto& story : tdx_python::header_footer_views(doc.footerEntries))
        seen += story.text.size();
    const auto counts = tdx_python::structure_counts(doc);
    seen += counts.body_paragraphs + counts.footnotes + counts.endnotes;
    for (const auto* notes : {&doc.footnotes, &doc.endnotes})
        if (*notes)
            for (const auto& note : **notes) seen += tdx_python::blocks_text(note.content).size();
    if (doc.document.comments)
        for (const auto& comment : *doc.document.comments) seen += comment.content.size();
    if (doc.warnings) seen += doc.warnings->size();
    if (doc.templateVariables) seen += doc.templateVariables->size();
    return seen;
}

void edit_first_paragraph_with_id(Opened& opened) {
    std::vector<const docx_parse::Paragraph*> paragraphs;
    docx_parse::collect_paragraphs(opened.parsed.document.content, paragraphs);
    for (const docx_parse::Paragraph* paragraph : paragraphs) {
        if (!paragraph->paraId) continue;
        const std::string id = *paragraph->paraId;
        const docx_edit::EditContext context{"fuzz", "1970-01-01T00:00:00.000Z", false,
                                             docx_edit::EditOrigin::Local};
        // A refusal (a paragraph of several runs, say) is a documented
        // answer; either way the save below must hold.
        (void)docx_edit::replace_paragraph_text(opened.parsed, opened.renames, context, id,
                                                "edited \xE2\x80\x94 <&> text");
        return;
    }
}

// Where two saved packages part ways: the first entry whose name or bytes
// differ, with the bytes around the first difference, so a finding reads
// without a debugger.
std::string first_difference(std::string_view a, std::string_view b) {
    auto left = docx_parse::read_zip_container(a);
    auto right = docx_parse::read_zip_container(b);
    if (!left || !right) return "an archive did not read";
    for (std::size_t i = 0; i < std::max(left->size(), right->size()); ++i) {
        if (i >= left->size() || i >= right->size()) return "entry counts differ";
        const auto& x = (*left)[i];
        const auto& y = (*right)[i];
        if (x.name != y.name) return "entry " + x.name + " became " + y.name;
        if (x.data == y.data) continue;
        std::size_t at = 0;
        while (at < x.data.size() && at < y.data.size() && x.data[at] == y.data[at]) ++at;
        const std::size_t from = at > 60 ? at - 60 : 0;
        return x.name + " at byte " + std::to_string(at) +
               ":\n  first:  " + x.data.substr(from, 160) +
               "\n  second: " + y.data.substr(from, 160);
    }
    return "the entries agree; the archive bytes differ";
}

std::string save(const Opened& opened, std::string_view seed, const char* which) {
    docx_parse::save::SaveOptions options;
    options.now = "2024-05-01T12:00:00.000Z";
    options.compression_threads = 1;
    auto saved = docx_parse::save::prepare_save(opened.parsed, opened.renames, seed, options);
    if (!saved) broken(which, saved.error().message());
    return std::move(*saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto opened = open(bytes, tdx_fuzz::small_limits());
    if (!opened) return 0;
    (void)read_views(opened->parsed);

    edit_first_paragraph_with_id(*opened);
    const std::string text = tdx_python::blocks_text(opened->parsed.document.content);
    const std::string seed = platform::hash::sha256_hex(bytes);
    const std::string first = save(*opened, seed, "a package that opened did not save");

    auto reopened = open(first, docx_parse::ParseLimits{});
    if (!reopened) {
        auto why = docx_parse::read_package(first, docx_parse::ReadOptions{}, {});
        broken("the saved package did not reopen", why ? "" : why.error().message());
    }
    (void)read_views(reopened->parsed);
    if (tdx_python::blocks_text(reopened->parsed.document.content) != text)
        broken("the reopened text differs from the saved document's");
    const std::string second = save(*reopened, seed, "the reopened package did not save");
    if (second != first) broken("a second save changed the bytes", first_difference(first, second));
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned int seed) {
    return tdx_fuzz::mutate_package(data, size, max_size, seed);
}
