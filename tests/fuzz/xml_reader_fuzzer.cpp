// Any bytes through the part reader and the raw-text tools: no crash, no
// leak, no read past the input. A tree that reads must also survive being
// written and read again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string_view>

#include "docx_parse/paragraph_identity/paragraph_id_derivation.hpp"
#include "docx_parse/paragraph_identity/paragraph_identity.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    docx_parse::ParseLimits limits;
    limits.xml_depth = 64;
    limits.attributes_per_element = 32;
    limits.attribute_bytes = 4096;
    docx_parse::ParseBudget budget(limits);
    auto tree = docx_parse::read_part_tree(bytes, "fuzz.xml", budget);
    if (tree && tree->root() != nullptr) {
        std::string written = tree->root()->to_xml_string();
        docx_parse::ParseBudget again_budget(limits);
        auto again = docx_parse::read_part_tree(written, "fuzz.xml", again_budget);
        if (!again || again->root() == nullptr || !(*again->root() == *tree->root())) std::abort();
    }

    if (auto spans = docx_parse::scan_paragraph_ids(bytes)) {
        std::map<std::uint32_t, std::string> ids;
        for (const auto& span : *spans) ids[span.ordinal] = "0000ABCD";
        (void)docx_parse::stamp_paragraph_ids(bytes, ids, true);
        (void)docx_parse::stamp_paragraph_ids(bytes, ids, false);
    }
    (void)docx_parse::collect_part_paragraph_ids(bytes);
    return 0;
}
