/*
 * Tests tagged and untagged union codecs and flattened records, reading through every flavour in
 * json_test::ALL_VIAS and writing through to_text and to_value. A tagged union picks its
 * alternative by a tag member of an object or by the first element of an array, and unknown tags
 * go to an alternative marked as_fallback. An untagged union tries its alternatives in order.
 * when_tag and unless_tag let it skip an alternative by looking at an object's "type" first, and
 * the guarded and unguarded codecs must agree. Counting wraps a codec and adds each read attempt
 * to the shared frame_trials, which tests reset before they measure.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/json/record.hpp"
#include "platform/json/union.hpp"
#include "support/json_flavours.hpp"

namespace json = platform::json;
using json_test::read_via;
using json_test::Via;

namespace {

// ---- an internally tagged union with a fallback, like the wire's blocks

struct ParagraphIn {
    double id = 0;
    std::string text;
};
struct TableIn {
    double id = 0;
    std::optional<std::uint32_t> rows;
};
struct UnsupportedIn {};
using BlockIn = std::variant<ParagraphIn, TableIn, UnsupportedIn>;

constexpr auto PARAGRAPH_IN =
    json::record<ParagraphIn>("ParagraphIn", json::field<&ParagraphIn::id>("id", json::F64),
                              json::field<&ParagraphIn::text>("text", json::STR));
constexpr auto TABLE_IN =
    json::record<TableIn>("TableIn", json::field<&TableIn::id>("id", json::F64),
                          json::field<&TableIn::rows>("rows", json::U32));
// The UNIT fallback accepts an object with any other members, but in array form it accepts nothing
// after the tag.
constexpr auto BLOCK_IN = json::tagged<BlockIn>(
    "BlockIn", "kind", json::alt("paragraph", PARAGRAPH_IN), json::alt("table", TABLE_IN),
    json::alt("unsupported", json::UNIT<UnsupportedIn>).as_fallback());

// ---- a tagged union without fallback, like path commands

struct Move {
    double x = 0;
    double y = 0;
};
struct Close {};
using PathCommand = std::variant<Move, Move, Close>;

constexpr auto MOVE = json::record<Move>("Move", json::field<&Move::x>("x", json::F64),
                                         json::field<&Move::y>("y", json::F64));
constexpr auto PATH_COMMAND =
    json::tagged<PathCommand>("PathCommand", "type", json::alt("move", MOVE),
                              json::alt("line", MOVE), json::alt("close", json::UNIT<Close>));

}  // namespace

TEST(TaggedUnion, ReadsObjectAndArrayForms) {
    for (const Via via : json_test::ALL_VIAS) {
        BlockIn block;
        ASSERT_EQ(read_via(via, R"({"id":1,"kind":"paragraph","text":"a"})", BLOCK_IN, &block),
                  "ok");
        ASSERT_EQ(block.index(), 0u);
        EXPECT_EQ(std::get<ParagraphIn>(block).text, "a");
        // The array form lists the fields by position in record order, so 2 is id and "b" is text.
        ASSERT_EQ(read_via(via, R"(["paragraph",2,"b"])", BLOCK_IN, &block), "ok");
        EXPECT_EQ(std::get<ParagraphIn>(block).id, 2.0);
        // An unknown kind goes to the fallback at index 2, and its extra "id" is ignored.
        ASSERT_EQ(read_via(via, R"({"kind":"sectionBreak","id":4})", BLOCK_IN, &block), "ok");
        EXPECT_EQ(block.index(), 2u);
        // Tag matching is case-sensitive: "Paragraph" is not "paragraph", so it also falls back.
        ASSERT_EQ(read_via(via, R"(["Paragraph"])", BLOCK_IN, &block), "ok");
        EXPECT_EQ(block.index(), 2u);
    }
}

TEST(TaggedUnion, Refusals) {
    struct Case {
        const char* text;
        const char* result;
    };
    // "[]" has no first element to serve as a tag. ["table"] gets 0 of TableIn's 2 positional
    // fields, since the optional rows still takes a position. "x" is neither an object nor an
    // array.
    const Case cases[] = {
        {R"(["sectionBreak",4])", "invalid length 1, expected 0 elements in sequence"},
        {R"({"id":1})", "missing field `kind`"},
        {"[]", "missing field `kind`"},
        {R"("x")", "invalid type: string \"x\", expected internally tagged enum BlockIn"},
        {R"(["table",1,2,3])", "invalid length 3, expected 2 elements in sequence"},
        {R"(["table"])", "invalid length 0, expected struct TableIn with 2 elements"},
        {R"({"kind":"table"})", "missing field `id`"},
        {R"({"kind":[1]})", "invalid type: sequence, expected variant identifier"},
    };
    for (const Via via : json_test::ALL_VIAS)
        for (const auto& c : cases)
            EXPECT_EQ(read_via(via, c.text, BLOCK_IN), c.result)
                << json_test::via_name(via) << " " << c.text;
    // Only Text and Content are asked about the repeated tag, because a value tree keeps only the
    // last of repeated keys.
    EXPECT_EQ(read_via(Via::Text, R"({"kind":"table","kind":"table","id":1})", BLOCK_IN),
              "duplicate field `kind`");
    EXPECT_EQ(read_via(Via::Content, R"({"kind":"table","kind":"table","id":1})", BLOCK_IN),
              "duplicate field `kind`");

    // With no fallback, an unknown tag is refused, and the message lists the known tags in
    // declaration order.
    for (const Via via : json_test::ALL_VIAS)
        EXPECT_EQ(read_via(via, R"({"type":"arc"})", PATH_COMMAND),
                  "unknown variant `arc`, expected one of `move`, `line`, `close`");
}

TEST(TaggedUnion, TagIndexesOnlyInBufferedContent) {
    const char* by_index = R"({"kind":1,"id":5})";
    // An integer tag is refused when reading a tree or text and accepted from buffered content,
    // where 1 picks the second alternative, TableIn.
    EXPECT_EQ(read_via(Via::Tree, by_index, BLOCK_IN),
              "invalid type: integer `1`, expected variant identifier");
    EXPECT_EQ(read_via(Via::Text, by_index, BLOCK_IN),
              "invalid type: integer `1`, expected variant identifier");
    BlockIn block;
    ASSERT_EQ(read_via(Via::Content, by_index, BLOCK_IN, &block), "ok");
    EXPECT_EQ(block.index(), 1u);
    // Past the named variants: the fallback, or an invalid value without one.
    ASSERT_EQ(read_via(Via::Content, R"({"kind":9,"id":5})", BLOCK_IN, &block), "ok");
    EXPECT_EQ(block.index(), 2u);
    // Index 3 is out of range for three alternatives, and PATH_COMMAND has no fallback to catch
    // it.
    EXPECT_EQ(read_via(Via::Content, R"({"type":3})", PATH_COMMAND),
              "invalid value: integer `3`, expected variant index 0 <= i < 3");
}

TEST(TaggedUnion, WritesTagFirstInTextAndSortedInTree) {
    const BlockIn block = ParagraphIn{7, "x"};
    // Text output writes the tag first, then fields in record order. The tree sorts keys by byte,
    // so "id" comes before "kind". The integral 7 prints as 7.0.
    EXPECT_EQ(json::to_text(block, BLOCK_IN), R"({"kind":"paragraph","id":7.0,"text":"x"})");
    EXPECT_EQ(json::to_text(json::to_value(block, BLOCK_IN)),
              R"({"id":7.0,"kind":"paragraph","text":"x"})");
    // The unit fallback writes only its tag.
    EXPECT_EQ(json::to_text(BlockIn{UnsupportedIn{}}, BLOCK_IN), R"({"kind":"unsupported"})");
    // in_place_index<1> is needed because Move appears twice; the value is written with the "line"
    // tag and reads back at index 1.
    const PathCommand line{std::in_place_index<1>, Move{1, 2}};
    const std::string text = json::to_text(line, PATH_COMMAND);
    EXPECT_EQ(text, R"({"type":"line","x":1.0,"y":2.0})");
    auto back = json::read_text(text, PATH_COMMAND);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->index(), 1u);
}

// ---- untagged unions

namespace {

struct Leaf {
    std::string type;
    double value = 0;
};
struct Group;
using TreeNode = std::variant<Leaf, Group>;
// Group reaches itself through TreeNode, so TREE_NODE and GROUP refer to each other.
struct Group {
    std::string type;
    std::vector<TreeNode> children;
    std::optional<std::string> label;
};
// Two alternatives told apart by their "type" word. A frame needs a member
// that groups lack, so a trial of a group's object as a frame fails only after
// it has read all the children.
struct Frame;
struct Box;
using Item = std::variant<Frame, Box>;
struct Frame {
    std::string type;
    std::vector<Item> children;
    std::string frame;
};
struct Box {
    std::string type;
    std::vector<Item> children;
};

// Both counted frame codecs add to this one counter.
int frame_trials = 0;

// Counts how often the untagged reader tries an alternative.
template <class T>
struct Counting final : json::Codec<T> {
    const json::Codec<T>* inner;
    int* counter;
    constexpr Counting(const json::Codec<T>& i, int* c) : inner(&i), counter(c) {}
    // Each attempt is counted before delegating, including trials that later fail.
    std::expected<void, json::Error> read(json::Source& source, T& out) const override {
        ++*counter;
        return inner->read(source, out);
    }
    // Writing passes straight through and is never counted.
    json::Value to_value(const T& v) const override { return inner->to_value(v); }
    void write(json::TextWriter& w, const T& v) const override { inner->write(w, v); }
};

// Used as a "type" field codec, each word accepts only itself: {"type":"tree"} matches neither
// LEAF nor GROUP.
constexpr json::WordCodec LEAF_WORD{"leaf"};
constexpr json::WordCodec GROUP_WORD{"group"};
constexpr json::WordCodec FRAME_WORD{"frame"};
constexpr json::WordCodec BOX_WORD{"box"};

// These codecs are used by record fields defined before them, so they are declared extern first.
extern const json::UnionCodec<TreeNode, 2> TREE_NODE;
extern const json::UnionCodec<Item, 2> ITEM_GUARDED;
extern const json::UnionCodec<Item, 2> ITEM_IN_ORDER;

constexpr auto LEAF = json::record<Leaf>("Leaf", json::field<&Leaf::type>("type", LEAF_WORD),
                                         json::field<&Leaf::value>("value", json::F64));
constexpr auto GROUP = json::record<Group>("Group", json::field<&Group::type>("type", GROUP_WORD),
                                           json::field<&Group::children>("children", TREE_NODE),
                                           json::field<&Group::label>("label", json::STR));
// when_tag makes an object whose "type" is not in the list skip that alternative. Arrays are still
// tried, as ["leaf",4] shows.
constexpr json::UnionCodec<TreeNode, 2> TREE_NODE =
    json::untagged<TreeNode>("Node", json::alt("leaf", LEAF).when_tag("type", {"leaf"}),
                             json::alt("group", GROUP).when_tag("type", {"group"}));

constexpr auto FRAME_G =
    json::record<Frame>("Frame", json::field<&Frame::type>("type", FRAME_WORD),
                        json::field<&Frame::children>("children", ITEM_GUARDED),
                        json::field<&Frame::frame>("frame", json::STR));
constexpr auto BOX_G = json::record<Box>("Box", json::field<&Box::type>("type", BOX_WORD),
                                         json::field<&Box::children>("children", ITEM_GUARDED));
// The guarded frame is wrapped, so that NestedInputCostsOneTrialPerLevel can count how often it is
// tried.
constexpr Counting<Frame> COUNTED_FRAME_G{FRAME_G, &frame_trials};
constexpr json::UnionCodec<Item, 2> ITEM_GUARDED =
    json::untagged<Item>("Item", json::alt("frame", COUNTED_FRAME_G).when_tag("type", {"frame"}),
                         json::alt("box", BOX_G).when_tag("type", {"box"}));

constexpr auto FRAME_O =
    json::record<Frame>("Frame", json::field<&Frame::type>("type", FRAME_WORD),
                        json::field<&Frame::children>("children", ITEM_IN_ORDER),
                        json::field<&Frame::frame>("frame", json::STR));
constexpr auto BOX_O = json::record<Box>("Box", json::field<&Box::type>("type", BOX_WORD),
                                         json::field<&Box::children>("children", ITEM_IN_ORDER));
constexpr Counting<Frame> COUNTED_FRAME_O{FRAME_O, &frame_trials};
// Without guards, every object is tried as a frame first and reaches the box alternative only
// after that trial fails.
constexpr json::UnionCodec<Item, 2> ITEM_IN_ORDER =
    json::untagged<Item>("Item", json::alt("frame", COUNTED_FRAME_O), json::alt("box", BOX_O));

// Boxes nested `depth` deep, each holding its child twice, the tag last so a
// trial reads the children first.
std::string nested_boxes(int depth) {
    // Depth 0 is one empty box, and each level holds two copies of the level below, so depth 7
    // gives 1 + 2 + ... + 128 = 255 boxes.
    std::string text = R"({"children":[],"type":"box"})";
    for (int i = 0; i < depth; ++i)
        text = R"({"children":[)" + text + "," + text + R"(],"type":"box"})";
    return text;
}

}  // namespace

TEST(UntaggedUnion, AlternativesTriedInOrder) {
    for (const Via via : json_test::ALL_VIAS) {
        TreeNode node;
        ASSERT_EQ(read_via(via, R"({"type":"leaf","value":3})", TREE_NODE, &node), "ok");
        EXPECT_EQ(std::get<Leaf>(node).value, 3.0);
        ASSERT_EQ(
            read_via(via, R"({"type":"group","children":[{"type":"leaf","value":1}],"label":"g"})",
                     TREE_NODE, &node),
            "ok");
        ASSERT_EQ(node.index(), 1u);
        EXPECT_EQ(std::get<Group>(node).children.size(), 1u);
        // Array forms are read by trial too: a leaf array has two elements.
        ASSERT_EQ(read_via(via, R"(["leaf",4])", TREE_NODE, &node), "ok");
        EXPECT_EQ(std::get<Leaf>(node).value, 4.0);
        // A leaf without "value" fails both alternatives, and the union reports only the general
        // mismatch, not the inner error.
        EXPECT_EQ(read_via(via, R"({"type":"leaf"})", TREE_NODE),
                  "data did not match any variant of untagged enum Node");
        EXPECT_EQ(read_via(via, "7", TREE_NODE),
                  "data did not match any variant of untagged enum Node");
    }
    // Column 16 is the closing brace of the value, so the union's error points at the end of its
    // own text; the trailing space is not counted.
    auto located = json::read_text(R"( {"type":"tree"} )", TREE_NODE);
    ASSERT_FALSE(located);
    EXPECT_EQ(located.error().message(),
              "data did not match any variant of untagged enum Node at line 1 column 16");
}

// Each input must give the same message and the same chosen index both ways, so a guard skips only
// trials that would fail anyway. The third input, a box with a stray "frame" member, is skipped by
// the guard and fails as a frame in order, and both end as a box.
TEST(UntaggedUnion, TagCheckGivesTheSameResultAsTryingInOrder) {
    const std::string inputs[] = {
        R"({"type":"frame","children":[],"frame":"f"})",
        R"({"children":[],"type":"box"})",
        R"({"children":[],"frame":"f","type":"box"})",
        R"({"type":"frame","children":[]})",
        R"({"type":"frame","children":[{"type":"box","children":[]}],"frame":"f"})",
        R"({"type":7,"children":[]})",
        R"(["frame",[],"f"])",
        R"(["box",[]])",
        R"([])",
    };
    for (const auto& input : inputs) {
        for (const Via via : json_test::ALL_VIAS) {
            Item guarded;
            Item in_order;
            const std::string a = read_via(via, input, ITEM_GUARDED, &guarded);
            const std::string b = read_via(via, input, ITEM_IN_ORDER, &in_order);
            EXPECT_EQ(a, b) << input;
            EXPECT_EQ(guarded.index(), in_order.index()) << input;
        }
    }
}

TEST(UntaggedUnion, NestedInputCostsOneTrialPerLevel) {
    const std::string input = nested_boxes(7);
    Item item;
    frame_trials = 0;
    ASSERT_EQ(read_via(Via::Text, input, ITEM_GUARDED, &item), "ok");
    EXPECT_EQ(item.index(), 1u);
    // Under the guard, objects whose type is "box" never reach the frame alternative.
    EXPECT_EQ(frame_trials, 0);
    // Trying in order re-reads every subtree once per failed trial above it.
    frame_trials = 0;
    // Each failed frame trial has already read both children, each with its own failing trials
    // below, so the count grows far faster than the 255 boxes.
    ASSERT_EQ(read_via(Via::Text, input, ITEM_IN_ORDER, &item), "ok");
    EXPECT_GT(frame_trials, 1 << 12);  // 255 boxes, thousands of trials
}

namespace {

// Two kinds whose readers both take any "type" text, as a paragraph and an
// empty block content control do: the first gives way on the second's word.
struct Para {
    std::string type;
    std::vector<double> content;
};
struct Control {
    std::string type;
    std::vector<double> content;
};
using ParaOrControl = std::variant<Para, Control>;
constexpr auto PARA = json::record<Para>("Para", json::field<&Para::type>("type", json::STR),
                                         json::field<&Para::content>("content", json::F64));
constexpr auto CONTROL =
    json::record<Control>("Control", json::field<&Control::type>("type", json::STR),
                          json::field<&Control::content>("content", json::F64));
// Both records accept any "type" string, so without unless_tag "para" would take every object;
// this way "control" and "sdt" pass to CONTROL.
constexpr auto PARA_OR_CONTROL = json::untagged<ParaOrControl>(
    "ParaOrControl", json::alt("para", PARA).unless_tag("type", {"control", "sdt"}),
    json::alt("control", CONTROL));

}  // namespace

TEST(UntaggedUnion, ExcludingGuardLetsALaterKindTakeItsWords) {
    const struct {
        const char* input;
        std::size_t kind;
    } cases[] = {
        {R"({"type":"control","content":[]})", 1},
        {R"({"content":[1],"type":"sdt"})", 1},
        {R"({"type":"para","content":[]})", 0},
        {R"({"type":"x","content":[]})", 0},
        {R"(["control",[]])", 0},  // arrays have no tag to look at
    };
    for (const auto& c : cases)
        for (const Via via : json_test::ALL_VIAS) {
            ParaOrControl value;
            ASSERT_EQ(read_via(via, c.input, PARA_OR_CONTROL, &value), "ok") << c.input;
            EXPECT_EQ(value.index(), c.kind) << c.input;
        }
}

TEST(UntaggedUnion, WritesTheChosenVariantUnchanged) {
    Group group{"group", {Leaf{"leaf", 1}}, std::nullopt};
    // The variant's fields are written with no wrapper. The empty label is omitted, and 1 prints
    // as 1.0.
    EXPECT_EQ(json::to_text(TreeNode{group}, TREE_NODE),
              R"({"type":"group","children":[{"type":"leaf","value":1.0}]})");
    // The value tree round-trips and selects Group again by trial.
    auto back = json::read_value(json::to_value(TreeNode{group}, TREE_NODE), TREE_NODE);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::get<Group>(*back).children.size(), 1u);
}

// ---- flattened records

namespace {

struct RunAttrs {
    std::optional<bool> bold;
    std::optional<std::string> font;
};
struct TextRunIn {
    std::string text;
    RunAttrs attrs;
    std::optional<double> width;
};

constexpr auto RUN_ATTRS =
    json::record<RunAttrs>("RunAttrs", json::field<&RunAttrs::bold>("bold", json::BOOL),
                           json::field<&RunAttrs::font>("font", json::STR));
// flatten reads and writes RunAttrs' keys in TextRunIn's own object, not under a nested key.
constexpr auto TEXT_RUN_IN =
    json::record<TextRunIn>("TextRunIn", json::field<&TextRunIn::text>("text", json::STR),
                            json::flatten<&TextRunIn::attrs>(RUN_ATTRS),
                            json::field<&TextRunIn::width>("width", json::F64));

}  // namespace

TEST(FlattenedRecord, KeysSitBesideTheRecordsOwn) {
    for (const Via via : json_test::ALL_VIAS) {
        TextRunIn run;
        // Key order does not matter, and the unknown "other" is ignored.
        ASSERT_EQ(read_via(via, R"({"bold":true,"text":"a","other":1,"font":"Arial"})", TEXT_RUN_IN,
                           &run),
                  "ok");
        EXPECT_EQ(run.text, "a");
        EXPECT_EQ(run.attrs.bold, true);
        EXPECT_EQ(run.attrs.font, "Arial");
        // A record with a flattened part refuses the array form.
        EXPECT_EQ(read_via(via, R"(["a"])", TEXT_RUN_IN),
                  "invalid type: sequence, expected struct TextRunIn");
        EXPECT_EQ(read_via(via, R"({"text":"a","bold":1})", TEXT_RUN_IN),
                  "invalid type: integer `1`, expected a boolean");
        // The record's own missing field is reported even though the flattened "bold" is present.
        EXPECT_EQ(read_via(via, R"({"bold":true})", TEXT_RUN_IN), "missing field `text`");
    }
    EXPECT_EQ(read_via(Via::Text, R"({"text":"a","font":"x","font":"y"})", TEXT_RUN_IN),
              "duplicate field `font`");

    TextRunIn run{"hi", RunAttrs{true, std::nullopt}, 2.0};
    // In text, the flattened keys appear where flatten sits among the fields, so "bold" comes
    // between "text" and "width"; the absent font is omitted. The tree sorts the same keys.
    EXPECT_EQ(json::to_text(run, TEXT_RUN_IN), R"({"text":"hi","bold":true,"width":2.0})");
    EXPECT_EQ(json::to_text(json::to_value(run, TEXT_RUN_IN)),
              R"({"bold":true,"text":"hi","width":2.0})");
}

// The flattened record's entries are read after the record's own, whatever
// their order in the input, so the first refusal is the same in every flavour
// (a value tree keeps only the last of repeated keys, so those rows are not
// asked of it).
TEST(FlattenedRecord, RefusalsInTheOrderOfTheTwoReadings) {
    struct Styles {
        std::optional<std::string> color;
    };
    struct StyledRun {
        std::string text;
        RunAttrs attrs;
        Styles styles;
    };
    static constexpr auto STYLES =
        json::record<Styles>("Styles", json::field<&Styles::color>("color", json::STR));
    static constexpr auto STYLED_RUN = json::record<StyledRun>(
        "StyledRun", json::field<&StyledRun::text>("text", json::STR),
        json::flatten<&StyledRun::attrs>(RUN_ATTRS), json::flatten<&StyledRun::styles>(STYLES));
    // Own fields are checked before flattened ones, and RUN_ATTRS before STYLES. So
    // {"color":1,"bold":2} reports bold. A repeated key is refused when it is met, before its
    // value is read, so a first bad "bold":1 is reported but a bad second one is not.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"bold":1,"text":5})", "invalid type: integer `5`, expected a string"},
        {R"({"bold":1,"text":"a","text":"b"})", "duplicate field `text`"},
        {R"({"bold":1})", "missing field `text`"},
        {R"({"color":1,"bold":2,"text":"a"})", "invalid type: integer `2`, expected a boolean"},
        {R"({"color":1,"bold":true,"text":"a"})", "invalid type: integer `1`, expected a string"},
        {R"({"bold":true,"bold":1,"bold":false,"text":"a"})", "duplicate field `bold`"},
        {R"({"bold":1,"bold":true,"text":"a"})", "invalid type: integer `1`, expected a boolean"},
        {R"({"color":"red","bold":true})", "missing field `text`"},
        {R"({"font":"x","color":"red","text":"a","extra":[1,{}]})", "ok"},
    };
    for (const Via via : json_test::ALL_VIAS)
        for (const auto& [input, expected] : cases) {
            if (via == Via::Tree && std::string_view(expected).starts_with("duplicate")) continue;
            // A tree keeps the last "bold", true, so this input would read without error there.
            if (via == Via::Tree &&
                std::string_view(input).find(R"("bold":1,"bold")") != std::string_view::npos)
                continue;
            StyledRun run;
            EXPECT_EQ(read_via(via, input, STYLED_RUN, &run), expected)
                << input << " via " << json_test::via_name(via);
            // The extra member and its nested value are skipped, while font and color land in
            // their separate flattened records.
            if (std::string_view(expected) == "ok") {
                EXPECT_EQ(run.attrs.font, "x");
                EXPECT_EQ(run.styles.color, "red");
            }
        }
}

TEST(TaggedUnion, BufferedErrorsInTextSurfaceAtTheEndOfTheUnion) {
    struct Envelope {
        std::vector<BlockIn> measured;
    };
    // A list of blocks, so the union sits inside an array that is inside a record.
    static constexpr auto BLOCKS = json::list_of(BLOCK_IN);
    static constexpr auto ENVELOPE =
        json::record<Envelope>("Input", json::field<&Envelope::measured>("measured", BLOCKS));
    // The paragraph lacks "id": found once the block's members are buffered,
    // so the position is just past the block's closing brace.
    auto result = json::read_text(
        "{\"measured\": [\n  {\"kind\": \"paragraph\", \"text\": \"a\"}, 5]}", ENVELOPE);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), "missing field `id` at line 2 column 36");
    // A tag of the wrong type is reported at the tag itself, column 22, which is the 3, rather
    // than after the block's closing brace.
    auto kind = json::read_text(R"({"measured":[{"kind":3}]})", ENVELOPE);
    ASSERT_FALSE(kind);
    EXPECT_EQ(kind.error().message(),
              "invalid type: integer `3`, expected variant identifier at line 1 column 22");
}
