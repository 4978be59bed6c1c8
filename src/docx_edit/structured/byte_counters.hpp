#pragma once
// Sizes of export records measured by running their own writers over a
// writer that only counts, so a count is always the length of the text the
// same record would be written as.
//
//     JsonByteCounter counter;
//     block.write_json(counter.sink());
//     total += counter.count();

#include <cstdint>
#include <expected>

#include "platform/json/error.hpp"
#include "platform/json/text_writer.hpp"

namespace docx_edit {

// Counts and never fails.
class JsonByteCounter {
  public:
    JsonByteCounter() : writer_(platform::json::TextWriter::counter()) {}
    platform::json::TextWriter& sink() { return writer_; }
    std::uint64_t count() const { return writer_.size(); }

  private:
    platform::json::TextWriter writer_;
};

// Counts against a cap; once the count exceeds it the measurement has failed
// with "limit". A count equal to the cap passes.
class CappedByteCounter {
  public:
    explicit CappedByteCounter(std::uint64_t cap)
        : writer_(platform::json::TextWriter::capped_counter(cap)) {}
    platform::json::TextWriter& sink() { return writer_; }
    std::uint64_t count() const { return writer_.size(); }
    bool past_cap() const { return writer_.past_cap(); }
    std::expected<void, platform::json::Error> status() const {
        if (writer_.past_cap()) return std::unexpected(platform::json::Error{"limit"});
        return {};
    }

  private:
    platform::json::TextWriter writer_;
};

}  // namespace docx_edit
