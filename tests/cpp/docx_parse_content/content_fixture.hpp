/*
 * Wires a parse budget and a seed into one block-read context, so each test gets readers with
 * fresh limits from a single object.
 */
#pragma once
// A block-read context over default limits for content tests.

#include <cstdint>
#include <memory>
#include <string_view>

#include "docx_parse/content/block_context.hpp"
#include "docx_parse_properties/xml_fixture.hpp"

namespace tdx_test {

struct ContentFixture {
    docx_parse::ParseLimits limits;
    std::unique_ptr<docx_parse::ParseBudget> budget;
    std::uint32_t seed = 0x12345678;
    docx_parse::BlockReadContext context;

    explicit ContentFixture(docx_parse::ParseLimits chosen = {}, bool source_ordinals = false)
        : limits(chosen),
          budget(std::make_unique<docx_parse::ParseBudget>(limits, source_ordinals)) {
        context.budget = budget.get();
        context.seed = &seed;
        context.partName = "word/document.xml";
    }
};

}  // namespace tdx_test
