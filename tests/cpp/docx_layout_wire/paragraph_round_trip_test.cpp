// Resident paragraphs with every attribute set, written into the build input
// and read back on both paths: what the wire keeps equals what was written,
// key for key, and it keeps every key it reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "docx_layout/input/envelope.hpp"
#include "docx_layout/input/paragraph_block.hpp"
#include "docx_layout/wire/build_input.hpp"
#include "docx_layout/wire/paragraph_block_in.hpp"
#include "platform/json/content.hpp"
#include "platform/json/text_reader.hpp"
#include "support/aggregate_fields.hpp"

namespace docx_layout {
namespace {

namespace json = platform::json;

// Every optional present, every list one item long, a variant its last
// alternative; numbers whole, so positions pass as integers.
struct EveryAttribute {
    // Sets any value reachable from a paragraph to a present, non-empty value by recursing on its
    // type. The branch order matters. bool is tested before the integral branch because bool is
    // integral. int64_t comes before other integers so it gets its own value. std::string comes
    // before the list branch because a string also has push_back and value_type.
    template <class T>
    void fill(T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            value = true;
        } else if constexpr (std::is_same_v<T, double>) {
            value = 24.0;
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            // A negative value checks that signed positions survive the round trip.
            value = -5;
        } else if constexpr (std::is_integral_v<T>) {
            value = 7;
        } else if constexpr (std::is_same_v<T, std::string>) {
            // The embedded quote makes every string need escaping when written and unescaping when
            // read.
            value = "s\"";
        } else if constexpr (std::is_same_v<T, json::Value>) {
            value = json::Value("v");
        } else if constexpr (requires { std::variant_size<T>::value; }) {
            // Chooses the alternative at index variant_size-1 and fills it. A variant with three
            // alternatives gets index 2.
            fill(value.template emplace<std::variant_size_v<T> - 1>());
        } else if constexpr (requires {
                                 typename T::value_type;
                                 value.has_value();
                             }) {
            // Filling a default inner value and assigning it makes an empty optional present.
            typename T::value_type inner{};
            fill(inner);
            value = std::move(inner);
        } else if constexpr (requires { value.push_back(typename T::value_type{}); }) {
            // Clearing first leaves exactly one item, so the lengths compared in wire_keeps are
            // predictable.
            value.clear();
            fill(value.emplace_back());
        } else {
            // Any other type is walked as an aggregate, field by field.
            testing_support::for_each_field(value, [&](auto& field) { fill(field); });
        }
    }
};

// On a parse failure this records a non-fatal failure and returns a default value, so the test
// runs on and reports the later mismatches too.
json::Value parsed(std::string_view text) {
    auto value = json::parse_value(text);
    EXPECT_TRUE(value) << text;
    return value ? std::move(*value) : json::Value();
}

// A paragraph holding one run of each kind the wire reads, all set; the free
// values the wire types hold valid records of their kinds.
ParagraphBlock paragraph_with_everything() {
    // Runs are not filled here; they are set below, one of each kind.
    EveryAttribute filler;
    ParagraphBlock block;
    filler.fill(block.sdt_groups);
    filler.fill(block.id);
    filler.fill(block.para_id);
    filler.fill(block.attrs);
    filler.fill(block.pm_start);
    filler.fill(block.pm_end);
    // The filler's string would not be a valid revision word, and its json::Value "v" is not a
    // revision record. These lines replace both with values the wire accepts. The "extra" key is
    // allowed because wire_keeps accepts written keys the wire does not read.
    block.attrs->list_marker_revision = "del";
    block.attrs->p_pr_ins = parsed(R"({"revisionId":3,"author":"a","date":"d","extra":1})");
    block.attrs->p_pr_del = parsed(R"({"revisionId":4,"author":"b"})");

    TextRun text;
    filler.fill(text);
    text.inline_sdt_widget = parsed(
        R"({"kind":"checkbox","controlKind":"checkBox","groupId":"g","pos":4,"tag":"t",)"
        R"("alias":"a","checked":true,"controlId":5,"value":"v","selectedIndex":0,)"
        R"("listItems":[{"displayText":"x","value":"y"}],"dateFormat":"d","dateLanguage":"en",)"
        R"("locked":false})");
    TabRun tab;
    filler.fill(tab);
    tab.leader_glyphs =
        parsed(R"({"glyph":".","count":3,"advance":2.5,"font":"f","fontSize":9,"color":"#000"})");
    LineBreakRun line_break;
    filler.fill(line_break);
    FieldRun field;
    filler.fill(field);
    // The order here fixes the run indices that the round-trip test checks by position.
    block.runs = {Run{text}, Run{tab}, Run{line_break}, Run{field}, Run{UnsupportedRun{}}};
    return block;
}

// Whether every key the wire holds has the value that was written under it,
// at any depth.
::testing::AssertionResult wire_keeps(const json::Value& written, const json::Value& read,
                                      const std::string& path) {
    // Walks the read tree, not the written one. Every read key must exist in written with a
    // matching value, while written keys the wire dropped are allowed. Arrays must match in
    // length, element by element. Leaves are compared with ==. It stops at the first mismatch and
    // reports a dotted path such as "block.attrs.tabs[0] lengths differ".
    if (read.is_object()) {
        if (!written.is_object()) return ::testing::AssertionFailure() << path << " not an object";
        for (const auto& member : read.as_object()) {
            const json::Value* source = written.find(member.key);
            if (source == nullptr)
                return ::testing::AssertionFailure() << path << "." << member.key << " not written";
            auto kept = wire_keeps(*source, member.value, path + "." + member.key);
            if (!kept) return kept;
        }
        return ::testing::AssertionSuccess();
    }
    if (read.is_array()) {
        if (!written.is_array() || written.as_array().size() != read.as_array().size())
            return ::testing::AssertionFailure() << path << " lengths differ";
        for (std::size_t i = 0; i < read.as_array().size(); ++i) {
            auto kept = wire_keeps(written.as_array()[i], read.as_array()[i],
                                   path + "[" + std::to_string(i) + "]");
            if (!kept) return kept;
        }
        return ::testing::AssertionSuccess();
    }
    if (written == read) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " differs";
}

// The keys a record reads, its flattened records' included.
std::size_t keys_read(const json::RecordShape& shape) {
    // A flattened field adds the keys of its inner shape, recursively, instead of counting as one
    // key.
    std::size_t n = 0;
    for (std::size_t i = 0; i < shape.count; ++i) {
        const json::FieldDesc& f = shape.fields[i];
        n += f.flattened ? keys_read(f.flat_shape(f.codec)) : 1;
    }
    return n;
}

// Yields 0 when the key is absent or its value is not an object, so a count check fails rather
// than crashing.
std::size_t size_of(const json::Value& object, std::string_view key) {
    const json::Value* found = object.find(key);
    return found != nullptr && found->is_object() ? found->as_object().size() : 0;
}

// Writes the full paragraph into the build input and reads it back both directly and from buffered
// content. It checks that both reads agree with each other and with what build_display_list_input
// carries. The key counts then show that nothing read was dropped.
TEST(ParagraphRoundTrip, EveryKeyTheWireKeepsReadsBackOnBothPaths) {
    Input input;
    input.measured.push_back(
        MeasuredBlock{LayoutBlock{paragraph_with_everything()}, BlockExtent{ParagraphExtent{}}});
    auto tree = write_build_input(input, Layout{}, NO_DISPLAY_EXTRAS);
    ASSERT_TRUE(tree) << tree.error();
    // Whole-number doubles are turned into integers, the form in which positions reach the i64
    // reads.
    normalize_integral_numbers(*tree);
    const json::Value& written = *tree->find("measured")->as_array()[0].find("block");

    auto direct = json::read_value(written, PARAGRAPH_BLOCK_IN);
    ASSERT_TRUE(direct) << direct.error().message();
    auto buffered = json::read_content(json::to_content(written), PARAGRAPH_BLOCK_IN);
    ASSERT_TRUE(buffered) << buffered.error().message();
    EXPECT_EQ(*direct, *buffered);
    // The full build road must carry the same paragraph record that the buffered read produced.
    auto road = build_display_list_input(input, Layout{}, NO_DISPLAY_EXTRAS);
    ASSERT_TRUE(road) << road.error();
    ASSERT_EQ(road->measured.size(), 1u);
    const auto* carried = std::get_if<ParagraphBlockIn>(&road->measured[0].block.kind);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(*carried, *buffered);

    json::Value read = json::to_value(*direct, PARAGRAPH_BLOCK_IN);
    // The read-back is written with floats, so it is normalized the same way; 24.0 must compare
    // equal to the 24 in written.
    normalize_integral_numbers(read);
    EXPECT_TRUE(wire_keeps(written, read, "block"));

    // Every attribute is set, so any key the shape reads but the read object lacks was either
    // dropped by the wire or never written.
    EXPECT_EQ(read.as_object().size(), keys_read(PARAGRAPH_BLOCK_IN.shape()));
    EXPECT_EQ(size_of(read, "attrs"), keys_read(PARA_ATTRS_IN.shape()));
    const json::Array& runs = read.find("runs")->as_array();
    ASSERT_EQ(runs.size(), 5u);
    const json::RecordShape run_shapes[] = {TEXT_RUN_IN.shape(), TAB_RUN_IN.shape(),
                                            LINE_BREAK_RUN_IN.shape(), FIELD_RUN_IN.shape()};
    // Each run's own keys and attributes, and its kind; only text runs carry
    // a widget in the layout input, though all three kinds read one.
    const std::size_t unwritten[] = {0, 1, 0, 1};
    // For the tab run: its shape's count, plus 1 for "kind", minus 1 for the widget that is not
    // written.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(runs[i].as_object().size(), keys_read(run_shapes[i]) + 1 - unwritten[i]) << i;
    EXPECT_EQ(runs[4], parsed(R"({"kind":"unsupported"})"));
}

// The layout input keeps these values as given; the read-back is the first
// to check them, and one bad value fails the whole input.
TEST(ParagraphRoundTrip, ValuesTheWireRefusesFailTheRoad) {
    // spoil turns one value of a complete paragraph into something the wire refuses. message is
    // the refusal text that follows the road's prefix.
    struct Case {
        void (*spoil)(ParagraphBlock&);
        std::string message;
    };
    const Case cases[] = {
        {[](ParagraphBlock& p) { p.attrs->list_marker_revision = "moveFrom"; },
         "unknown variant `moveFrom`, expected `ins` or `del`"},
        {[](ParagraphBlock& p) { p.attrs->p_pr_ins = json::Value("x"); },
         R"(invalid type: string "x", expected struct RevisionInfoIn)"},
        {[](ParagraphBlock& p) { std::get<TextRun>(p.runs[0].kind).pm_start = 3.5; },
         "invalid type: floating point `3.5`, expected i64"},
        {[](ParagraphBlock& p) {
             std::get<TextRun>(p.runs[0].kind).inline_sdt_widget =
                 parsed(R"({"kind":"checkbox","pos":1})");
         },
         "missing field `groupId`"},
        {[](ParagraphBlock& p) { std::get<TabRun>(p.runs[1].kind).leader_glyphs = json::Value(7); },
         "invalid type: integer `7`, expected struct LeaderGlyphIn"},
    };
    // Each case starts from a fresh full paragraph, so the one spoiled value is the only possible
    // cause of the failure.
    for (const auto& c : cases) {
        Input input;
        ParagraphBlock block = paragraph_with_everything();
        c.spoil(block);
        input.measured.push_back(
            MeasuredBlock{LayoutBlock{std::move(block)}, BlockExtent{ParagraphExtent{}}});
        auto road = build_display_list_input(input, Layout{}, NO_DISPLAY_EXTRAS);
        ASSERT_FALSE(road) << c.message;
        // The wire's message passes through unchanged after a fixed prefix.
        EXPECT_EQ(road.error(), "parse resident display input: " + c.message);
    }
}

// The writer's forms the wire relies on: a rule always whole, borders and
// their sides only with what is present, the underline as given.
TEST(ParagraphRoundTrip, WrittenFormsOfRulesBordersAndUnderline) {
    // Width and widthPercent are unset, yet they are written as explicit nulls. The integer
    // heights and positions come out as 1.0, 2.0 and 3.0. Borders keep only the bottom side, and
    // that side keeps only its style.
    ParagraphAttrs attrs;
    attrs.horizontal_rules.push_back(HorizontalRule{std::nullopt, std::nullopt, 1, "left", false,
                                                    "auto", 2, 3});
    attrs.borders = ParagraphBorders{};
    attrs.borders->bottom = BorderStyle{std::nullopt, "single", std::nullopt, std::nullopt};
    EXPECT_EQ(json::to_text(attrs, PARAGRAPH_ATTRS),
              R"({"horizontalRules":[{"width":null,"widthPercent":null,"height":1.0,)"
              R"("alignment":"left","noShade":false,"color":"auto","pmStart":2.0,"pmEnd":3.0}],)"
              R"("borders":{"bottom":{"style":"single"}}})");

    TextRun run;
    run.text = "a";
    run.attrs.underline = UnderlineSpec{true};
    // The underline is written as a plain boolean, after "kind" and before "text".
    EXPECT_EQ(json::to_text(docx_layout::Run{run}, RUN), R"({"kind":"text","underline":true,"text":"a"})");
}

}  // namespace
}  // namespace docx_layout
