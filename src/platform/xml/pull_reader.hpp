#pragma once
// A pull reader over UTF-8 XML held whole in memory. It reports events with
// their byte ranges, checks well-formedness of markup, and never resolves
// anything: no DTD, no external entity, no entity but the five predefined
// ones (references in text arrive as events of their own).
//
// Positions are byte offsets into the buffer given to the constructor, so
// tools that edit part text in place can use the same tokenizer.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {

enum class XmlEventKind : std::uint8_t {
    StartTag,
    EndTag,
    EmptyTag,
    Text,
    CData,
    Comment,
    Declaration,  // <?xml ...?>
    ProcessingInstruction,
    DocType,    // <!DOCTYPE ...>
    Reference,  // &name; or &#...; in text
    EndOfInput,
};

struct XmlEvent {
    XmlEventKind kind = XmlEventKind::EndOfInput;
    std::size_t begin = 0;  // offset of the event's first byte
    std::size_t end = 0;    // offset just after its last byte
    // Tag name; reference name without "&" and ";"; processing target.
    std::string_view name;
    // Raw text; CDATA or comment content; processing data; for a start or
    // empty tag the bytes after the name up to ">" or "/>".
    std::string_view content;
};

struct XmlSyntaxError {
    std::string message;
    std::size_t offset = 0;
};

// One attribute as written: raw name and raw value between the quotes.
struct RawXmlAttribute {
    std::string_view name;
    std::string_view value;
    std::size_t name_begin = 0;
    std::size_t value_begin = 0;
};

class PullReader;

// Walks the attributes of one start or empty tag; refuses malformed syntax
// and a name that repeats on the element.
class AttributeCursor {
  public:
    // Whether another attribute follows (its syntax is judged by next()).
    bool has_more();
    // The next attribute, none after the last one, or the syntax error.
    std::expected<std::optional<RawXmlAttribute>, XmlSyntaxError> next();

  private:
    friend class PullReader;
    struct Seen;
    AttributeCursor(std::string_view input, std::size_t begin, std::size_t end,
                    std::size_t error_offset, Seen* seen);
    bool seen_before(std::string_view name);

    std::string_view input_;
    std::size_t pos_;
    std::size_t end_;
    std::size_t error_offset_;
    Seen* seen_;
    bool first_ = true;
};

class PullReader {
  public:
    // Reads `input` as UTF-8 from `start` on; a byte-order mark at offset 0
    // is skipped.
    explicit PullReader(std::string_view input, std::size_t start = 0);
    PullReader(PullReader&&) noexcept;
    PullReader& operator=(PullReader&&) noexcept;
    ~PullReader();

    std::expected<XmlEvent, XmlSyntaxError> next();
    // Bytes consumed so far.
    std::size_t position() const { return pos_; }
    std::string_view input() const { return input_; }

    AttributeCursor attributes(const XmlEvent& tag);

    // When off, end tags are not matched against open start tags (the
    // default is on).
    void set_match_end_tags(bool on) { match_end_tags_ = on; }

  private:
    std::expected<XmlEvent, XmlSyntaxError> read_markup();
    std::expected<XmlEvent, XmlSyntaxError> read_tag();
    std::expected<XmlEvent, XmlSyntaxError> read_reference();
    XmlSyntaxError fail(std::string message) const;

    std::string_view input_;
    std::size_t pos_;
    std::vector<std::string_view> open_;  // names of open start tags
    std::unique_ptr<AttributeCursor::Seen> seen_attributes_;
    bool match_end_tags_ = true;
};

// Helpers shared with the raw tag scanner.

// The offset of the first '>' at or after `from` that is not inside a quoted
// run ('"' or '\''), or npos.
std::size_t find_tag_close(std::string_view input, std::size_t from);

// Unescapes the five predefined entities and character references. The
// result is `raw` itself when it holds no '&'; otherwise it is built in
// `scratch`. Fails with a description on anything else.
std::expected<std::string_view, std::string> unescape(std::string_view raw, std::string& scratch);

// Parses a character reference name ("#65", "#x41"): decimal, or a lower-case
// 'x' and hex digits; no sign; a Unicode scalar value other than 0.
std::expected<char32_t, std::string> parse_char_reference(std::string_view name);

// Whether XML allows the character in a document.
bool is_xml_char(char32_t c);

// Appends the UTF-8 form of a scalar value.
void append_utf8(char32_t c, std::string& out);

}  // namespace platform::xml
