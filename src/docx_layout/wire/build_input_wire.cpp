#include "docx_layout/wire/build_input_wire.hpp"

#include <utility>

namespace docx_layout {

namespace json = platform::json;

namespace {

// The tree holds the envelope's blocks at the depth the envelope gave them;
// a few levels of slack keep whatever the envelope's reader accepted from
// failing here where the two readers walk a value apart (a union's rest).
constexpr std::size_t BUILD_INPUT_NESTING = json::NESTING_BUDGET + 4;

}  // namespace

constinit const json::RecordCodec<BuildInputWire, 9> BUILD_INPUT_WIRE =
    json::record<BuildInputWire>(
        "BuildInputWire",
        json::field<&BuildInputWire::contract_version>("contractVersion", json::U32).left_off(),
        json::field<&BuildInputWire::measured>("measured", MEASURED_BLOCK_IN).defaulted(),
        json::field<&BuildInputWire::options>("options", json::JSON_VALUE).defaulted(),
        json::field<&BuildInputWire::layout>("layout", LAYOUT_IN),
        json::field<&BuildInputWire::headers_footers>("headersFooters", json::JSON_VALUE)
            .left_off(),
        json::field<&BuildInputWire::font_chains>("fontChains", FONT_CHAINS_IN).defaulted(),
        json::field<&BuildInputWire::resolved_comment_ids>("resolvedCommentIds", json::I64)
            .defaulted(),
        json::field<&BuildInputWire::comment_authors>("commentAuthors", COMMENT_AUTHOR_IN)
            .defaulted(),
        json::field<&BuildInputWire::comment_threads>("commentThreads", COMMENT_THREAD_IN)
            .defaulted());

std::expected<DisplayBuildInput, json::Error> read_build_input(json::Value&& tree) {
    auto wire = TDX_TRY(json::read_value(std::move(tree), BUILD_INPUT_WIRE, BUILD_INPUT_NESTING));
    DisplayBuildInput input{
        .contract_version = wire.contract_version,
        .measured = std::move(wire.measured),
        .options = std::move(wire.options),
        .layout = std::move(wire.layout),
        .headers_footers = std::nullopt,
        .headers_footers_content = std::nullopt,
        .font_chains = std::move(wire.font_chains),
        .resolved_comment_ids = std::move(wire.resolved_comment_ids),
        .comment_authors = std::move(wire.comment_authors),
        .comment_threads = std::move(wire.comment_threads),
    };
    if (wire.headers_footers) {
        // Each reading consumes its value, so the first takes a copy; the
        // variants' blocks are read once per record.
        json::Value copy = *wire.headers_footers;
        input.headers_footers =
            TDX_TRY(json::read_value(std::move(copy), HEADERS_FOOTERS_IN, BUILD_INPUT_NESTING));
        input.headers_footers_content = TDX_TRY(json::read_value(
            std::move(*wire.headers_footers), HEADERS_FOOTERS_CONTENT_IN, BUILD_INPUT_NESTING));
    }
    return input;
}

}  // namespace docx_layout
