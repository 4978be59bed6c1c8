#pragma once
// Puts a list's kept wrappers back around its items while the items are
// written: before each item (and once past the last) the writer closes the
// wrappers that end there and opens those that start there. The output is
// well nested whatever the spans say: a wrapper opened is always closed,
// innermost first, and a span that does not fit the list (out of order,
// past its end, deeper than the spans around it) is not written.
// Each wrapper's start tag and properties are checked like any stored
// markup before they are written.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/serializer/context.hpp"

namespace docx_parse::serializer {

class XmlWriter;

class WrapperWriter {
  public:
    WrapperWriter(std::span<const WrapperSpan> spans, std::size_t item_count)
        : spans_(spans), item_count_(item_count) {}

    // Appends what stands before item `index` to `out`; called with each
    // index in order, and last with the item count, which closes every
    // wrapper still open.
    CheckResult before(std::size_t index, std::string& out);
    // The same into an open element of `writer`.
    CheckResult before(std::size_t index, XmlWriter& writer);
    // Appends the wrappers that close and open before item `index` up to
    // where markup standing there inside wrapper `inside` goes (counted
    // from 1 in the spans, 0 for none): the wrappers that end there and lie
    // within it close, those that start there and hold it open. Called for
    // each piece of markup at `index` in order, then `before(index)`.
    // Without `inside`, or where the spans cannot hold the markup there, it
    // goes where `before` leaves the writer.
    CheckResult before_markup(std::size_t index, std::optional<std::uint32_t> inside,
                              std::string& out);

  private:
    struct Open {
        std::size_t end;
        const WrapperSpan* span;
    };
    CheckResult open_next(std::size_t index, std::string& out);
    void close(std::string& out);

    std::span<const WrapperSpan> spans_;
    std::size_t item_count_;
    std::size_t next_ = 0;
    std::vector<Open> open_;
};

}  // namespace docx_parse::serializer
