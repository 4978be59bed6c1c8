#include "docx_layout/wire/build_input_wire.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

// The tree holds the envelope's blocks at the depth the envelope gave them;
// a few levels of slack keep whatever the envelope's reader accepted from
// failing here where the two readers walk a value apart (a union's rest).
constexpr std::size_t BUILD_INPUT_NESTING = json::NESTING_BUDGET + 4;

}  // namespace

constinit const json::RecordCodec<DisplayBuildInput, 9> BUILD_INPUT_WIRE =
    json::record<DisplayBuildInput>(
        "BuildInputWire",
        json::field<&DisplayBuildInput::contract_version>("contractVersion", json::U32).left_off(),
        json::field<&DisplayBuildInput::measured>("measured", MEASURED_BLOCK_IN).defaulted(),
        json::field<&DisplayBuildInput::options>("options", json::JSON_VALUE).defaulted(),
        json::field<&DisplayBuildInput::layout>("layout", LAYOUT_IN),
        json::field<&DisplayBuildInput::headers_footers>("headersFooters", json::JSON_VALUE)
            .left_off(),
        json::field<&DisplayBuildInput::font_chains>("fontChains", FONT_CHAINS_IN).defaulted(),
        json::field<&DisplayBuildInput::resolved_comment_ids>("resolvedCommentIds", json::I64)
            .defaulted(),
        json::field<&DisplayBuildInput::comment_authors>("commentAuthors", json::JSON_VALUE)
            .defaulted(),
        json::field<&DisplayBuildInput::comment_threads>("commentThreads", json::JSON_VALUE)
            .defaulted());

std::expected<DisplayBuildInput, json::Error> read_build_input(json::Value&& tree) {
    return json::read_value(std::move(tree), BUILD_INPUT_WIRE, BUILD_INPUT_NESTING);
}

}  // namespace docx_layout
