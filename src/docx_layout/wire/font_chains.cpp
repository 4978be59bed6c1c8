/*
 * Defines the codec that reads chain names into ordered lists of U32 font ids.
 */
#include "docx_layout/wire/font_chains.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

constinit const json::ListCodec<ooxml_text::FontId> FONT_CHAIN_IN = json::list_of(json::U32);

}  // namespace

constinit const json::MapCodec<std::vector<ooxml_text::FontId>> FONT_CHAINS_IN =
    json::map_of(FONT_CHAIN_IN);

}  // namespace docx_layout
