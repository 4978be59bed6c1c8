// Every corpus package gives the same results as when the digests were last
// written, through the engine entries the Python calls use:
// - read_digests.txt: export_structured in the three revision views at the
//   default limits and at max_bytes 1024, and list_content_controls;
// - edit_save_digests.txt: replace_text on every body paragraph ID in
//   document order (each outcome or refusal), then the saved bytes.
// Work that must not change a result (speed, memory) proves it here.
//
// A rewrite is legitimate only for a change that means to change what a
// read returns or what a save writes (a mended fault, a save that keeps
// more of its input); say which in the commit. Rewrite with
//
//   TDX_UPDATE_READ_DIGESTS=1 build/tests/cpp/docx_edit_result_digests/test_docx_edit_result_digests
//   TDX_UPDATE_SAVE_DIGESTS=1 build/tests/cpp/docx_edit_result_digests/test_docx_edit_result_digests
//
// (each rewrites only its own file). TDX_RESULT_DUMP_DIR=dir writes every
// result's text there, so two builds' results can be diffed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "docx_edit/editing_doc/whole_document.hpp"
#include "docx_edit/read_entries/control_read.hpp"
#include "docx_edit/read_entries/structured_read.hpp"
#include "docx_edit/replace_text/replace_paragraph_text.hpp"
#include "docx_parse/package/document_walk.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/save/save_entry.hpp"
#include "platform/hash/sha256.hpp"
#include "support/corpus.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::corpus_files;
using testing_support::file_bytes;

constexpr const char* READ_DIGESTS = TDX_DATA_DIR "/read_digests.txt";
constexpr const char* SAVE_DIGESTS = TDX_DATA_DIR "/edit_save_digests.txt";

// What Document.open keeps of a package.
struct Opened {
    docx_parse::ParsedDocument parsed;
    docx_parse::ParaIdRenameMap renames;
    std::string seed_text;
};

std::optional<Opened> open_like_python(const std::string& bytes) {
    auto parsed = docx_parse::read_package(std::string_view(bytes), docx_parse::ReadOptions{},
                                           docx_parse::ParseLimits{});
    if (!parsed) return std::nullopt;
    Opened opened{std::move(*parsed), {}, platform::hash::sha256_hex(std::string_view(bytes))};
    docx_parse::assign_fresh_para_ids(opened.parsed.document.content,
                                      opened.parsed.packageEntries, opened.renames);
    opened.parsed.embeddedFonts = {};
    opened.parsed.fontTableRelationships.reset();
    opened.parsed.canonicalText.reset();
    opened.parsed.fingerprint.reset();
    return opened;
}

std::string export_text(const docx_parse::ParsedDocument& model, docx_edit::RevisionView view,
                        std::uint32_t max_bytes) {
    docx_edit::ExportOptions options;
    options.revision_view = view;
    options.include_formatting = true;
    options.max_blocks = 10000;
    options.max_bytes = max_bytes;
    auto content = docx_edit::read_structured_export(docx_edit::seed_envelope_of(model),
                                                     model.packageEntries, options);
    if (!content) return "error: " + content.error().message();
    return content->to_json();
}

std::string controls_text(const docx_parse::ParsedDocument& model) {
    docx_edit::ControlReadOptions options;
    options.max_controls = 10000;
    options.max_bytes = 8388608;
    auto snapshot = docx_edit::read_content_controls(docx_edit::seed_envelope_of(model),
                                                     model.packageEntries, options, std::nullopt);
    if (!snapshot) return "error: " + snapshot.error().message();
    return snapshot->to_json();
}

// Named results of one package, in a fixed order.
using Results = std::vector<std::pair<std::string, std::string>>;

Results read_results(const Opened& opened) {
    using docx_edit::RevisionView;
    Results out;
    const std::pair<const char*, RevisionView> views[] = {{"accepted", RevisionView::Accepted},
                                                          {"original", RevisionView::Original},
                                                          {"markup", RevisionView::Markup}};
    for (const auto& [name, view] : views) {
        out.emplace_back(name, export_text(opened.parsed, view, 8388608));
        out.emplace_back(fmt::format("{}-1024", name), export_text(opened.parsed, view, 1024));
    }
    out.emplace_back("controls", controls_text(opened.parsed));
    return out;
}

// Each body paragraph ID once, in document order, as paragraph_ids lists them.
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

Results edit_save_results(Opened opened) {
    const docx_edit::EditContext context{"python", "1970-01-01T00:00:00.000Z", false,
                                         docx_edit::EditOrigin::Local};
    std::string outcomes;
    std::size_t n = 0;
    for (const std::string& id : body_para_ids(opened.parsed)) {
        // Spaces at the ends, a tab and a character outside the BMP.
        const std::string text = fmt::format(" edited {}\tof \xF0\x9F\x98\x80 ", n++);
        auto outcome = docx_edit::replace_paragraph_text(opened.parsed, opened.renames, context,
                                                         id, text);
        if (!outcome) {
            outcomes += fmt::format("{}: error: {}\n", id, outcome.error().message());
            continue;
        }
        const auto& [start, end] = *outcome->range;
        outcomes += fmt::format("{}: {} {} {} {}\n", id, start.para_id, start.story, start.offset,
                                end.offset);
    }
    auto saved = docx_parse::save::prepare_save(opened.parsed, opened.renames, opened.seed_text,
                                                docx_parse::save::SaveOptions{});
    Results out;
    out.emplace_back("edits", outcomes);
    out.emplace_back("saved", saved ? *saved : "error: " + saved.error().message());
    return out;
}

// "path result digest" lines, path relative to the corpus folder.
using Digests = std::map<std::pair<std::string, std::string>, std::string>;

Digests read_digests(const char* file) {
    Digests digests;
    std::ifstream in(file);
    std::string path, result, digest;
    while (in >> path >> result >> digest) digests[{path, result}] = digest;
    return digests;
}

void check_digests(const char* file, const char* update_switch,
                   const std::function<Results(const std::string& bytes)>& results_of) {
    const char* dump_dir = std::getenv("TDX_RESULT_DUMP_DIR");
    const bool update = std::getenv(update_switch) != nullptr;
    const Digests recorded = read_digests(file);
    Digests current;
    for (const fs::path& path : corpus_files()) {
        const std::string name = fs::relative(path, TDX_CORPUS_DIR).generic_string();
        for (const auto& [result, text] : results_of(file_bytes(path))) {
            current[{name, result}] = platform::hash::sha256_hex(text).substr(0, 16);
            if (!dump_dir) continue;
            const fs::path out = fs::path(dump_dir) / fmt::format("{}.{}.txt", name, result);
            fs::create_directories(out.parent_path());
            std::ofstream(out, std::ios::binary) << text;
        }
    }
    if (update) {
        ASSERT_FALSE(testing_support::SANITIZED_TREE) << "digests are rewritten in the Release tree";
        std::ofstream out(file, std::ios::binary);
        for (const auto& [key, digest] : current)
            out << key.first << ' ' << key.second << ' ' << digest << '\n';
        return;
    }
    for (const auto& [key, digest] : current) {
        const auto it = recorded.find(key);
        EXPECT_TRUE(it != recorded.end() && it->second == digest)
            << key.first << " gives a different " << key.second << " result than recorded; if "
            << "the change is meant, rewrite the digests with " << update_switch
            << "=1 (see this test's header)";
    }
    // The sanitized tree walks the smaller packages only (corpus_files).
    if (!testing_support::SANITIZED_TREE) {
        EXPECT_EQ(recorded.size(), current.size()) << "the corpus and the recorded digests differ";
    }
}

Results no_package(const std::string& what) {
    return {{what, "error: the package does not open"}};
}

TEST(ResultDigest, ExportsAndControlListingsOfEveryCorpusPackage) {
    check_digests(READ_DIGESTS, "TDX_UPDATE_READ_DIGESTS", [](const std::string& bytes) {
        const auto opened = open_like_python(bytes);
        return opened ? read_results(*opened) : no_package("reads");
    });
}

TEST(ResultDigest, SavedBytesAfterEditingEveryParagraphOfEveryCorpusPackage) {
    check_digests(SAVE_DIGESTS, "TDX_UPDATE_SAVE_DIGESTS", [](const std::string& bytes) {
        auto opened = open_like_python(bytes);
        return opened ? edit_save_results(std::move(*opened)) : no_package("saved");
    });
}

}  // namespace
