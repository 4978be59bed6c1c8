// The built-in guides, one formula at a time, operand resolution, and guide
// lists evaluated in any order under the pass and count bounds.

#include "ooxml_drawingml/guides/guide_scope.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/xml/tree_builder.hpp"

namespace {

using namespace ooxml_drawingml;
using platform::xml::XmlTree;
using platform::xml::XmlTreeBuilder;

// A NaN in an expected table means the lookup must return no value; value_is is the only place
// that interprets it.
constexpr double NOTHING = std::numeric_limits<double>::quiet_NaN();

// A guide as written: a missing name or formula is nullopt.
struct Gd {
    // A nullopt name leaves the attribute out entirely, which differs from an empty attribute
    // value.
    std::optional<std::string> name;
    std::optional<std::string> fmla;
};

// <a:custGeom><a:LIST><a:gd name=".." fmla=".."/>...</a:LIST></a:custGeom>
XmlTree geometry(const std::string& list, const std::vector<Gd>& guides) {
    // Each list parameter is given the a: prefix, and the gd children are written in vector order,
    // so a case fixes the document order that evaluation starts from.
    XmlTreeBuilder b;
    b.start_element("a:custGeom");
    b.start_element("a:" + list);
    for (const Gd& gd : guides) {
        b.start_element("a:gd");
        if (gd.name) b.add_attribute("name", *gd.name);
        if (gd.fmla) b.add_attribute("fmla", *gd.fmla);
        b.end_element();
    }
    // Closes the list and then a:custGeom, so the tree is balanced before finish.
    b.end_element();
    b.end_element();
    return b.finish();
}

// "g<i>"
std::string numbered(int i) {
    std::string name = "g";
    name += std::to_string(i);
    return name;
}

// The default frame is 200 by 100, so w, h, hc, vc and similar names have known values in the list
// cases.
GuideScope evaluated(const std::vector<Gd>& guides, double w = 200, double h = 100) {
    GuideScope scope = new_guide_scope(w, h);
    const XmlTree tree = geometry("gdLst", guides);
    evaluate_guide_formula(*tree.root(), "gdLst", scope);
    return scope;
}

// NaN stands for "no value".
::testing::AssertionResult value_is(std::optional<double> actual, double expected) {
    // An expected NaN passes only when the lookup returned nothing at all.
    if (std::isnan(expected)) {
        if (!actual) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "expected nothing, got " << *actual;
    }
    if (!actual) return ::testing::AssertionFailure() << "expected " << expected << ", got nothing";
    // The tolerance is relative for large values and absolute below 1: for example, 16200000
    // allows an error of 0.0162, and 3.125 allows 1e-9.
    if (std::abs(*actual - expected) <= 1e-9 * std::max(1.0, std::abs(expected))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected " << expected << ", got " << *actual;
}

// A 200 by 100 frame yields 61 built-ins. ss is the shorter side (100) and ls the longer (200).
// Angles are in 60000ths of a degree, so cd2 is 180 degrees, 10800000. Divided names divide by
// their suffix, so hd32 is 100 / 32, 3.125. Lookup is case-sensitive, and wd7 does not exist.
TEST(GuideScope, BuiltInsOfAFrame) {
    const GuideScope scope = new_guide_scope(200, 100);
    EXPECT_EQ(scope.size(), 61u);
    const std::vector<std::pair<const char*, double>> cases = {
        {"l", 0},           {"t", 0},           {"r", 200},        {"w", 200},
        {"b", 100},         {"h", 100},         {"hc", 100},       {"vc", 50},
        {"ss", 100},        {"ls", 200},        {"cd2", 10800000}, {"cd4", 5400000},
        {"cd8", 2700000},   {"3cd4", 16200000}, {"3cd8", 8100000}, {"5cd8", 13500000},
        {"7cd8", 18900000}, {"wd3", 200.0 / 3}, {"hd32", 3.125},   {"ssd16", 6.25},
        {"lsd32", 6.25},    {"wd7", NOTHING},   {"W", NOTHING},
    };
    for (const auto& [name, value] : cases) EXPECT_TRUE(value_is(scope.find(name), value)) << name;
}

// A zero, negative or NaN size is replaced by 1, so vc is 0.5 and lsd4 is 1 / 4.
TEST(GuideScope, SizesThatAreNotPositiveNumbersCountAsOne) {
    for (double bad : {0.0, -5.0, NOTHING}) {
        const GuideScope scope = new_guide_scope(bad, bad);
        EXPECT_TRUE(value_is(scope.find("w"), 1)) << bad;
        EXPECT_TRUE(value_is(scope.find("vc"), 0.5)) << bad;
        EXPECT_TRUE(value_is(scope.find("lsd4"), 0.25)) << bad;
    }
}

// set overwrites a built-in in place and adds a new name once, so the size grows from 61 to 62
// even though mine is set twice.
TEST(GuideScope, SetReplacesAnEarlierValue) {
    GuideScope scope = new_guide_scope(200, 100);
    scope.set("w", 7);
    scope.set("mine", 3);
    scope.set("mine", 4);
    EXPECT_TRUE(value_is(scope.find("w"), 7));
    EXPECT_TRUE(value_is(scope.find("mine"), 4));
    EXPECT_EQ(scope.size(), 62u);
}

// Blank text reads as 0. Numbers are trimmed, including Unicode spaces, and may carry a sign or an
// exponent. Numbers up to 1e9 in magnitude are used directly. Text beyond that, and text that is
// not a number at all, is looked up untrimmed as a guide name, so 1e10 finds the guide set above,
// while " w" finds nothing. inf and nan do not read as numbers.
TEST(GuideOperand, NumbersThenGuideNames) {
    GuideScope scope = new_guide_scope(200, 100);
    scope.set("1e10", 42);
    scope.set(" padded", 9);
    const std::vector<std::pair<std::string, double>> cases = {
        {"", 0},
        {" \t\n", 0},
        {" 12 ", 12},
        {"1e3", 1000},
        {"+5", 5},
        {"-2.5", -2.5},
        {"1000000000", 1e9},
        {"-1000000000", -1e9},
        {"1000000001", NOTHING},  // beyond the range and no guide of that name
        {"1e10", 42},             // beyond the range: the guide of that name
        {"inf", NOTHING},
        {"nan", NOTHING},
        {"+-5", NOTHING},
        {"1e", NOTHING},
        {"w", 200},
        {"W", NOTHING},
        {" w", NOTHING},  // looked up untrimmed
        {" padded", 9},
        {"wd2", 100},
        {"nowhere", NOTHING},
        {"\xC2\xA0"
         "7\xE2\x80\x83",
         7},  // no-break and em spaces are white space too
    };
    for (const auto& [text, value] : cases) {
        EXPECT_TRUE(value_is(resolve_guide_operand(text, scope), value)) << "'" << text << "'";
    }
}

// A formula is an operator followed by up to three operands, with missing operands taken as 0. For
// example, "+- 1 2 4" is 1 + 2 - 4, "+/ 1 3 2" is (1 + 3) / 2, and "?: x y z" picks y only when x
// > 0. In "cat2 10 3 4", the angle of (3, 4) gives 10 * 3 / 5 = 6, and "mod 3 4 12" is the length
// 13. A result beyond 1e9, such as 100000 * 100000, yields nothing, while exactly 1e9 is kept.
TEST(GuideFormula, EveryOperatorAndItsEdges) {
    const GuideScope scope = new_guide_scope(200, 100);
    const std::vector<std::pair<const char*, double>> cases = {
        {"val 5", 5},
        {"val", 0},  // missing operands count as 0
        {"val wd2", 100},
        {"abs -3", 3},
        {"*/ w 1 2", 100},
        {"*/ 1 1 0", NOTHING},
        {"*/ 2 3", NOTHING},              // the missing divisor is 0
        {"*/ 100000 100000 1", NOTHING},  // beyond 10^9
        {"*/ 100000 10000 1", 1e9},
        {"+- 1 2 4", -1},
        {"+/ 1 3 2", 2},
        {"+/ 1 3 0", NOTHING},
        {"?: 0 5 7", 7},
        {"?: -1 5 7", 7},
        {"?: 0.5 5 7", 5},
        {"at2 1 1", 2700000},
        {"at2 -1 0", 10800000},
        {"at2 0 -1", -5400000},
        {"at2 0 0", 0},
        {"cos 10 10800000", -10},
        {"sin 100 5400000", 100},
        {"tan 10 2700000", 10},
        {"cat2 10 3 4", 6},
        {"sat2 10 3 4", 8},
        {"max 3 -4", 3},
        {"max -4 3", 3},
        {"min 3 -4", -4},
        {"min -4 3", -4},
        {"mod 3 4 12", 13},
        {"pin 0 150 100", 100},
        {"pin 0 -5 100", 0},
        {"pin 0 50 100", 50},
        {"pin 100 50 0", 0},  // crossed bounds: the upper one wins
        {"sqrt 16", 4},
        {"sqrt 0", 0},
        {"sqrt -1", NOTHING},
        {"SQRT 4", NOTHING},
        {"frobnicate 1", NOTHING},
        {"", NOTHING},
        {" \t ", NOTHING},
        {"val 1 2 3 4", 1},              // operands past the third are not used...
        {"val 1 2 3 nowhere", NOTHING},  // ...but must resolve
        {"+- nowhere 1 1", NOTHING},
        {"  */\tw \xE2\x80\x83 1   2 ", 100},
        {"val 1e3", 1000},
        {"val 1e12", NOTHING},
    };
    for (const auto& [formula, value] : cases) {
        EXPECT_TRUE(value_is(guide_formula_value(formula, scope), value)) << "'" << formula << "'";
    }
}

// Called directly, the operator table skips the 1e9 bound, so 1e6 * 1e6 gives 1e12; division by
// zero and an unknown operator still give nothing.
TEST(GuideFormula, TheOperatorTableAloneIsNotRangeChecked) {
    EXPECT_TRUE(value_is(apply_guide_operator("*/", 1e6, 1e6, 1), 1e12));
    EXPECT_TRUE(value_is(apply_guide_operator("+/", 1, 1, 0), NOTHING));
    EXPECT_TRUE(value_is(apply_guide_operator("nope", 1, 1, 1), NOTHING));
}

// The what label names the case in failure messages; a NaN in expected means the name must stay
// undefined.
struct ListCase {
    const char* what;
    std::vector<Gd> guides;
    std::vector<std::pair<const char*, double>> expected;
};

// The redefinition cases show that evaluation starts from the last guide: q2 reads the built-in w
// as 200 before w is replaced. An unnamed guide is skipped. Guides that fail, in a cycle or
// through an undefined name, stay undefined and make the guides that use them undefined too. For a
// repeated name, the earlier definition's value is the one kept.
TEST(GuideList, ResolvesInAnyOrderAndLeavesTheRestUndefined) {
    const std::vector<ListCase> cases = {
        {"forward reference", {{"a", "*/ w 1 2"}, {"b", "+- a 10 0"}}, {{"a", 100}, {"b", 110}}},
        {"backward reference", {{"b", "+- a 10 0"}, {"a", "*/ w 1 2"}}, {{"a", 100}, {"b", 110}}},
        {"division by zero spreads",
         {{"c", "*/ 1 1 0"}, {"d", "val c"}, {"e", "val 1"}},
         {{"c", NOTHING}, {"d", NOTHING}, {"e", 1}}},
        {"undefined names spread",
         {{"f", "val nowhere"}, {"g", "+- f 1 0"}},
         {{"f", NOTHING}, {"g", NOTHING}}},
        {"built-in redefined: the backward pass reads the old value first",
         {{"w", "val 7"}, {"q2", "val w"}},
         {{"w", 7}, {"q2", 200}}},
        {"built-in redefined before a guide that precedes it",
         {{"q2", "val w"}, {"w", "val 7"}},
         {{"w", 7}, {"q2", 7}}},
        {"same name twice: the earlier wins", {{"x", "val 1"}, {"x", "val 2"}}, {{"x", 1}}},
        {"cycle", {{"p", "val q"}, {"q", "val p"}}, {{"p", NOTHING}, {"q", NOTHING}}},
        {"self reference", {{"s", "+- s 1 0"}}, {{"s", NOTHING}}},
        {"self reference through a built-in", {{"w", "+- w 1 0"}}, {{"w", 201}}},
        {"missing name, formula or operator",
         {{std::nullopt, "val 1"}, {"nofmla", std::nullopt}, {"blank", "  "}, {"ok", "val 2"}},
         {{"nofmla", NOTHING}, {"blank", NOTHING}, {"ok", 2}}},
        {"out of range stays undefined",
         {{"big", "*/ 50000 50000 1"}, {"uses", "val big"}},
         {{"big", NOTHING}, {"uses", NOTHING}}},
        {"chains across passes",
         {{"k1", "val 1"}, {"k2", "+- k1 1 0"}, {"k3", "+- k2 1 0"}, {"k4", "+- k3 1 0"}},
         {{"k1", 1}, {"k2", 2}, {"k3", 3}, {"k4", 4}}},
        {"a name that is also a built-in is read as the built-in until redefined",
         {{"c", "+- b 1 0"}, {"b", "val 5"}},
         {{"b", 5}, {"c", 6}}},
    };
    for (const ListCase& c : cases) {
        const GuideScope scope = evaluated(c.guides);
        for (const auto& [name, value] : c.expected) {
            EXPECT_TRUE(value_is(scope.find(name), value)) << c.what << ": " << name;
        }
    }
}

// g0 is 0 + 1 and each later guide adds 1 to the one before, so g511 is 512 whichever way round
// the list is written.
TEST(GuideList, LongChainsCompleteInEitherOrder) {
    for (bool forward : {true, false}) {
        std::vector<Gd> guides;
        for (int i = 0; i < 512; ++i) {
            const std::string previous = i == 0 ? "0" : numbered(i - 1);
            guides.push_back({numbered(i), "+- " + previous + " 1 0"});
        }
        if (!forward) std::reverse(guides.begin(), guides.end());
        const GuideScope scope = evaluated(guides);
        EXPECT_TRUE(value_is(scope.find("g511"), 512)) << forward;
    }
}

// Guides beyond the first 512 are not read: g512 stays undefined and the scope holds 61 built-ins
// plus 512 guides.
TEST(GuideList, OnlyTheFirst512GuidesCount) {
    std::vector<Gd> guides;
    for (int i = 0; i < 600; ++i) guides.push_back({numbered(i), "val 1"});
    const GuideScope scope = evaluated(guides);
    EXPECT_TRUE(value_is(scope.find("g511"), 1));
    EXPECT_TRUE(value_is(scope.find("g512"), NOTHING));
    EXPECT_EQ(scope.size(), 61u + 512u);
}

TEST(GuideList, LongFailingFormulasAreNotRereadEveryPass) {
    // Every guide carries many extra operands and waits on the chain; the
    // evaluation still ends, and the chain still completes.
    std::string padding;
    // Each padding operand is a plain number, so it resolves; the operands past the third are not
    // used, and the chain's values are unchanged.
    for (int i = 0; i < 2000; ++i) padding += " 1";
    std::vector<Gd> guides;
    for (int i = 0; i < 512; ++i) {
        const std::string previous = i == 0 ? "0" : numbered(i - 1);
        guides.push_back({numbered(i), "+- " + previous + " 1 0" + padding});
    }
    const GuideScope scope = evaluated(guides);
    EXPECT_TRUE(value_is(scope.find("g511"), 512));
}

// For user, the first three operands give 4 + 4 - 0 = 8, and the later repeats of the long name
// and w must also resolve. The undefined fifth operand leaves waits with no value.
TEST(GuideList, LongNamesAndRepeatedOperands) {
    const std::string long_name(5000, 'n');
    const GuideScope scope = evaluated({
        {"user", "+- " + long_name + " " + long_name + " 0 " + long_name + " w w"},
        {long_name, "val k9"},
        {"k9", "val 4"},
        {"waits", "val 1 2 3 " + long_name + " nowhere"},
    });
    EXPECT_TRUE(value_is(scope.find(long_name), 4));
    EXPECT_TRUE(value_is(scope.find("user"), 8));
    EXPECT_TRUE(value_is(scope.find("waits"), NOTHING));
}

// The tree holds an avLst, a gdLst and a second avLst, each containing one a:gd and one a:other.
// Reading avLst must define only the name avLst, so neither the gdLst guide nor the non-gd
// children are taken, and the size goes from 61 to 62.
TEST(GuideList, OnlyTheNamedListIsRead) {
    XmlTreeBuilder b;
    b.start_element("a:prstGeom");
    for (const char* list : {"avLst", "gdLst", "avLst"}) {
        b.start_element(std::string("a:") + list);
        b.start_element("a:gd");
        b.add_attribute("name", list);
        // The gdLst guide gets a different value so a wrong list would show up as 2.
        b.add_attribute("fmla", list == std::string("gdLst") ? "val 2" : "val 1");
        b.end_element();
        b.start_element("a:other");
        b.add_attribute("name", "other");
        b.add_attribute("fmla", "val 3");
        b.end_element();
        b.end_element();
    }
    b.end_element();
    const XmlTree tree = b.finish();

    GuideScope scope = new_guide_scope(100000, 100000);
    evaluate_guide_formula(*tree.root(), "avLst", scope);
    EXPECT_TRUE(value_is(scope.find("avLst"), 1));
    EXPECT_TRUE(value_is(scope.find("gdLst"), NOTHING));
    EXPECT_TRUE(value_is(scope.find("other"), NOTHING));
    EXPECT_EQ(scope.size(), 62u);

    // Naming a list the element lacks leaves the scope untouched.
    evaluate_guide_formula(*tree.root(), "pathLst", scope);
    EXPECT_EQ(scope.size(), 62u);
}

}  // namespace
