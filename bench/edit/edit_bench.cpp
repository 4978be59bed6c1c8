// replace_text on every tenth body paragraph of an opened document, in
// document order, as Document.replace_text calls it: one model and its
// rename map, edit after edit. Paragraphs that are not plain single-run
// paragraphs are refused like any caller's; both kinds are timed. Prints one
// JSON line per file: the CPU time per edit (successful edits alone, and per
// call), the counts, and for scale the open's time and the paragraph-ID
// index's build per paragraph.
//
//   bench_edit file.docx [file.docx ...]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "common/timing.hpp"
#include "docx_edit/replace_text/replace_paragraph_text.hpp"
#include "docx_parse/package/document_walk.hpp"
#include "docx_parse/package/package_reader.hpp"

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "bench_edit: %s\n", what.c_str());
    std::exit(1);
}

std::vector<std::string> body_para_ids(const docx_parse::ParsedDocument& model) {
    std::vector<const docx_parse::Paragraph*> paragraphs;
    docx_parse::collect_paragraphs(model.document.content, paragraphs);
    std::vector<std::string> ids;
    std::set<std::string> seen;
    for (const docx_parse::Paragraph* paragraph : paragraphs)
        if (paragraph->paraId && seen.insert(*paragraph->paraId).second)
            ids.push_back(*paragraph->paraId);
    return ids;
}

void run_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(fmt::format("cannot read {}", path));
    const std::string input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    double start = bench::thread_seconds();
    auto opened = docx_parse::read_package(std::string_view(input), docx_parse::ReadOptions{},
                                           docx_parse::ParseLimits{});
    if (!opened) fail(opened.error().message());
    docx_parse::ParaIdRenameMap renames;
    docx_parse::assign_fresh_para_ids(opened->document.content, opened->packageEntries, renames);
    const double open_s = bench::thread_seconds() - start;

    const std::vector<std::string> ids = body_para_ids(*opened);
    const docx_edit::EditContext context{"python", "1970-01-01T00:00:00.000Z", false,
                                         docx_edit::EditOrigin::Local};
    docx_edit::BodyParagraphIndex index;
    std::size_t edits = 0, refused = 0;
    start = bench::thread_seconds();
    for (std::size_t i = 0; i < ids.size(); i += 10) {
        auto outcome = docx_edit::replace_paragraph_text(*opened, renames, index, context, ids[i],
                                                         fmt::format("new text {}", i));
        outcome ? ++edits : ++refused;
    }
    const double edit_s = bench::thread_seconds() - start;
    // The index alone, built afresh over the edited body, for scale: the
    // edits above built theirs on the first call.
    start = bench::thread_seconds();
    docx_edit::BodyParagraphIndex fresh;
    fresh.find_mut(opened->document, "");
    const double index_s = bench::thread_seconds() - start;
    std::printf(
        "%s\n",
        fmt::format("{{\"file\": \"{}\", \"paragraphs\": {}, \"edits\": {}, "
                    "\"refused\": {}, \"ms_per_edit\": {:.4f}, \"ms_per_call\": {:.4f}, "
                    "\"open\": {:.4f}, \"index_us_per_paragraph\": {:.4f}}}",
                    path, ids.size(), edits, refused,
                    edits ? 1e3 * edit_s / static_cast<double>(edits) : 0.0,
                    1e3 * edit_s / static_cast<double>(std::max<std::size_t>(1, edits + refused)),
                    open_s,
                    1e6 * index_s / static_cast<double>(std::max<std::size_t>(1, ids.size())))
            .c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) fail("usage: bench_edit file.docx [file.docx ...]");
    for (int i = 1; i < argc; ++i) run_file(argv[i]);
    return 0;
}
