/*
 * Checks that record tables, built from one field line per struct member, read and write JSON as
 * expected. Most reading cases loop over json_test::ALL_VIAS through read_via, which returns "ok"
 * or the error message. So one table and one input are checked as text, as a parsed Value tree and
 * as buffered content. A few cases pin down where those flavours differ: repeated keys, over-long
 * arrays and error positions. Writing is checked straight to text, in declared field order, and
 * through to_value, whose tree comes out in key order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/json/record.hpp"
#include "platform/json/text_reader.hpp"
#include "platform/json/union.hpp"
#include "support/json_flavours.hpp"

namespace json = platform::json;
using json_test::read_via;
using json_test::Via;

// ---- model records described the way every later record is: one line per field.

struct ColorValue {
    std::optional<std::string> rgb;
    std::optional<std::string> theme_color;
    std::optional<std::string> theme_tint;
    std::optional<std::string> theme_shade;
    std::optional<bool> auto_color;
    std::optional<double> luminance_modulation;
    std::optional<double> luminance_offset;
    std::optional<double> saturation_modulation;
    std::optional<double> alpha;
};

// A record reads from an object by key or from an array by declared position, so this table fixes
// nine slots. Marking the last four left_off lets an array stop after the fifth slot.
inline constexpr auto COLOR_VALUE = json::record<ColorValue>(
    "ColorValue", json::field<&ColorValue::rgb>("rgb", json::STR),
    json::field<&ColorValue::theme_color>("themeColor", json::STR),
    json::field<&ColorValue::theme_tint>("themeTint", json::STR),
    json::field<&ColorValue::theme_shade>("themeShade", json::STR),
    json::field<&ColorValue::auto_color>("auto", json::BOOL),
    json::field<&ColorValue::luminance_modulation>("luminanceModulation", json::F64).left_off(),
    json::field<&ColorValue::luminance_offset>("luminanceOffset", json::F64).left_off(),
    json::field<&ColorValue::saturation_modulation>("saturationModulation", json::F64).left_off(),
    json::field<&ColorValue::alpha>("alpha", json::F64).left_off());

struct BorderSpec {
    std::string style;
    std::optional<ColorValue> color;
    std::optional<double> size;
    std::optional<double> space;
    std::optional<bool> shadow;
    std::optional<bool> frame;
};

// style is the only field that is not optional, so an object without it fails. The array form
// still takes all six slots, with null standing for an empty optional.
inline constexpr auto BORDER_SPEC =
    json::record<BorderSpec>("BorderSpec", json::field<&BorderSpec::style>("style", json::STR),
                             json::field<&BorderSpec::color>("color", COLOR_VALUE),
                             json::field<&BorderSpec::size>("size", json::F64),
                             json::field<&BorderSpec::space>("space", json::F64),
                             json::field<&BorderSpec::shadow>("shadow", json::BOOL),
                             json::field<&BorderSpec::frame>("frame", json::BOOL));

struct TabStop {
    double position = 0;
    std::string alignment;
    std::optional<std::string> leader;
};

// position and alignment are plain members, so the object form needs both; leader may be absent or
// null.
inline constexpr auto TAB_STOP =
    json::record<TabStop>("TabStop", json::field<&TabStop::position>("position", json::F64),
                          json::field<&TabStop::alignment>("alignment", json::STR),
                          json::field<&TabStop::leader>("leader", json::STR));

struct External {};
struct Internal {};
using TargetMode = std::variant<External, Internal>;

// Externally tagged. A unit alternative is read from its bare name, or from a one-key object whose
// value is null. It is written back as the bare name.
inline constexpr auto TARGET_MODE =
    json::external<TargetMode>("TargetMode", json::alt("External", json::UNIT<External>),
                               json::alt("Internal", json::UNIT<Internal>));

struct Relationship {
    std::string id;
    std::string type;
    std::string target;
    std::optional<TargetMode> target_mode;
};

// targetMode is optional but not left_off, so the array form still needs all four slots.
inline constexpr auto RELATIONSHIP =
    json::record<Relationship>("Relationship", json::field<&Relationship::id>("id", json::STR),
                               json::field<&Relationship::type>("type", json::STR),
                               json::field<&Relationship::target>("target", json::STR),
                               json::field<&Relationship::target_mode>("targetMode", TARGET_MODE));

// A wire-style record: defaults come from the struct's own member values.
struct SpacingIn {
    double before = 0;
    double after = 0;
    std::uint32_t count = 1;
    std::optional<double> line;
    std::vector<double> stops;
};

// An absent defaulted field keeps the member's own initialiser, so count stays 1 after reading
// "{}" or "[]". On writing, defaulted fields appear even at their defaults, an absent line is
// skipped, and omit_empty drops stops while it is empty.
inline constexpr auto SPACING_IN = json::record<SpacingIn>(
    "SpacingIn", json::field<&SpacingIn::before>("before", json::F64).defaulted(),
    json::field<&SpacingIn::after>("after", json::F64).defaulted(),
    json::field<&SpacingIn::count>("count", json::U32).defaulted(),
    json::field<&SpacingIn::line>("line", json::F64).left_off(),
    json::field<&SpacingIn::stops>("stops", json::F64).defaulted().omit_empty());

// ---- reading

TEST(RecordReading, ObjectAndArrayFormsInEveryFlavour) {
    for (const Via via : json_test::ALL_VIAS) {
        BorderSpec border;
        // Keys may come in any order. The unknown key is skipped along with its nested arrays and
        // objects, and absent optional fields such as alpha and shadow stay empty.
        ASSERT_EQ(
            read_via(
                via,
                R"({"size":4,"style":"single","unknown":[{"deep":[1]}],"color":{"rgb":"FF0000"}})",
                BORDER_SPEC, &border),
            "ok");
        EXPECT_EQ(border.style, "single");
        EXPECT_EQ(border.size, 4.0);
        ASSERT_TRUE(border.color);
        EXPECT_EQ(border.color->rgb, "FF0000");
        EXPECT_FALSE(border.color->alpha);
        EXPECT_FALSE(border.shadow);

        // The array form gives all six slots by position, and the nested color uses its own
        // five-slot array form. Each null empties its optional, so space is empty while frame
        // holds false.
        ASSERT_EQ(read_via(via, R"(["double",["00FF00",null,null,null,true],1.5,null,true,false])",
                           BORDER_SPEC, &border),
                  "ok");
        EXPECT_EQ(border.style, "double");
        EXPECT_EQ(border.color->rgb, "00FF00");
        EXPECT_EQ(border.color->auto_color, true);
        EXPECT_EQ(border.size, 1.5);
        EXPECT_FALSE(border.space);
        EXPECT_EQ(border.frame, false);
    }
}

TEST(RecordReading, RulesAndMessagesShared) {
    struct Case {
        const char* text;
        const char* result;
    };
    // Identical in every flavour.
    const Case border_cases[] = {
        {"{}", "missing field `style`"},
        {R"({"style":null})", "invalid type: null, expected a string"},
        {R"({"style":"a","size":"1.5"})", "invalid type: string \"1.5\", expected f64"},
        {R"({"style":"a","shadow":7})", "invalid type: integer `7`, expected a boolean"},
        {R"({"style":"a","color":"FF0000"})",
         "invalid type: string \"FF0000\", expected struct ColorValue"},
        {R"({"Style":"a","style":"b"})", "ok"},
        {"[]", "invalid length 0, expected struct BorderSpec with 6 elements"},
        {R"(["a",null,1])", "invalid length 3, expected struct BorderSpec with 6 elements"},
        {R"("single")", "invalid type: string \"single\", expected struct BorderSpec"},
        {"null", "invalid type: null, expected struct BorderSpec"},
        {"1.5", "invalid type: floating point `1.5`, expected struct BorderSpec"},
    };
    // The "Style" case passes because keys match case-sensitively, so "Style" is simply an unknown
    // key. A number inside a string, such as "1.5", is not converted.
    for (const Via via : json_test::ALL_VIAS)
        for (const auto& c : border_cases)
            EXPECT_EQ(read_via(via, c.text, BORDER_SPEC), c.result)
                << json_test::via_name(via) << " " << c.text;

    // A repeated key reaches the record only from text and buffered content;
    // the tree kept its last value. The key is refused before its value is read.
    const char* repeated = R"({"style":"a","size":1,"size":true})";
    EXPECT_EQ(read_via(Via::Content, repeated, BORDER_SPEC), "duplicate field `size`");
    EXPECT_EQ(read_via(Via::Text, repeated, BORDER_SPEC), "duplicate field `size`");
    EXPECT_EQ(read_via(Via::Tree, repeated, BORDER_SPEC),
              "invalid type: boolean `true`, expected f64");
    // The first failing entry in the object's own order decides: input order
    // for text and content, key order for the tree.
    const char* two_bad = R"({"style":"a","space":"x","frame":1})";
    EXPECT_EQ(read_via(Via::Text, two_bad, BORDER_SPEC),
              "invalid type: string \"x\", expected f64");
    // Here text meets "space" first in the input, while the tree visits sorted keys, and "frame"
    // sorts before "space".
    EXPECT_EQ(read_via(Via::Tree, two_bad, BORDER_SPEC),
              "invalid type: integer `1`, expected a boolean");
}

TEST(RecordReading, LeftOffTailOfColorValue) {
    for (const Via via : json_test::ALL_VIAS) {
        ColorValue color;
        ASSERT_EQ(read_via(via, R"(["FF0000",null,null,null,false])", COLOR_VALUE, &color), "ok");
        EXPECT_EQ(color.rgb, "FF0000");
        EXPECT_EQ(color.auto_color, false);
        EXPECT_FALSE(color.luminance_modulation);
        ASSERT_EQ(
            read_via(via, R"([null,null,null,null,null,0.5,null,null,50])", COLOR_VALUE, &color),
            "ok");
        EXPECT_EQ(color.luminance_modulation, 0.5);
        EXPECT_EQ(color.alpha, 50.0);
        // Five slots read, because only the last four are left_off. Four slots are refused, and
        // the message counts all nine.
        EXPECT_EQ(read_via(via, "[null,null,null,null]", COLOR_VALUE),
                  "invalid length 4, expected struct ColorValue with 9 elements");
        // All nine fields are optional, so an object with no keys reads and leaves rgb empty.
        ASSERT_EQ(read_via(via, "{}", COLOR_VALUE, &color), "ok");
        EXPECT_FALSE(color.rgb);
    }
}

TEST(RecordReading, LongArraysRefusedPerFlavour) {
    const char* ten = "[null,null,null,null,null,null,null,null,null,null]";
    // Ten slots is one more than COLOR_VALUE has, and each flavour words its refusal differently.
    // The text flavour reports the extra entry as trailing characters.
    EXPECT_EQ(read_via(Via::Tree, ten, COLOR_VALUE),
              "invalid length 10, expected fewer elements in array");
    EXPECT_EQ(read_via(Via::Content, ten, COLOR_VALUE),
              "invalid length 10, expected 9 elements in sequence");
    EXPECT_EQ(read_via(Via::Text, ten, COLOR_VALUE), "trailing characters");

    auto text_error = json::read_text("[0,\"left\",null,\n 4]", TAB_STOP);
    ASSERT_FALSE(text_error);
    EXPECT_EQ(text_error.error().message(), "trailing characters at line 2 column 2");
}

TEST(RecordReading, TextErrorsCarryTheReadersPosition) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each column matches the last character read: 25 is the colon after the repeated key, 14 the
    // closing brace, 15 the closing quote of "x", 32 the stray bracket and 26 the final colon.
    const Case cases[] = {
        {R"({"position":1,"position":2})", "duplicate field `position` at line 1 column 25"},
        {"{\"position\":1}  ", "missing field `alignment` at line 1 column 14"},
        {R"({"position":"x"})", "invalid type: string \"x\", expected f64 at line 1 column 15"},
        {R"({"position":1,"alignment":"l"} [)", "trailing characters at line 1 column 32"},
        {R"({"position":1,"alignment":)", "EOF while parsing a value at line 1 column 26"},
    };
    for (const auto& c : cases) {
        auto result = json::read_text(c.text, TAB_STOP);
        ASSERT_FALSE(result) << c.text;
        EXPECT_EQ(result.error().message(), c.error);
    }
    // Errors of the tree and content flavours have no position.
    auto tree = json::parse_value("{}");
    auto result = json::read_value(std::move(*tree), TAB_STOP);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), "missing field `position`");
}

TEST(RecordReading, ListsOfRecords) {
    // list_of reads a JSON array through TAB_STOP. Each entry may use either the object form or
    // the array form, as the two entries here do.
    const auto TAB_STOPS = json::list_of(TAB_STOP);
    for (const Via via : json_test::ALL_VIAS) {
        std::vector<TabStop> stops;
        ASSERT_EQ(read_via(via, R"([{"position":720,"alignment":"left"},[1440,"right","dot"]])",
                           TAB_STOPS, &stops),
                  "ok");
        ASSERT_EQ(stops.size(), 2u);
        EXPECT_EQ(stops[1].leader, "dot");
        // A null list is refused, and so is a null entry, because TAB_STOP itself does not take
        // null.
        EXPECT_EQ(read_via(via, "null", TAB_STOPS), "invalid type: null, expected a sequence");
        EXPECT_EQ(read_via(via, "[null]", TAB_STOPS),
                  "invalid type: null, expected struct TabStop");
        EXPECT_EQ(read_via(via, R"([{"alignment":"left"}])", TAB_STOPS),
                  "missing field `position`");
    }
}

TEST(RecordReading, NullableEntriesKeepTheirPlace) {
    // nullable lets an entry be null, read as an empty optional. Any other non-record value, such
    // as 5, still gets TAB_STOP's own error.
    static constexpr auto MAYBE_STOP = json::nullable(TAB_STOP);
    static constexpr auto MAYBE_STOPS = json::list_of(MAYBE_STOP);
    for (const Via via : json_test::ALL_VIAS) {
        std::vector<std::optional<TabStop>> stops;
        ASSERT_EQ(read_via(via, R"([null,[720,"left",null],null])", MAYBE_STOPS, &stops), "ok");
        ASSERT_EQ(stops.size(), 3u);
        EXPECT_FALSE(stops[0]);
        EXPECT_EQ(stops[1]->alignment, "left");
        EXPECT_FALSE(stops[2]);
        EXPECT_EQ(read_via(via, "[5]", MAYBE_STOPS),
                  "invalid type: integer `5`, expected struct TabStop");
        EXPECT_EQ(read_via(via, "null", MAYBE_STOPS), "invalid type: null, expected a sequence");
    }
    const std::vector<std::optional<TabStop>> stops{std::nullopt, TabStop{720, "left", {}}};
    // Null entries are written in place, so the list keeps its length. The F64 position is written
    // as 720.0, the empty leader is left out, and the tree puts alignment before position.
    EXPECT_EQ(json::to_text(stops, MAYBE_STOPS), R"([null,{"position":720.0,"alignment":"left"}])");
    EXPECT_EQ(json::to_text(json::to_value(stops, MAYBE_STOPS)),
              R"([null,{"alignment":"left","position":720.0}])");
}

TEST(RecordReading, TargetModeVariants) {
    struct Case {
        const char* text;
        const char* result;
    };
    const Case cases[] = {
        {R"("External")", "ok"},
        {R"({"Internal":null})", "ok"},
        {R"("external")", "unknown variant `external`, expected `External` or `Internal`"},
        {"{}", "invalid value: map, expected map with a single key"},
        {R"({"External":null,"Internal":null})",
         "invalid value: map, expected map with a single key"},
        {R"({"External":1})", "invalid type: integer `1`, expected unit"},
        {"5", "invalid type: integer `5`, expected string or map"},
        {"[]", "invalid type: sequence, expected string or map"},
        {"true", "invalid type: boolean `true`, expected string or map"},
    };
    for (const Via via : json_test::ALL_VIAS)
        for (const auto& c : cases)
            EXPECT_EQ(read_via(via, c.text, TARGET_MODE), c.result)
                << json_test::via_name(via) << " " << c.text;

    TargetMode mode;
    ASSERT_EQ(read_via(Via::Tree, R"({"Internal":null})", TARGET_MODE, &mode), "ok");
    // Index 1 is Internal, the second alternative in both TargetMode and TARGET_MODE.
    EXPECT_EQ(mode.index(), 1u);
    // Buffered content also takes an empty object for the unit payload.
    EXPECT_EQ(read_via(Via::Content, R"({"Internal":{}})", TARGET_MODE), "ok");
    EXPECT_EQ(read_via(Via::Tree, R"({"Internal":{}})", TARGET_MODE),
              "invalid type: map, expected unit");
}

TEST(RecordReading, RelationshipWithOptionalTargetMode) {
    for (const Via via : json_test::ALL_VIAS) {
        Relationship rel;
        ASSERT_EQ(
            read_via(via, R"({"id":"rId1","type":"t","target":"media/a.png","targetMode":null})",
                     RELATIONSHIP, &rel),
            "ok");
        EXPECT_FALSE(rel.target_mode);
        // In the array form the fourth slot holds the bare name, which gives index 0, External.
        ASSERT_EQ(read_via(via, R"(["rId2","t","http://x","External"])", RELATIONSHIP, &rel), "ok");
        ASSERT_TRUE(rel.target_mode);
        EXPECT_EQ(rel.target_mode->index(), 0u);
        // Unlike left_off or defaulted fields, an optional field still needs its slot, so three
        // slots are refused.
        EXPECT_EQ(read_via(via, R"(["rId2","t","http://x"])", RELATIONSHIP),
                  "invalid length 3, expected struct Relationship with 4 elements");
        EXPECT_EQ(read_via(via, R"({"type":"t"})", RELATIONSHIP), "missing field `id`");
    }
}

TEST(RecordReading, IntegerKinds) {
    struct Case {
        const char* text;
        const char* result;
    };
    // U32 takes its full range up to 4294967295. One more, or a negative number, is refused as an
    // out-of-range value. Any floating-point token, even an integral 3.0, is refused by type.
    const Case u32_cases[] = {
        {"4294967295", "ok"},
        {"4294967296", "invalid value: integer `4294967296`, expected u32"},
        {"-1", "invalid value: integer `-1`, expected u32"},
        {"1.5", "invalid type: floating point `1.5`, expected u32"},
        {"3.0", "invalid type: floating point `3.0`, expected u32"},
    };
    for (const Via via : json_test::ALL_VIAS)
        for (const auto& c : u32_cases)
            EXPECT_EQ(read_via(via, c.text, json::U32), c.result) << c.text;
    // The same range check covers narrower and signed kinds: 256 overflows U8 and 2^64-1 overflows
    // I64, while the I64 minimum reads exactly.
    EXPECT_EQ(read_via(Via::Tree, "256", json::U8), "invalid value: integer `256`, expected u8");
    EXPECT_EQ(read_via(Via::Tree, "18446744073709551615", json::I64),
              "invalid value: integer `18446744073709551615`, expected i64");
    std::int64_t i = 0;
    EXPECT_EQ(read_via(Via::Tree, "-9223372036854775808", json::I64, &i), "ok");
    EXPECT_EQ(i, INT64_MIN);
    double d = 0;
    EXPECT_EQ(read_via(Via::Tree, "-3", json::F64, &d), "ok");
    EXPECT_EQ(d, -3.0);
}

TEST(RecordReading, DefaultedAndLeftOffFields) {
    for (const Via via : json_test::ALL_VIAS) {
        SpacingIn spacing;
        // Every SpacingIn field is defaulted or left_off, so an empty object and an empty array
        // both read.
        ASSERT_EQ(read_via(via, "{}", SPACING_IN, &spacing), "ok");
        EXPECT_EQ(spacing.count, 1u);
        ASSERT_EQ(read_via(via, "[]", SPACING_IN, &spacing), "ok");
        EXPECT_EQ(spacing.count, 1u);
        ASSERT_EQ(read_via(via, R"({"after":2,"line":null})", SPACING_IN, &spacing), "ok");
        EXPECT_EQ(spacing.after, 2.0);
        EXPECT_FALSE(spacing.line);
        // Defaulting only covers an absent key. A null for the plain double, or for the stops
        // vector, is still refused by type.
        EXPECT_EQ(read_via(via, R"({"before":null})", SPACING_IN),
                  "invalid type: null, expected f64");
        EXPECT_EQ(read_via(via, R"({"stops":null})", SPACING_IN),
                  "invalid type: null, expected a sequence");
    }
}

// A field whose missing value is empty although the struct starts it
// otherwise, as a comment's status: the struct's default belongs to the
// document reader, the JSON form's to the format.
struct StatusIn {
    double id = 0;
    std::string status = "active";
    std::vector<double> marks{1.0};
};
// defaulted_empty reads an absent status as "" and an absent marks as an empty vector, not the
// initialisers "active" and {1.0}. id stays required.
inline constexpr auto STATUS_IN =
    json::record<StatusIn>("StatusIn", json::field<&StatusIn::id>("id", json::F64),
                           json::field<&StatusIn::status>("status", json::STR).defaulted_empty(),
                           json::field<&StatusIn::marks>("marks", json::F64).defaulted_empty());

TEST(RecordReading, DefaultedEmptyFieldsIgnoreTheStructsDefault) {
    for (const Via via : json_test::ALL_VIAS) {
        StatusIn in;
        ASSERT_EQ(read_via(via, R"({"id":1})", STATUS_IN, &in), "ok");
        EXPECT_EQ(in.status, "");
        EXPECT_TRUE(in.marks.empty());
        ASSERT_EQ(read_via(via, "[1]", STATUS_IN, &in), "ok");
        EXPECT_EQ(in.status, "");
        EXPECT_TRUE(in.marks.empty());
        ASSERT_EQ(read_via(via, R"([1,"x",[2]])", STATUS_IN, &in), "ok");
        EXPECT_EQ(in.status, "x");
        EXPECT_EQ(in.marks, std::vector<double>{2.0});
        EXPECT_EQ(read_via(via, R"({"id":1,"status":null})", STATUS_IN),
                  "invalid type: null, expected a string");
    }
}

// Fields this system adds to a record whose forms are fixed elsewhere: the
// object form carries them, the array form and its messages never count them.
struct KeptStop {
    double position = 0;
    std::optional<std::string> leader;
    std::vector<std::string> kept;
    platform::Boxed<std::vector<std::string>> boxed;
};
// The extension fields are read from objects only. The array form therefore has two slots,
// position and leader, and its length messages count just those two.
inline constexpr auto KEPT_STOP =
    json::record<KeptStop>("KeptStop", json::field<&KeptStop::position>("position", json::F64),
                           json::field<&KeptStop::leader>("leader", json::STR),
                           json::field<&KeptStop::kept>("kept", json::STR).extension(),
                           json::field<&KeptStop::boxed>("boxed", json::STR).extension());

TEST(RecordReading, ExtensionsAreObjectsOnly) {
    for (const Via via : json_test::ALL_VIAS) {
        KeptStop stop;
        ASSERT_EQ(read_via(via, R"({"position":1,"kept":["a"],"boxed":["b"]})", KEPT_STOP, &stop),
                  "ok");
        EXPECT_EQ(stop.kept, std::vector<std::string>{"a"});
        ASSERT_TRUE(stop.boxed);
        ASSERT_EQ(read_via(via, "[2,null]", KEPT_STOP, &stop), "ok");
        EXPECT_EQ(read_via(via, "[2]", KEPT_STOP),
                  "invalid length 1, expected struct KeptStop with 2 elements");
    }
    // Empty extensions are not written. A non-empty kept vector follows the declared fields.
    EXPECT_EQ(json::to_text(KeptStop{3, std::nullopt, {}, {}}, KEPT_STOP), R"({"position":3.0})");
    EXPECT_EQ(json::to_text(KeptStop{3, std::nullopt, {"x"}, {}}, KEPT_STOP),
              R"({"position":3.0,"kept":["x"]})");
}

// A rarely set part held in a box reads and writes like an optional one.
struct BoxedBorder {
    std::string name;
    platform::Boxed<BorderSpec> border;
    platform::Boxed<std::vector<TabStop>> tabs;
    platform::Boxed<TabStop> first;  // must be present, though boxed
};
// border, tabs and first are boxed, so an absent or null value leaves the box empty. required
// makes first's key mandatory, and tabs, a boxed vector, reads a list of TAB_STOP entries.
inline constexpr auto BOXED_BORDER =
    json::record<BoxedBorder>("BoxedBorder", json::field<&BoxedBorder::name>("name", json::STR),
                              json::field<&BoxedBorder::border>("border", BORDER_SPEC),
                              json::field<&BoxedBorder::tabs>("tabs", TAB_STOP),
                              json::field<&BoxedBorder::first>("first", TAB_STOP).required());

TEST(RecordReading, BoxedFieldsAreOptionalUnlessRequired) {
    const std::string first = R"({"position":1,"alignment":"left"})";
    for (const Via via : json_test::ALL_VIAS) {
        BoxedBorder boxed;
        ASSERT_EQ(read_via(via, R"({"name":"a","border":null,"tabs":null,"first":)" + first + "}",
                           BOXED_BORDER, &boxed),
                  "ok");
        EXPECT_FALSE(boxed.border);
        EXPECT_FALSE(boxed.tabs);
        ASSERT_TRUE(boxed.first);
        EXPECT_EQ(boxed.first->position, 1.0);
        ASSERT_EQ(
            read_via(via, R"(["a",{"style":"single"},[],)" + first + "]", BOXED_BORDER, &boxed),
            "ok");
        // A present but empty array still fills the box, with an empty vector.
        ASSERT_TRUE(boxed.border);
        EXPECT_EQ(boxed.border->style, "single");
        ASSERT_TRUE(boxed.tabs);
        EXPECT_TRUE(boxed.tabs->empty());
        // A boxed record is read through its full table, so an empty border object still needs
        // style.
        EXPECT_EQ(read_via(via, R"({"name":"a","border":{},"first":)" + first + "}", BOXED_BORDER),
                  "missing field `style`");
        EXPECT_EQ(read_via(via, R"({"name":"a"})", BOXED_BORDER), "missing field `first`");
        // Each flavour reports the tabs entry, even the tree, where "first" sorts ahead of "tabs".
        // So the null given for the required first does not fail.
        EXPECT_EQ(read_via(via, R"({"name":"a","tabs":[1],"first":null})", BOXED_BORDER),
                  "invalid type: integer `1`, expected struct TabStop");
    }
    BoxedBorder plain{"a", {}, {}, TabStop{1, "left", {}}};
    EXPECT_EQ(json::to_text(plain, BOXED_BORDER),
              R"({"name":"a","first":{"position":1.0,"alignment":"left"}})");
    plain.border = BorderSpec{"single"};
    plain.tabs = std::vector<TabStop>{};
    plain.first.reset();
    // A filled box is written even when its vector is empty. The required first, once empty, is
    // written as null rather than left out, while the empty optional boxes are left out.
    EXPECT_EQ(json::to_text(plain, BOXED_BORDER),
              R"({"name":"a","border":{"style":"single"},"tabs":[],"first":null})");
}

// ---- writing

TEST(RecordWriting, TextInDeclaredOrderTreeInKeyOrder) {
    ColorValue red;
    red.rgb = "FF0000";
    // Absent space and shadow are left out of the text. frame is written because it holds false,
    // and size 4.0 keeps its fractional part.
    BorderSpec border{"single", red, 4.0, std::nullopt, std::nullopt, false};
    EXPECT_EQ(json::to_text(border, BORDER_SPEC),
              R"({"style":"single","color":{"rgb":"FF0000"},"size":4.0,"frame":false})");
    EXPECT_EQ(json::to_text(json::to_value(border, BORDER_SPEC)),
              R"({"color":{"rgb":"FF0000"},"frame":false,"size":4.0,"style":"single"})");
    // With every member empty, only the braces are written.
    EXPECT_EQ(json::to_text(ColorValue{}, COLOR_VALUE), "{}");

    ColorValue nan_alpha;
    nan_alpha.alpha = NAN;
    // A NaN has no JSON form and is written as null, both directly and through the tree.
    EXPECT_EQ(json::to_text(nan_alpha, COLOR_VALUE), R"({"alpha":null})");
    EXPECT_EQ(json::to_text(json::to_value(nan_alpha, COLOR_VALUE)), R"({"alpha":null})");
}

TEST(RecordWriting, WriteRules) {
    SpacingIn spacing;
    // The defaulted fields are written at their default values, while the absent line and the
    // empty stops are left out.
    EXPECT_EQ(json::to_text(spacing, SPACING_IN), R"({"before":0.0,"after":0.0,"count":1})");
    spacing.stops = {1.0, INFINITY};
    // Once stops has entries it is written, and its infinite entry becomes null.
    EXPECT_EQ(json::to_text(spacing, SPACING_IN),
              R"({"before":0.0,"after":0.0,"count":1,"stops":[1.0,null]})");

    struct LineEnd {
        std::string type;
        std::optional<std::string> width;
        std::optional<std::string> length;
        bool overlay = false;
    };
    // null_when_absent writes an empty width or length as null instead of leaving it out.
    // omit_false leaves overlay out while it is false.
    static constexpr auto LINE_END =
        json::record<LineEnd>("LineEnd", json::field<&LineEnd::type>("type", json::STR),
                              json::field<&LineEnd::width>("width", json::STR).null_when_absent(),
                              json::field<&LineEnd::length>("length", json::STR).null_when_absent(),
                              json::field<&LineEnd::overlay>("overlay", json::BOOL).omit_false());
    EXPECT_EQ(json::to_text(LineEnd{"arrow", std::nullopt, std::nullopt, false}, LINE_END),
              R"({"type":"arrow","width":null,"length":null})");
    EXPECT_EQ(json::to_text(json::to_value(LineEnd{"arrow", "sm", std::nullopt, true}, LINE_END)),
              R"({"length":null,"overlay":true,"type":"arrow","width":"sm"})");
}

// A size is counted with each key's length taken from the table, made once:
// it must be the length of the text written, whatever the keys and values
// need escaped.
TEST(RecordWriting, CountedSizeIsTheWrittenLength) {
    struct Inner {
        std::optional<std::string> note;
        std::uint64_t n = 0;
    };
    struct Odd {
        std::string plain;
        std::optional<double> absent;
        std::optional<std::string> nulled;
        std::vector<Inner> list;
        std::optional<Inner> nested;
        Inner flat;
        bool flag = false;
        std::int64_t signed_number = 0;
    };
    // The keys need escaping in several ways, and the empty key appears below. The counted length
    // must still match in each case.
    static constexpr auto INNER = json::record<Inner>(
        "Inner", json::field<&Inner::note>("n\"o\\te\t", json::STR),
        json::field<&Inner::n>("a key longer than sixteen \x01 bytes", json::U64));
    static constexpr auto ODD = json::record<Odd>(
        "Odd", json::field<&Odd::plain>("", json::STR),
        json::field<&Odd::absent>("absent", json::F64),
        json::field<&Odd::nulled>("\xe2\x82\xac", json::STR).null_when_absent(),
        json::field<&Odd::list>("list", INNER).omit_empty(),
        json::field<&Odd::nested>("nested\n", INNER), json::flatten<&Odd::flat>(INNER),
        json::field<&Odd::flag>("flag\x1f", json::BOOL).omit_false(),
        json::field<&Odd::signed_number>("i", json::I64));
    // A quote and a control byte sit between runs of plain characters, so the escaped length
    // differs from the stored length.
    const std::string long_text = std::string(40, 'x') + "\"\x02" + std::string(20, 'y');
    // The cases run from all defaults to extremes: negative zero, the largest double, integer
    // limits, nested lists, and nested and flattened records.
    const Odd cases[] = {
        {},
        {"", 1e-7, "\\", {}, Inner{}, Inner{"\n", 7}, true, -1},
        {long_text, -0.0, std::nullopt, {Inner{}, Inner{long_text, UINT64_MAX}}, std::nullopt,
         Inner{std::nullopt, 10}, false, INT64_MIN},
        {"\xe2\x82\xac plain", 1.7976931348623157e308, "", {Inner{"", 0}}, Inner{long_text, 255},
         Inner{}, true, 0},
    };
    for (const Odd& c : cases) {
        json::TextWriter writer;
        ODD.write(writer, c);
        // The counter is fed the same write calls but keeps only a running size. That size must
        // equal the length of the text the first writer built, and that text must parse.
        json::TextWriter counter = json::TextWriter::counter();
        ODD.write(counter, c);
        const std::string text = std::move(writer).take();
        EXPECT_EQ(counter.size(), text.size()) << text;
        EXPECT_TRUE(json::parse_value(text).has_value()) << text;
    }
}

// A second written form derived from a table changes what it names and
// nothing else: the reading, and the first table, stay as they were.
TEST(RecordWriting, DerivedTablesChangeOnlyWhatTheyName) {
    static constexpr json::WordCodec CENTER{"center"};
    // replacing swaps in a new alignment line whose codec knows only "center" and which is
    // left_off. The other fields stay as in TAB_STOP.
    static constexpr auto CENTERED = TAB_STOP.replacing(
        json::field<&TabStop::alignment>("alignment", CENTER).left_off());
    // unwritten leaves leader out of written text and trees yet still reads it, as the read of
    // "dash" below shows.
    static constexpr auto NO_LEADER = TAB_STOP.unwritten("leader");
    // With an empty list the absent line is written as null. Naming line in the list keeps it left
    // out as before.
    static constexpr auto NULLS = SPACING_IN.nulls_when_absent({});
    static constexpr auto NULLS_BUT_LINE = SPACING_IN.nulls_when_absent({"line"});

    const TabStop stop{36, "left", "dot"};
    EXPECT_EQ(json::to_text(stop, TAB_STOP),
              R"({"position":36.0,"alignment":"left","leader":"dot"})");
    EXPECT_EQ(json::to_text(stop, CENTERED),
              R"({"position":36.0,"alignment":"center","leader":"dot"})");
    EXPECT_EQ(json::to_text(stop, NO_LEADER), R"({"position":36.0,"alignment":"left"})");
    EXPECT_EQ(json::to_text(json::to_value(stop, NO_LEADER)),
              R"({"alignment":"left","position":36.0})");
    EXPECT_EQ(json_test::read_via(json_test::Via::Tree, "[36]", TAB_STOP),
              "invalid length 1, expected struct TabStop with 3 elements");
    EXPECT_EQ(json_test::read_via(json_test::Via::Tree, "[36]", CENTERED),
              "invalid length 2, expected struct TabStop with 3 elements");
    // Reading through CENTERED also goes through the new codec, so any word but "center" is
    // refused.
    EXPECT_EQ(json_test::read_via(json_test::Via::Tree, R"({"position":1,"alignment":"left"})",
                                  CENTERED),
              "unknown variant `left`, expected `center`");
    TabStop read;
    EXPECT_EQ(json_test::read_via(json_test::Via::Tree, R"([1,"x","dash"])", NO_LEADER, &read),
              "ok");
    EXPECT_EQ(read.leader, "dash");

    const SpacingIn spacing;
    EXPECT_EQ(json::to_text(spacing, NULLS),
              R"({"before":0.0,"after":0.0,"count":1,"line":null})");
    EXPECT_EQ(json::to_text(spacing, NULLS_BUT_LINE), R"({"before":0.0,"after":0.0,"count":1})");
}

TEST(RecordWriting, WrittenRecordsReadBack) {
    Relationship rel{"rId3", "image", "media/x.png", TargetMode{Internal{}}};
    // Internal is written as its bare name. Reading that text, or the tree, back restores the
    // second alternative.
    const std::string text = json::to_text(rel, RELATIONSHIP);
    EXPECT_EQ(text,
              R"({"id":"rId3","type":"image","target":"media/x.png","targetMode":"Internal"})");
    auto back = json::read_text(text, RELATIONSHIP);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->target_mode->index(), 1u);
    auto from_tree = json::read_value(json::to_value(rel, RELATIONSHIP), RELATIONSHIP);
    ASSERT_TRUE(from_tree);
    EXPECT_EQ(from_tree->target, "media/x.png");
}

namespace {

struct Nest {
    std::vector<Nest> kids;
};
// The extern declaration lets NEST name itself in its own initialiser, so a record can hold a list
// of its own kind.
extern const json::RecordCodec<Nest, 1> NEST;
constexpr json::RecordCodec<Nest, 1> NEST =
    json::record<Nest>("Nest", json::field<&Nest::kids>("kids", NEST));

}  // namespace

// {"kids":[{"kids":[...]}]}, `depth` objects deep.
json::Value nested_kids(int depth) {
    // Depth 0 returns just the leaf {"kids":[]}. Each loop turn wraps the tree so far in one more
    // list and object, so depth 2 gives three objects, with the leaf innermost.
    json::Object leaf;
    leaf.insert_or_assign("kids", json::Value(json::Array()));
    json::Value deep = json::Value(std::move(leaf));
    for (int i = 0; i < depth; ++i) {
        json::Array kids;
        kids.push_back(std::move(deep));
        json::Object object;
        object.insert_or_assign("kids", json::Value(std::move(kids)));
        deep = json::Value(std::move(object));
    }
    return deep;
}

TEST(RecordReading, DeepTreesBuiltInMemoryStopAtTheNestingBudget) {
    // Far deeper than any text could give.
    const json::Value deep = nested_kids(100000);
    auto result = json::read_value(deep, NEST);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().detail, "recursion limit exceeded");
    // Within the budget the same shape reads.
    auto shallow = json::read_value(nested_kids(50), NEST);
    EXPECT_TRUE(shallow) << shallow.error().detail;
}

TEST(RecordReading, MapsFromTextsToValues) {
    static constexpr auto NAMES = json::list_of(json::STR);
    static constexpr auto CHAINS = json::map_of(NAMES);
    for (const Via via : json_test::ALL_VIAS) {
        std::map<std::string, std::vector<std::string>, std::less<>> chains;
        ASSERT_EQ(
            read_via(via, R"({"serif":["Times","Liberation Serif"],"mono":[]})", CHAINS, &chains),
            "ok");
        EXPECT_EQ(chains.at("serif").size(), 2u);
        // An array is refused as a map. Each value goes through NAMES, so 1 fails as a string.
        EXPECT_EQ(read_via(via, "[]", CHAINS), "invalid type: sequence, expected a map");
        EXPECT_EQ(read_via(via, R"({"a":[1]})", CHAINS),
                  "invalid type: integer `1`, expected a string");
    }
    std::map<std::string, std::vector<std::string>, std::less<>> chains{{"b", {"x"}}, {"a", {}}};
    // The std::map iterates in key order, so "a" precedes "b" in both text and tree, though "b"
    // was listed first.
    EXPECT_EQ(json::to_text(chains, CHAINS), R"({"a":[],"b":["x"]})");
    EXPECT_EQ(json::to_text(json::to_value(chains, CHAINS)), R"({"a":[],"b":["x"]})");
}
