/*
 * Writes the measured blocks, options and layout over the parsed extras, turns every whole float
 * in the result into an integer, then reads the tree back as the wire records;
 * build_display_list_input runs these three steps in that order.
 */
#include "docx_layout/wire/build_input.hpp"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "docx_layout/input/layout_options.hpp"
#include "docx_layout/input/measured_block.hpp"
#include "docx_layout/result/layout_json.hpp"
#include "platform/json/codec.hpp"
#include "platform/json/text_reader.hpp"
#include "platform/json/value_reader.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

// 2^63 is a power of two, so this double holds it exactly.
constexpr double TWO_TO_63 = 9223372036854775808.0;

// A whole float as the integer it holds; nullopt for any other float.
std::optional<json::Value> integral_value(double v) {
    // Example: trunc(3.5) is 3, not 3.5, and 1e19 exceeds 2^63, so both stay floats.
    if (!std::isfinite(v) || std::trunc(v) != v || std::fabs(v) > TWO_TO_63) return std::nullopt;
    // -0.0 >= 0 holds, so negative zero takes this branch and becomes unsigned 0.
    if (v >= 0) {
        // 2^63 is the one whole value in range that int64 cannot hold.
        if (v >= TWO_TO_63) return json::Value(std::uint64_t{INT64_MAX});
        return json::Value(static_cast<std::uint64_t>(v));
    }
    // Negative values reach down to -2^63, which int64 holds exactly as its minimum.
    return json::Value(static_cast<std::int64_t>(v));
}

// Replaces a whole float in place and queues arrays and objects for the caller's loop; every other
// kind passes unchanged.
void normalize_scalar(json::Value& v, std::vector<json::Value*>& containers) {
    switch (v.kind()) {
        case json::Kind::Float:
            if (auto whole = integral_value(v.as_float())) v = std::move(*whole);
            return;
        case json::Kind::Array:
        case json::Kind::Object:
            containers.push_back(&v);
            return;
        default:
            return;
    }
}

// Fails when extras is not valid JSON or parses to something other than an object, naming what it
// got.
std::expected<json::Value, std::string> parse_extras(std::string_view extras) {
    auto parsed = json::parse_value(extras);
    if (!parsed) return std::unexpected("parse display extras: " + parsed.error().message());
    if (!parsed->is_object())
        return std::unexpected("parse display extras: " +
                               json::invalid_type(json::describe(*parsed), "a map").message());
    return std::move(*parsed);
}

}  // namespace

void normalize_integral_numbers(json::Value& tree) {
    // A work list, not recursion: the tree may nest deeper than the stack.
    std::vector<json::Value*> containers;
    normalize_scalar(tree, containers);
    // Queued pointers stay valid because normalising only replaces values in place and never
    // resizes an array or object.
    while (!containers.empty()) {
        json::Value* next = containers.back();
        containers.pop_back();
        if (next->is_array()) {
            for (auto& element : next->as_array()) normalize_scalar(element, containers);
        } else {
            for (auto& member : next->as_object()) normalize_scalar(member.value, containers);
        }
    }
}

std::expected<json::Value, std::string> write_build_input(const Input& input,
                                                          const Layout& layout,
                                                          std::string_view extras) {
    auto tree = TDX_TRY(parse_extras(extras));
    auto& top = tree.as_object();
    // The writers put null for a non-finite number and cannot refuse a
    // record; running out of memory reaches the caller's boundary as such.
    top.insert_or_assign("measured", json::list_to_value(MEASURED_BLOCK, input.measured));
    // insert_or_assign replaces an extras entry of the same name, so these three always win.
    top.insert_or_assign("options", RESIDENT_LAYOUT_OPTIONS.to_value(input.options));
    top.insert_or_assign("layout", RESIDENT_LAYOUT.to_value(layout));
    return tree;
}

std::expected<DisplayBuildInput, std::string> build_display_list_input(const Input& input,
                                                                       const Layout& layout,
                                                                       std::string_view extras) {
    auto tree = TDX_TRY(write_build_input(input, layout, extras));
    // Normalising before the read lets whole numbers the writers produced as floats arrive where
    // the reader expects integers.
    normalize_integral_numbers(tree);
    auto read = read_build_input(std::move(tree));
    if (!read) return std::unexpected("parse resident display input: " + read.error().message());
    return std::move(*read);
}

}  // namespace docx_layout
