#include "docx_layout/wire/edge_lengths_in.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

// The array form takes none to four of the edges, in this order.
constexpr auto edge_lengths_in(std::string_view name) {
    return json::record<EdgeLengthsIn>(
        name, json::field<&EdgeLengthsIn::top>("top", json::F64).left_off(),
        json::field<&EdgeLengthsIn::right>("right", json::F64).left_off(),
        json::field<&EdgeLengthsIn::bottom>("bottom", json::F64).left_off(),
        json::field<&EdgeLengthsIn::left>("left", json::F64).left_off());
}

}  // namespace

constinit const json::RecordCodec<EdgeLengthsIn, 4> CELL_PADDING_IN =
    edge_lengths_in("CellPaddingIn");
constinit const json::RecordCodec<EdgeLengthsIn, 4> CROP_IN = edge_lengths_in("CropIn");

}  // namespace docx_layout
