#include <gtest/gtest.h>

#include "docx_edit/seed/declaration_order.hpp"
#include "json_text.hpp"

namespace docx_edit::seed {
namespace {

using seed_test::J;

struct KeptCase {
    KeptRecord kind;
    const char* value;     // the key-ordered tree the seeding walks
    const char* expected;  // the kept text
};

// Each record comes back in its own member order with its numbers in script
// form; what does not read as its record, or holds ordinals, keeps its key
// order (ordinals left out).
TEST(DeclarationOrder, RecordsAreWrittenByTheirOwnCodec) {
    const KeptCase cases[] = {
        {KeptRecord::Shape,
         R"({"id":"7","shapeType":"ellipse","size":{"height":2.0,"width":3.5},"type":"shape"})",
         R"({"type":"shape","shapeType":"ellipse","id":"7","size":{"width":3.5,"height":2}})"},
        {KeptRecord::Chart,
         R"({"chartType":"bar","plotGroups":[],"series":[],"size":{"height":1.0,"width":2.0},
           "title":"T","type":"chart"})",
         R"({"type":"chart","chartType":"bar","title":"T","series":[],"size":{"width":2,"height":1},"plotGroups":[]})"},
        {KeptRecord::Field,
         R"({"content":[],"fieldType":"PAGE","instruction":"PAGE","type":"simpleField"})",
         R"({"type":"simpleField","instruction":"PAGE","fieldType":"PAGE","content":[]})"},
        {KeptRecord::Field,
         R"({"dirty":true,"fieldCode":[],"fieldResult":[],"fieldType":"REF","instruction":"REF x",
           "type":"complexField"})",
         R"({"type":"complexField","instruction":"REF x","fieldType":"REF","fieldCode":[],"fieldResult":[],"dirty":true})"},
        {KeptRecord::ControlProperties, R"({"alias":"a","sdtType":"text","tag":"t"})",
         R"({"sdtType":"text","alias":"a","tag":"t"})"},
        {KeptRecord::ListItems, R"([{"value":"1","displayText":"One"},{"value":"2"}])",
         R"([{"displayText":"One","value":"1"},{"value":"2"}])"},
        {KeptRecord::DataBinding, R"({"storeItemID":"s","xpath":"/a"})",
         R"({"xpath":"/a","storeItemID":"s"})"},
        // Not its record: a text where the size stands, a field of no known
        // type, a null.
        {KeptRecord::Shape, R"({"type":"shape","size":"big","id":"7"})",
         R"({"id":"7","size":"big","type":"shape"})"},
        {KeptRecord::Field, R"({"type":"field","instruction":"PAGE"})",
         R"({"instruction":"PAGE","type":"field"})"},
        {KeptRecord::ControlProperties, "null", "null"},
        // A result block's ordinal keeps the whole field in key order.
        {KeptRecord::Field,
         R"({"type":"complexField","instruction":"TOC","structuredResult":{"blocks":[
            {"type":"paragraph","sourceOrdinal":3,"content":[]}]}})",
         R"({"instruction":"TOC","structuredResult":{"blocks":[{"content":[],"type":"paragraph"}]},"type":"complexField"})"},
    };
    for (const KeptCase& c : cases)
        EXPECT_EQ(declaration_order_text(J(c.value), c.kind), c.expected) << c.value;
}

}  // namespace
}  // namespace docx_edit::seed
