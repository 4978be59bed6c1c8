/*
 * Exposes the story record codecs through accessor functions returning references to codecs
 * defined with their records, plus a local block-list codec, so ForwardCodec tables can reach
 * them.
 */
#include "docx_parse/package/story_codecs.hpp"

#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model_json/chart_json.hpp"
#include "docx_parse/model_json/comment_json.hpp"
#include "docx_parse/model_json/story_json.hpp"

namespace docx_parse {

namespace json = platform::json;

namespace {

// Kept at namespace scope so the reference returned below stays valid for the program's life.
constexpr auto BLOCK_LIST = json::list_of(BLOCK_CONTENT);

}  // namespace

const json::Codec<std::vector<BlockContent>>& block_list_codec() {
    return BLOCK_LIST;
}
const json::Codec<Comment>& comment_codec() {
    return COMMENT;
}
const json::Codec<HeaderFooter>& header_footer_codec() {
    return HEADER_FOOTER;
}
const json::Codec<Note>& note_codec() {
    return NOTE;
}
const json::Codec<Chart>& chart_codec() {
    return CHART;
}

const json::Codec<DocumentBody>& document_body_codec() {
    return DOCUMENT_BODY;
}

bool story_codecs_complete() {
    return true;
}

}  // namespace docx_parse
