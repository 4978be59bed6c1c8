// Dropping what a builder gained since a mark, whole or all but the last
// child, leaves a tree as if only what is kept had been added.

#include "platform/xml/tree_builder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace platform::xml {
namespace {

// <name k="v"><inner>text</inner><leaf/></name>, each part telling `name`
// apart, so a kept subtree whose indices were shifted wrongly reads wrong.
void add_child(XmlTreeBuilder& b, const std::string& name) {
    b.start_element(name);
    b.add_attribute("k", name + "-value");
    b.start_element(name + "-inner");
    b.add_attribute("i", name + "-i");
    b.add_text(name + "-text");
    b.end_element();
    b.start_element(name + "-leaf");
    b.end_element();
    b.end_element();
}

TEST(TreeBuilderRewind, DropsChildrenAndKeepsTheLastWhole) {
    struct Case {
        const char* name;
        bool keep_last;
        const char* expected;
    };
    const Case cases[] = {
        {"rewind", false,
         R"(<body><a k="a-value"><a-inner i="a-i">a-text</a-inner><a-leaf/></a></body>)"},
        {"rewind keeping the last", true,
         R"(<body><a k="a-value"><a-inner i="a-i">a-text</a-inner><a-leaf/></a>)"
         R"(<c k="c-value"><c-inner i="c-i">c-text</c-inner><c-leaf/></c></body>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlTreeBuilder b;
        b.start_element("body");
        add_child(b, "a");
        const XmlTreeBuilder::Mark kept = b.mark();
        add_child(b, "b");
        b.add_text("between");
        const XmlTreeBuilder::Mark last = b.mark();
        add_child(b, "c");
        if (c.keep_last) {
            b.rewind_keeping_last(kept, last);
        } else {
            b.rewind(kept);
        }
        // The storage dropped is used again, and what follows lands after.
        add_child(b, "d");
        b.end_element();
        XmlTree tree = b.finish();
        std::string expected = c.expected;
        expected.insert(expected.size() - std::string("</body>").size(),
                        R"(<d k="d-value"><d-inner i="d-i">d-text</d-inner><d-leaf/></d>)");
        EXPECT_EQ(tree.root()->to_xml_string(), expected);
        EXPECT_EQ(tree.element_count(), c.keep_last ? 10u : 7u);
    }
}

}  // namespace
}  // namespace platform::xml
