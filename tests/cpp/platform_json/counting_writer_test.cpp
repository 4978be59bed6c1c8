// A counter runs the same writer calls as the text writer and must count
// exactly the bytes that the text writer produces.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/json/text_reader.hpp"
#include "platform/json/text_writer.hpp"

namespace json = platform::json;

namespace {

using Script = std::function<void(json::TextWriter&)>;

// Runs the script on a writer that keeps only a byte count.
std::size_t counted(const Script& script) {
    json::TextWriter counter = json::TextWriter::counter();
    script(counter);
    return counter.size();
}

// Runs the same script on a text-keeping writer and returns the text it built.
std::string written(const Script& script) {
    json::TextWriter writer;
    script(writer);
    return std::move(writer).take();
}

}  // namespace

TEST(CountingWriter, CountsWhatTheWriterWrites) {
    auto tree = json::parse_value(R"({"b":[1,-2,2.5,null,true,{"k\n":"v\u0001"}],"a":"\"\\/"})");
    ASSERT_TRUE(tree.has_value());
    // A 1000-byte run on each side of a \b escape gives long unescaped stretches.
    const std::string long_text(1000, 'x');
    // Each script probes a change in output size: digit-count steps such as 9 to 10 and the 20
    // digits of UINT64_MAX, INT64_MIN, NaN and the largest double, control and multi-byte text,
    // nesting, a parsed tree and raw pieces.
    const Script scripts[] = {
        [](auto& w) { w.string(""); },
        [](auto& w) { w.string("\t"); },
        [](auto& w) { w.string("\x1f"); },
        [](auto& w) { w.string("\x7f"); },
        [](auto& w) { w.string("\xe2\x82\xac"); },
        // Escapes on both sides of an eight-byte boundary.
        [](auto& w) { w.string("abcdefg\"hijklmn\\op\x01qrstuvw\n"); },
        [&](auto& w) { w.string(long_text + "\b" + long_text); },
        [](auto& w) { w.u64(0).u64(9).u64(10).u64(255).u64(4294967295u).u64(UINT64_MAX); },
        [](auto& w) { w.i64(-1).i64(INT64_MIN); },
        [](auto& w) { w.f64(7).f64(1e-7).f64(-0.0).f64(std::nan("")).f64(1.7976931348623157e308); },
        [](auto& w) {
            w.begin_object().key("a").begin_array().null().boolean(false).end_array();
            w.key("b\"").begin_object().end_object().end_object();
        },
        [&](auto& w) { w.value(*tree); },
        [](auto& w) { w.raw_value("[1,2]").raw_value("{}"); },
    };
    for (const auto& script : scripts) {
        const std::string text = written(script);
        EXPECT_EQ(counted(script), text.size()) << text;
    }
}

TEST(CountingWriter, KeepsNoText) {
    json::TextWriter counter = json::TextWriter::counter();
    counter.begin_array().string("abc").end_array();
    // A counter reports itself as counting, and its size grows while text() stays empty.
    EXPECT_TRUE(counter.counting());
    EXPECT_EQ(counter.size(), 7u);
    EXPECT_TRUE(counter.text().empty());
}

TEST(CountingWriter, CappedCounterPassesAtTheCapAndNotBeyond) {
    // ["abc"] is 7 bytes.
    const Script script = [](auto& w) { w.begin_array().string("abc").end_array(); };
    // A cap of 7 is met exactly and passes, a cap of 6 is one byte short and is passed, and 100
    // leaves room.
    for (const auto& [cap, past] : {std::pair{7u, false}, std::pair{6u, true}, {100u, false}}) {
        json::TextWriter capped = json::TextWriter::capped_counter(cap);
        script(capped);
        EXPECT_EQ(capped.past_cap(), past) << cap;
    }
    json::TextWriter writer;
    script(writer);
    // A plain writer has no cap, so past_cap() is false here.
    EXPECT_FALSE(writer.past_cap());
}
