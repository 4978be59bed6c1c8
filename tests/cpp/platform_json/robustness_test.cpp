/*
 * Mutates three seed documents at random and pushes each result through every reading flavour in
 * json_test::ALL_VIAS, and through the plain parser, so that any crash or sanitizer report fails
 * the run. It then checks the named scalar and list readers, including their error texts. Cell,
 * Row and Empty form the recursive variant Part, which the tagged codec PART reads with "other" as
 * its fallback.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "support/json_flavours.hpp"
#include "platform/json/record.hpp"
#include "platform/json/scalar_readers.hpp"
#include "platform/json/union.hpp"

namespace json = platform::json;

namespace {

struct Cell {
    double width = 0;
    std::optional<std::string> text;
    std::vector<double> stops;
};
struct Row;
struct Empty {};
using Part = std::variant<Cell, Row, Empty>;
struct Row {
    std::vector<Part> parts;
    std::optional<std::uint32_t> index;
};

// ROW's parts field refers to PART, but PART's definition needs CELL and ROW, so this extern
// declaration breaks the cycle.
extern const json::UnionCodec<Part, 3> PART;
constexpr auto CELL = json::record<Cell>("Cell", json::field<&Cell::width>("width", json::F64),
                                         json::field<&Cell::text>("text", json::STR).left_off(),
                                         json::field<&Cell::stops>("stops", json::F64).defaulted());
constexpr auto ROW = json::record<Row>("Row", json::field<&Row::parts>("parts", PART),
                                       json::field<&Row::index>("index", json::U32));
// Because "other" is the fallback, an unknown kind such as the second seed's "x" reads as Empty
// instead of failing.
constexpr json::UnionCodec<Part, 3> PART =
    json::tagged<Part>("Part", "kind", json::alt("cell", CELL), json::alt("row", ROW),
                       json::alt("other", json::UNIT<Empty>).as_fallback());

// The seeds mix object and array forms, nested and empty rows, a null index, escapes and extreme
// numbers (-0.0, 1e300, the largest u64), so mutations start close to many reader paths.
const char* SEEDS[] = {
    R"({"kind":"row","parts":[{"kind":"cell","width":1.5,"text":"a\u00e9\n"},["cell",2,null,[1,2]]],"index":3})",
    R"(["row",[{"kind":"row","parts":[],"index":null},{"kind":"x","y":[1,{"z":null}]}],7])",
    R"({"kind":"cell","width":-0.0,"stops":[1e300,-5,18446744073709551615]})",
};

}  // namespace

// Mangled texts must come back as a value or an error, never a crash, in
// every reader; the sanitizer build runs this too.
TEST(Robustness, MangledInputNeverCrashes) {
    // A fixed seed makes every run mutate the same way, so a failure can be replayed.
    std::mt19937_64 rng(99);
    const char bytes[] = "{}[]\",:\\ 0123456789-+.eEtrufalsn\x01\xc3\xa9\xff";
    int read_ok = 0;
    for (int i = 0; i < 6000; ++i) {
        std::string text = SEEDS[i % 3];
        // Each text gets between 1 and 4 edits.
        const int edits = 1 + static_cast<int>(rng() % 4);
        // An erase can empty the text, and rng() % text.size() would then divide by zero, so the
        // loop stops early.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    // sizeof bytes - 1 leaves out the literal's terminating NUL.
                    text[at] = bytes[rng() % (sizeof bytes - 1)];
                    break;
                case 1:
                    // at is below size(), and erase removes only up to the end, so removing 3
                    // bytes at the last index is fine.
                    text.erase(at, 1 + rng() % 3);
                    break;
                default:
                    text.insert(at, 1, bytes[rng() % (sizeof bytes - 1)]);
            }
        }
        for (const auto via : json_test::ALL_VIAS)
            if (json_test::read_via(via, text, PART) == "ok") ++read_ok;
        (void)json::parse_value(text);
    }
    // At least one mangled text must still read, so the loop covers success paths and not only
    // refusals.
    EXPECT_GT(read_ok, 0);
}

TEST(Robustness, NamedScalarAndListReaders) {
    EXPECT_EQ(json::u32_from_value(json::Value(-1)).error().detail,
              "invalid value: integer `-1`, expected u32");
    // A null value gives an empty optional, not an error.
    EXPECT_EQ(json::opt_u8_from_value(json::Value()).value(), std::nullopt);
    auto numbers = json::parse_content("[1,-2,2.5]");
    // The list keeps each number's own kind, which is why printing it back gives 2.5 and the
    // integers unchanged.
    auto kept = json::read_json_number_list(*numbers);
    ASSERT_TRUE(kept);
    EXPECT_EQ(json::to_text(json::Value(json::Array(kept->begin(), kept->end()))), "[1,-2,2.5]");
    EXPECT_EQ(json::i64_list_from_content(*numbers).error().detail,
              "invalid type: floating point `2.5`, expected i64");
    // A default Content reads as null: the optional list turns it into nullopt, while the plain
    // list below refuses it.
    EXPECT_EQ(json::read_opt_f64_list(json::Content()).value(), std::nullopt);
    EXPECT_EQ(json::read_json_value_list(json::Content()).error().detail,
              "invalid type: null, expected a sequence");
}
