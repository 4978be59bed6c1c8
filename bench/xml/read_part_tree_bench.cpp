// Reads a synthetic 50 MB document.xml with read_part_tree and with libxml2's
// xmlReadMemory, side by side in one run, and prints both rates.
//
//   bench_xml_read_part_tree [megabytes|file.xml] [rounds] [ours|theirs|both]
//
// Given a file instead of a size, reads that file (the open benchmark's
// main part, say) instead of the synthetic one.
//
// Times are the thread's CPU time: on a machine shared with other work the
// wait for a core is left out, and on an idle one it equals wall time.

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "common/timing.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"

namespace {

// Paragraphs shaped like a word processor writes them: namespace-heavy root,
// paragraph and run properties, attributes with revision IDs, some escapes.
std::string make_document(std::size_t target_bytes) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:document "
        "xmlns:wpc=\"http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas\" "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
        "mc:Ignorable=\"w14\"><w:body>";
    std::size_t i = 0;
    while (xml.size() < target_bytes) {
        xml += fmt::format(
            "<w:p w14:paraId=\"{:08X}\" w14:textId=\"77777777\" w:rsidR=\"00A1B2C3\" "
            "w:rsidRDefault=\"00A1B2C3\"><w:pPr><w:pStyle w:val=\"Normal\"/><w:spacing "
            "w:after=\"120\" w:line=\"276\" w:lineRule=\"auto\"/><w:jc w:val=\"both\"/></w:pPr>"
            "<w:r w:rsidRPr=\"00D4E5F6\"><w:rPr><w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\"/>"
            "<w:b/><w:sz w:val=\"24\"/></w:rPr><w:t xml:space=\"preserve\">Paragraph {} of the "
            "benchmark &amp; some text with &lt;escapes&gt; and more words to read. </w:t></w:r>"
            "<w:r><w:t>Second run of plain text in the same paragraph.</w:t></w:r></w:p>\n",
            i & 0x7FFFFFFF, i);
        ++i;
    }
    xml += "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr></w:body></w:document>";
    return xml;
}

template <class F>
double best_seconds(int rounds, F&& run) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const double start = bench::thread_seconds();
        run();
        best = std::min(best, bench::thread_seconds() - start);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view source = argc > 1 ? argv[1] : "50";
    const bool from_file = source.ends_with(".xml");
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::string_view side = argc > 3 ? argv[3] : "both";
    const bool run_ours = side != "theirs";
    const bool run_theirs = side != "ours";
    std::string xml;
    if (from_file) {
        std::ifstream in(std::string(source), std::ios::binary);
        xml.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        xml = make_document(std::strtoul(std::string(source).c_str(), nullptr, 10) * 1024 * 1024);
    }
    const double mb = static_cast<double>(xml.size()) / (1024.0 * 1024.0);

    docx_parse::ParseLimits limits;
    limits.xml_bytes = limits.xml_text_bytes = limits.xml_events = UINT64_MAX;
    std::size_t elements = 0;
    double ours = !run_ours ? 0 : best_seconds(rounds, [&] {
        docx_parse::ParseBudget budget(limits);
        auto tree = docx_parse::read_part_tree(xml, "word/document.xml", budget);
        if (!tree) {
            std::fprintf(stderr, "read failed: %s\n", tree.error().message().c_str());
            std::exit(1);
        }
        elements = tree->element_count();
    });

    xmlInitParser();
    double theirs = !run_theirs ? 0 : best_seconds(rounds, [&] {
        xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "document.xml",
                                      nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
        if (doc == nullptr) {
            std::fprintf(stderr, "libxml2 failed\n");
            std::exit(1);
        }
        xmlFreeDoc(doc);
    });
    xmlCleanupParser();

    fmt::print("{}: {:.1f} MB, {} elements, best of {}\n", from_file ? source : "document.xml", mb,
               elements, rounds);
    fmt::print("read_part_tree: {:.3f} s  {:.0f} MB/s\n", ours, mb / ours);
    fmt::print("xmlReadMemory:  {:.3f} s  {:.0f} MB/s\n", theirs, mb / theirs);
    if (run_ours && run_theirs) fmt::print("speed-up: {:.2f}x (target 3x)\n", theirs / ours);
    return 0;
}
