#pragma once
// The state the element writers of one save share, the save's reproducible
// identifiers and the result type of every element writer.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "docx_parse/xml/read_error.hpp"
#include "platform/core/expected.hpp"

namespace docx_parse::serializer {

// An element writer gives the finished text of its element (empty when there
// is nothing to write) or the first error of a writer it called.
using WriteResult = std::expected<std::string, DocxReadError>;
using CheckResult = std::expected<void, DocxReadError>;

// A failure made by the save's own steps.
DocxReadError save_error(std::string_view message);

// Fresh identifiers drawn from a 32-bit xorshift state, so the same package
// saved the same way always receives the same identifiers.
class HexIdAllocator {
  public:
    explicit HexIdAllocator(std::uint32_t state) : state_(state) {}

    std::uint32_t state() const { return state_; }
    // Eight upper-case hexadecimal digits.
    std::string next_hex_id();
    // The same value as decimal digits.
    std::string next_drawing_id();

  private:
    std::uint32_t next_value();

    std::uint32_t state_;
};

struct SerializerContext {
    std::string now;
    // One flag per paragraph being written: a rendered page break still to
    // be marked before that paragraph's first run.
    std::vector<bool> pending_page_breaks;
    std::unordered_set<std::uint32_t> used_paragraph_ids;
    // Set while the runs of a deletion or a move-from are written: their
    // text is deleted text. A paragraph inside them (a text box's) is not.
    bool deleted_text = false;
    HexIdAllocator ids{1};
};

// Checks the seed and clock texts as the save's first step does (same
// failures) and starts the allocator from the folded seed.
std::expected<SerializerContext, DocxReadError> new_serializer_context(std::string_view seed_text,
                                                                       std::string_view now);
CheckResult check_serializer_clock(std::string_view seed_text, std::string_view now);

}  // namespace docx_parse::serializer
