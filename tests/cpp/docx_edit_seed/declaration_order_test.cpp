#include <gtest/gtest.h>

#include "docx_edit/seed/declaration_order.hpp"
#include "json_text.hpp"

namespace docx_edit::seed {
namespace {

using seed_test::C;
using seed_test::J;

JsonTextMap walked(const char* text) {
    JsonTextMap map;
    walk_values(C(text), map);
    return map;
}

TEST(DeclarationOrder, FilesShapesChartsFieldsAndControlProperties) {
    const JsonTextMap shapes =
        walked(R"([{"type":"shape","b":1,"a":2},{"a":2,"type":"shape","b":1}])");
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes.begin()->first, R"({"a":2,"b":1,"type":"shape"})");
    EXPECT_EQ(shapes.begin()->second, R"({"type":"shape","b":1,"a":2})");

    EXPECT_EQ(
        walked(R"({"type":"blockSdt","properties":{"z":1,"dataBinding":{"x":1},"listItems":[]}})")
            .size(),
        3u);
    const JsonTextMap text_properties = walked(R"({"type":"inlineSdt","properties":"p"})");
    ASSERT_EQ(text_properties.size(), 1u);
    EXPECT_EQ(text_properties.begin()->first, R"("p")");
    EXPECT_TRUE(walked(R"({"type":"blockSdt","content":[]})").empty());
    EXPECT_EQ(walked(R"({"type":"shape","textBox":[{"type":"chart","n":1.0}]})").size(), 2u);
    const JsonTextMap nested = walked(R"({"type":"run","content":[{"type":"simpleField","x":1}]})");
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested.begin()->second, R"({"type":"simpleField","x":1})");
    // Float members keep their kind in the key and their script form in the value.
    EXPECT_EQ(walked(R"({"type":"chart","w":2.0})").begin()->first, R"({"type":"chart","w":2.0})");
    EXPECT_EQ(walked(R"({"type":"chart","w":2.0})").begin()->second, R"({"type":"chart","w":2})");
}

TEST(DeclarationOrder, LookupIgnoresSourceOrdinals) {
    const JsonTextMap map = walked(R"({"type":"shape","z":[1],"a":null})");
    EXPECT_EQ(
        declaration_order_text(J(R"({"a":null,"z":[1],"type":"shape","sourceOrdinal":4})"), map),
        R"({"type":"shape","z":[1],"a":null})");
    EXPECT_EQ(declaration_order_text(J(R"({"type":"shape","q":{"sourceOrdinal":1,"v":1.5}})"), map),
              R"({"q":{"v":1.5},"type":"shape"})");
    EXPECT_EQ(declaration_order_text(J(R"({"type":"shape","z":2.0})"), {}),
              R"({"type":"shape","z":2})");
}

}  // namespace
}  // namespace docx_edit::seed
