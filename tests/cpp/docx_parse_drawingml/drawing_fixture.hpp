#pragma once
// DrawingML markup for a test: the fragment is parsed inside a root element
// and the first element of the fragment is what the reader under test gets.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "docx_parse_properties/xml_fixture.hpp"

namespace drawing_test {

struct Markup {
    tdx_test::XmlFixture fixture;
    // The fragment's first element.
    const platform::xml::XmlElement& element() const { return *fixture.root().elements().begin(); }
    const platform::xml::XmlElement* operator->() const { return &element(); }
};

inline Markup markup(std::string_view xml) {
    return Markup{tdx_test::parse_fragment("root", xml)};
}

}  // namespace drawing_test
