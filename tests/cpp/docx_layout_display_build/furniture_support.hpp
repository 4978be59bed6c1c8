#pragma once
// Shared by the tests of the page furniture painters: wire records read from
// JSON text, and painted primitives written back as JSON text, so a case
// reads as the input the build gets and the output a consumer sees.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "docx_layout/display_list/primitive.hpp"
#include "platform/json/record.hpp"
#include "platform/json/text_writer.hpp"

namespace docx_layout::furniture_test {

template <class T, class Codec>
T read_wire(std::string_view json, const Codec& codec) {
    auto read = platform::json::read_text(json, codec);
    EXPECT_TRUE(read.has_value()) << json << ": " << (read ? "" : read.error().message());
    return read ? std::move(*read) : T{};
}

inline std::string primitive_json(const Primitive& primitive) {
    platform::json::TextWriter writer;
    primitive.write_json(writer);
    return std::move(writer).take();
}

// One primitive per line, so a difference shows the primitive it is in.
inline std::string primitives_json(const std::vector<Primitive>& primitives) {
    std::string out;
    for (const Primitive& primitive : primitives) out += primitive_json(primitive) + "\n";
    return out;
}

}  // namespace docx_layout::furniture_test
