#include <gtest/gtest.h>

#include "docx_layout/wire/font_chains.hpp"
#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::expect_both_paths;
using wire_test::TwoPathCase;

TEST(FontChainsIn, ReadsNamesToOrderedFaceLists) {
    const TwoPathCase cases[] = {
        {"{}", "{}"},
        // Order and repeats are the caller's choice of fallback; an empty
        // chain stays a chain with nothing to try.
        {R"({"b|0|0":[3,1,3],"a|1|0":[]})", R"({"a|1|0":[],"b|0|0":[3,1,3]})"},
        {R"({"Serif|0|0":[4294967295],"serif|0|0":[0]})",
         R"({"Serif|0|0":[4294967295],"serif|0|0":[0]})"},
        {R"({"x":[4294967296]})", "error: invalid value: integer `4294967296`, expected u32"},
        {R"({"x":[-1]})", "error: invalid value: integer `-1`, expected u32"},
        // The layout road makes whole floats integers before it reads.
        {R"({"x":[7.0]})", "error: invalid type: floating point `7.0`, expected u32",
         R"({"x":[7]})"},
        {R"({"x":[7.5]})", "error: invalid type: floating point `7.5`, expected u32"},
        {R"({"x":["1"]})", R"(error: invalid type: string "1", expected u32)"},
        {R"({"x":null})", "error: invalid type: null, expected a sequence"},
        {R"({"x":{}})", "error: invalid type: map, expected a sequence"},
        {"null", "error: invalid type: null, expected a map"},
        {"[]", "error: invalid type: sequence, expected a map"},
    };
    for (const auto& c : cases) expect_both_paths(c, FONT_CHAINS_IN);
}

}  // namespace
}  // namespace docx_layout
