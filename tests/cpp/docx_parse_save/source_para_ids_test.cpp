// Source paragraph IDs applied to a story's value tree: paragraphs found by
// ordinal wherever they nest, and paragraphs inside preserved markup
// numbered from their holder's ordinal.

#include <gtest/gtest.h>

#include <string>

#include "docx_parse/save/source_para_ids.hpp"
#include "platform/json/text_reader.hpp"
#include "platform/json/text_writer.hpp"

namespace docx_parse::save {
namespace {

namespace json = platform::json;

// Parses the JSON text, stamps the IDs in place and writes it back. The expected strings list keys
// in the order to_text writes them, which differs from the input order.
std::string applied(std::string_view text, const IdsByOrdinal& ids) {
    auto value = json::parse_value(text);
    EXPECT_TRUE(value) << text;
    apply_source_para_ids(*value, ids);
    return json::to_text(*value);
}

TEST(SourceParaIds, ParagraphsTakeTheirAssignedIdWhereverTheyNest) {
    const IdsByOrdinal ids{{7, "1A2B3C4D"}};
    struct Case {
        const char* name;
        const char* input;
        const char* expected;
    };
    // Only an integer sourceOrdinal equal to a key takes the ID, replacing any paraId and dropping
    // repeatedParaId; a float 7.0, another ordinal or no ordinal leaves the object as it was.
    const Case cases[] = {
        {"replaced, repeat flag dropped",
         R"({"type":"paragraph","sourceOrdinal":7,"paraId":"00000001","repeatedParaId":true})",
         R"({"paraId":"1A2B3C4D","sourceOrdinal":7,"type":"paragraph"})"},
        {"gained", R"({"type":"paragraph","sourceOrdinal":7})",
         R"({"paraId":"1A2B3C4D","sourceOrdinal":7,"type":"paragraph"})"},
        {"nested in a cell",
         R"([{"type":"table","rows":[{"cells":[{"content":[{"type":"paragraph","sourceOrdinal":7}]}]}]}])",
         R"([{"rows":[{"cells":[{"content":[{"paraId":"1A2B3C4D","sourceOrdinal":7,"type":"paragraph"}]}]}],"type":"table"}])"},
        {"other ordinal", R"({"type":"paragraph","sourceOrdinal":8,"paraId":"00000001"})",
         R"({"paraId":"00000001","sourceOrdinal":8,"type":"paragraph"})"},
        {"no ordinal", R"({"type":"paragraph","paraId":"00000001"})",
         R"({"paraId":"00000001","type":"paragraph"})"},
        {"ordinal held as a float", R"({"type":"paragraph","sourceOrdinal":7.0})",
         R"({"sourceOrdinal":7.0,"type":"paragraph"})"},
    };
    for (const Case& c : cases) EXPECT_EQ(applied(c.input, ids), c.expected) << c.name;
}

TEST(SourceParaIds, MarkupParagraphsAreNumberedFromTheirHolder) {
    const std::string xml =
        R"(<w:sdt xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
        R"(xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml"><w:sdtContent>)"
        R"(<w:p/><w:p/><w:p/></w:sdtContent></w:sdt>)";
    json::Object holder;
    holder.insert_or_assign("type", json::Value("rawXml"));
    holder.insert_or_assign("sourceOrdinal", json::Value(std::uint64_t{10}));
    holder.insert_or_assign("xml", json::Value(xml));
    json::Value value(std::move(holder));
    // The holder's ordinal is its first inner paragraph's, so the three paragraphs are 10, 11 and
    // 12. The first takes 11111111, the second finds no ID and the third takes 33333333; 13
    // matches nothing here.
    apply_source_para_ids(value, {{10, "11111111"}, {12, "33333333"}, {13, "44444444"}});
    const std::string stamped(value.find("xml")->as_string());
    // A stamped paragraph gains an attribute, so its start tag no longer reads <w:p/>.
    const auto first = stamped.find("<w:p ");
    ASSERT_NE(first, std::string::npos) << stamped;
    EXPECT_NE(stamped.find("11111111"), std::string::npos) << stamped;
    EXPECT_NE(stamped.find("33333333"), std::string::npos) << stamped;
    EXPECT_EQ(stamped.find("44444444"), std::string::npos) << stamped;
    // The second paragraph is left as it was.
    EXPECT_NE(stamped.find("<w:p/>"), std::string::npos) << stamped;

    // A note's kept markup is stamped the same way; unscannable markup stays.
    json::Object note;
    note.insert_or_assign("type", json::Value("footnote"));
    note.insert_or_assign("sourceOrdinal", json::Value(std::uint64_t{3}));
    // An unclosed tag cannot be scanned, so the markup is kept as it was rather than partly
    // stamped.
    note.insert_or_assign("verbatimXml", json::Value("<w:p"));
    json::Value broken(std::move(note));
    apply_source_para_ids(broken, {{3, "11111111"}});
    EXPECT_EQ(broken.find("verbatimXml")->as_string(), "<w:p");
}

TEST(SourceParaIds, RangesAreRebasedOnTheirFirstOrdinal) {
    // The range is half-open, from 10 up to but not including 13, so ordinals 9 and 13 fall
    // outside. Ordinals 10 and 12 become 0 and 2 by subtracting the first ordinal.
    const IdsByOrdinal ids{{9, "a"}, {10, "b"}, {12, "c"}, {13, "d"}};
    EXPECT_EQ(rebase_para_id_range(ids, 10, 13), (IdsByOrdinal{{0, "b"}, {2, "c"}}));
    // A range holding none of the ordinals yields an empty map.
    EXPECT_TRUE(rebase_para_id_range(ids, 14, 20).empty());
}

}  // namespace
}  // namespace docx_parse::save
