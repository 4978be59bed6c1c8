/*
 * XmlWriter appends markup to the string `out_` points at, either its own `output_` or another. It
 * counts open elements in `depth_`, keeping the first INLINE_DEPTH names in an inline array and
 * deeper ones in a vector. A start tag stays open after start_element so attributes may follow;
 * the next child, text or raw markup closes it with '>', and end_element turns a still-open tag
 * into "/>". The free functions filter attribute names, escape text, drop an element left empty
 * and format numbers.
 */
#include "docx_parse/serializer/xml_writer.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/json/number_format.hpp"
#include "platform/xml/raw_writer.hpp"

namespace docx_parse::serializer {

namespace {

// Misuse of the writer is a bug in an element writer, never a property of the
// document; it unwinds to the call boundary, which reports a panic.
constexpr double EXACT_WHOLE_LIMIT = 9007199254740992.0;  // 2^53

[[noreturn]] void broken_invariant(const char* message) {
    throw std::logic_error(message);
}

}  // namespace

XmlWriter::XmlWriter(std::size_t capacity) {
    output_.reserve(capacity);
}

std::string_view XmlWriter::pop() {
    --depth_;
    // After the decrement, `depth_` is the index of the name being popped: below INLINE_DEPTH it
    // sits in the array, otherwise at the back of the vector.
    if (depth_ < INLINE_DEPTH) return open_inline_[depth_];
    const std::string_view name = open_deeper_.back();
    open_deeper_.pop_back();
    return name;
}

void XmlWriter::start_element(std::string_view name) {
    // Closing the parent's pending start tag first gives it its '>' before the child begins.
    close_start_tag();
    out_->push_back('<');
    out_->append(name);
    push(name);
    start_tag_open_ = true;
}

void XmlWriter::attribute(std::string_view name, std::string_view value) {
    if (!start_tag_open_) broken_invariant("XML attributes must immediately follow start_element");
    out_->push_back(' ');
    out_->append(name);
    out_->append("=\"", 2);
    // Attribute values also escape white space, unlike text.
    write_escaped_attribute(value, *out_);
    out_->push_back('"');
}

void XmlWriter::write_text(std::string_view text) {
    close_start_tag();
    write_escaped(text, *out_);
}

void XmlWriter::write_raw(std::string_view markup) {
    close_start_tag();
    out_->append(markup);
}

void XmlWriter::end_element() {
    if (depth_ == 0) broken_invariant("end_element requires a matching start_element");
    const std::string_view name = pop();
    // An element with no content since its start tag ends as "<name/>" rather than as a start and
    // end tag.
    if (start_tag_open_) {
        out_->append("/>", 2);
        start_tag_open_ = false;
        return;
    }
    out_->append("</", 2);
    out_->append(name);
    out_->push_back('>');
}

void XmlWriter::end_empty_element_with_space() {
    if (depth_ == 0)
        broken_invariant("end_empty_element_with_space requires a matching start_element");
    if (!start_tag_open_)
        broken_invariant("end_empty_element_with_space requires an empty element");
    pop();
    out_->append(" />", 3);
    start_tag_open_ = false;
}

std::string& XmlWriter::raw_output() {
    close_start_tag();
    return *out_;
}

// Allowed only on a writer whose output is its own buffer, and only once every element is closed.
std::string XmlWriter::finish() && {
    if (out_ != &output_) broken_invariant("finish requires a writer of its own text");
    close();
    return std::move(output_);
}

void XmlWriter::close() {
    close_start_tag();
    if (depth_ != 0) broken_invariant("finish requires every XML element to be closed");
}

void drop_if_empty(std::string& out, std::size_t at, std::string_view name) {
    const std::string_view written = std::string_view(out).substr(at);
    // For a 7-character name such as "w:tblPr", the empty forms are "<w:tblPr/>" at 10 characters
    // and "<w:tblPr></w:tblPr>" at 19. Only such text, starting at `at`, is cut off; anything else
    // written there stays.
    const bool self_closed = written.size() == name.size() + 3 && written.ends_with("/>");
    const bool closed_at_once = written.size() == 2 * name.size() + 5 &&
                                written[name.size() + 1] == '>' &&
                                written.substr(name.size() + 2, 2) == "</";
    if ((self_closed || closed_at_once) && written.substr(1, name.size()) == name &&
        written.front() == '<')
        out.resize(at);
}

bool is_writable_attribute_name(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':' || c == '_';
        if (!ok) return false;
    }
    return true;
}

void write_kept_attributes(std::span<const RawAttribute> attributes, std::string& out) {
    for (const RawAttribute& attribute : attributes) {
        // An attribute whose name fails the check is dropped without error.
        if (!is_writable_attribute_name(attribute.name)) continue;
        out += ' ';
        out += attribute.name;
        out += "=\"";
        write_escaped_attribute(attribute.value, out);
        out += '"';
    }
}

void write_attributes(XmlWriter& writer, std::span<const RawAttribute> attributes) {
    for (const RawAttribute& attribute : attributes)
        if (is_writable_attribute_name(attribute.name))
            writer.attribute(attribute.name, attribute.value);
}

void write_escaped(std::string_view text, std::string& out) {
    platform::xml::escape_xml(text, platform::xml::ESCAPE_QUOTE | platform::xml::ESCAPE_APOSTROPHE,
                              out);
}

void write_escaped_attribute(std::string_view text, std::string& out) {
    platform::xml::escape_xml(text,
                              platform::xml::ESCAPE_QUOTE | platform::xml::ESCAPE_APOSTROPHE |
                                  platform::xml::ESCAPE_WHITE_SPACE,
                              out);
}

// escape_xml uses the attribute escaping, white space included; escape_xml_text uses the text
// form.
std::string escape_xml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    write_escaped_attribute(text, out);
    return out;
}

std::string escape_xml_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    write_escaped(text, out);
    return out;
}

std::string format_number(double value) {
    // Negative zero compares equal to zero and so also gives "0"; NaN and the infinities get their
    // JavaScript spellings.
    if (value == 0) return "0";
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Measures and identifiers are whole numbers: below 2^53 every whole
    // number is a double of its own, so its digits are the shortest that
    // read back, and they come without the general search.
    if (std::fabs(value) < EXACT_WHOLE_LIMIT && std::trunc(value) == value) {
        // 24 characters hold any 64-bit integer with its sign.
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits,
                                           static_cast<std::int64_t>(value));
        return std::string(digits, written.ptr);
    }
    // Fractions, and whole numbers of 2^53 or more, go through the ECMAScript formatter.
    char buffer[platform::json::FLOAT_TEXT_CAPACITY];
    std::size_t length = platform::json::format_ecmascript_number(value, buffer);
    return std::string(buffer, length);
}

std::string format_integral_number(std::optional<double> value) {
    // Unset, NaN and infinite values all give "0". Rounding adds a half and floors, so 12.5 gives
    // "13", -2.5 gives "-2" and -0.4 gives "0".
    if (!value || !std::isfinite(*value)) return "0";
    double rounded = std::floor(*value + 0.5);
    if (rounded == 0) return "0";
    return format_number(rounded);
}

}  // namespace docx_parse::serializer
