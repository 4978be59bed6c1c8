#pragma once
// The one writer of the markup a save produces anew, and the two number
// texts every element writer uses. Output is compact: no declaration, no
// indentation, no line breaks.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/model/raw_xml.hpp"

namespace docx_parse::serializer {

class XmlWriter {
  public:
    explicit XmlWriter(std::size_t capacity = 256);
    // Appends to `out`, which must outlive the writer, instead of a text of
    // its own: an element writer puts its element straight into the text of
    // the element around it.
    explicit XmlWriter(std::string& out) : out_(&out) {}
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;

    // Names must outlive the writer: they are string literals everywhere, so
    // the stack holds views and never copies.
    void start_element(std::string_view name);
    void attribute(std::string_view name, std::string_view value);
    void write_text(std::string_view text);
    void write_raw(std::string_view markup);
    void end_element();
    // Ends an element that has received nothing as "<name />".
    void end_empty_element_with_space();
    // The text written to, for markup appended by hand; an open start tag is
    // closed first.
    std::string& raw_output();
    // The writer's own text; every element must be closed.
    std::string finish() &&;
    // Checks that every element is closed, for a writer appending to a text
    // it does not own.
    void close();

  private:
    void close_start_tag() {
        if (!start_tag_open_) return;
        out_->push_back('>');
        start_tag_open_ = false;
    }
    void push(std::string_view name) {
        if (depth_ < INLINE_DEPTH)
            open_inline_[depth_] = name;
        else
            open_deeper_.push_back(name);
        ++depth_;
    }
    std::string_view pop();

    // Element writers nest a few levels deep: the open names sit in the
    // writer itself, and only deeper nesting takes memory for them.
    static constexpr std::size_t INLINE_DEPTH = 8;

    std::string output_;
    std::string* out_ = &output_;
    std::array<std::string_view, INLINE_DEPTH> open_inline_;
    std::vector<std::string_view> open_deeper_;
    std::size_t depth_ = 0;
    bool start_tag_open_ = false;
};

// Removes the element written into `out` from `at` on when it holds
// nothing, "<name/>" or "<name></name>": a properties element with no child
// is left out.
void drop_if_empty(std::string& out, std::size_t at, std::string_view name);

// Texts the model holds as optional are written only when present and not
// empty.
inline bool has_text(const std::optional<std::string>& value) {
    return value && !value->empty();
}
inline bool has_text(std::optional<std::string_view> value) {
    return value && !value->empty();
}

// An attribute name the save may write: ASCII letters, digits, "-", ".",
// ":" and "_", at least one of them. Kept names outside that set are dropped.
bool is_writable_attribute_name(std::string_view name);

// Appends ` name="value"` for each kept attribute whose name the save may
// write, in order.
void write_kept_attributes(std::span<const RawAttribute> attributes, std::string& out);
// The same into an open start tag.
void write_attributes(XmlWriter& writer, std::span<const RawAttribute> attributes);

// Appends `text` as character content: the five XML special characters as
// entities; every other character, tabs, line breaks and other control
// characters included, is copied unchanged.
void write_escaped(std::string_view text, std::string& out);
// Appends `text` as an attribute value: as write_escaped, and tab, line feed
// and carriage return as character references, since a reader normalises
// them to spaces in an attribute and the value would change.
void write_escaped_attribute(std::string_view text, std::string& out);
// write_escaped_attribute into a new text: every attribute value written by
// hand goes through it.
std::string escape_xml(std::string_view text);
// write_escaped into a new text, for character content written by hand.
std::string escape_xml_text(std::string_view text);

// ECMAScript Number-to-String text: "0" for both zeros, "Infinity",
// "-Infinity", "NaN", shortest round-trip digits otherwise.
std::string format_number(double value);
// The value moved to the nearest integer, halves upward; "0" for an absent
// or non-finite value and never "-0".
std::string format_integral_number(std::optional<double> value);

}  // namespace docx_parse::serializer
