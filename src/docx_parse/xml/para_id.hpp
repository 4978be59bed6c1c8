#pragma once
// Paragraph IDs as the package writes them: eight hexadecimal digits. The
// readers, the save and paragraph identity must agree on which texts count
// as IDs, so they all ask here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace docx_parse {

// Exactly eight hexadecimal digits of either case, read as their value.
std::optional<std::uint32_t> parse_eight_hex_digits(std::string_view text);

// A usable paragraph ID: eight hexadecimal digits whose value is below
// 0x80000000.
std::optional<std::uint32_t> parse_hex_para_id(std::string_view text);

// The paragraph IDs met so far, in one open-addressed table: a story of
// many paragraphs costs no allocation per ID.
class ParaIdSet {
  public:
    // True when `id` (below 0x80000000, as every usable ID is) was not in.
    bool insert(std::uint32_t id);

  private:
    void grow();
    std::vector<std::uint32_t> slots_;  // ID + 1; 0 marks a free slot
    std::size_t size_ = 0;
};

// Every usable ID the paragraph reader took during one read, whatever story
// held it. Each paragraph of the read's stories is read once, so while no ID
// repeats here none repeats among them, and the pass that marks repeats can
// be spared the walk over a model the read has long left the cache.
class ParaIdTally {
  public:
    void note(std::uint32_t id) {
        if (!seen_.insert(id)) repeated_ = true;
    }
    bool any_repeated() const { return repeated_; }

  private:
    ParaIdSet seen_;
    bool repeated_ = false;
};

}  // namespace docx_parse
