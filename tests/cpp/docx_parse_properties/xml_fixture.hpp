#pragma once
// Parses an XML fragment for a test, with the WordprocessingML prefixes
// declared on its root so the markup in the test reads as in a document.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/parse_limits.hpp"

namespace tdx_test {

inline constexpr std::string_view WORDML_NAMESPACES =
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
    R"( xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml")"
    R"( xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math")"
    R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

struct XmlFixture {
    platform::xml::XmlTree tree;
    const platform::xml::XmlElement& root() const { return *tree.root(); }
};

// `root_name` is the element the fragment's children go into.
inline XmlFixture parse_fragment(std::string_view root_name, std::string_view inner,
                                 const docx_parse::ParseLimits& limits = {}) {
    std::string xml = "<";
    xml += root_name;
    xml += WORDML_NAMESPACES;
    xml += ">";
    xml += inner;
    xml += "</";
    xml += root_name;
    xml += ">";
    docx_parse::ParseBudget budget(limits);
    auto tree = docx_parse::read_part_tree(xml, "test.xml", budget);
    if (!tree)
        ADD_FAILURE() << "fixture does not parse: " << tree.error().message() << "\n"
                      << xml.substr(0, 300);
    return XmlFixture{tree ? std::move(*tree) : platform::xml::XmlTree{}};
}

// The children a document record keeps as written for a save: those its
// reader does not read, and read ones that gave it nothing.
template <class Record>
std::vector<std::string> kept(const std::optional<Record>& record) {
    if (!record || !record->extraElements) return {};
    return *record->extraElements;
}

}  // namespace tdx_test
