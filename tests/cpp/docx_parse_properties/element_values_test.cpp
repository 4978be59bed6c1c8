/*
 * Tests two value readers on elements built directly. read_on_off_val treats only the exact texts
 * 0, off and false as off; anything else, including an absent or empty val or another letter case,
 * is on. parse_twips_measure turns a number with an optional unit into twips.
 */
#include "docx_parse/properties/element_values.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string_view>

#include "platform/xml/tree_builder.hpp"

namespace docx_parse::properties {
namespace {

struct Attr {
    std::string_view name;
    std::string_view value;
};

// Builds a tree of one element carrying the given attributes in order.
platform::xml::XmlTree single(std::string_view name, std::initializer_list<Attr> attrs) {
    platform::xml::XmlTreeBuilder b;
    b.start_element(name);
    for (const Attr& a : attrs) b.add_attribute(a.name, a.value);
    b.end_element();
    return b.finish();
}

TEST(ElementValues, OnOffValues) {
    struct Case {
        std::optional<std::string_view> val;
        bool on;
    };
    const Case cases[] = {{std::nullopt, true}, {"0", false},   {"off", false}, {"false", false},
                          {"1", true},          {"true", true}, {"on", true},   {"", true},
                          {"False", true},      {"FALSE", true}};
    for (const Case& c : cases) {
        auto tree = c.val ? single("w:b", {{"w:val", *c.val}}) : single("w:b", {});
        EXPECT_EQ(read_on_off_val(*tree.root()), c.on) << c.val.value_or("(absent)");
    }
}

TEST(ElementValues, TwipsMeasure) {
    struct Case {
        std::string_view text;
        bool allow_negative;
        std::optional<double> twips;
    };
    // Worked values: 12.5pt is 12.5 × 20 = 250, 0.5mm rounds to 28, -1cm to -567, and 2pc and 2pi
    // both give 480. Negative values need allow_negative, a plus sign is accepted only on a bare
    // number, and a bare number must be whole. Units are lowercase only, a decimal point needs
    // digits on both sides, and a value too large to hold reads as none.
    const Case cases[] = {
        {"12.5pt", false, 250},        {"1in", false, 1440},
        {" 720 ", false, 720},         {"0.5mm", false, 28},
        {"-1cm", false, std::nullopt}, {"-1cm", true, -567},
        {"12px", false, std::nullopt}, {"1.in", false, std::nullopt},
        {".5in", false, std::nullopt}, {"1PT", false, std::nullopt},
        {"+1pt", true, std::nullopt},  {"2pc", false, 480},
        {"2pi", false, 480},           {"+720", false, 720},
        {"-720", false, std::nullopt}, {"-720", true, -720},
        {"7.5", false, std::nullopt},  {"99999999999999999999", false, std::nullopt},
        {"pt", false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_twips_measure(c.text, c.allow_negative), c.twips)
            << c.text << " allow_negative=" << c.allow_negative;
    }
}

}  // namespace
}  // namespace docx_parse::properties
