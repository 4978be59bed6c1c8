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
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/byte_scan.hpp"
#include "platform/xml/markup_bytes.hpp"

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

// One attribute as written: raw name and raw value between the quotes, and
// whether the value holds an '&' or a '<'.
struct RawXmlAttribute {
    std::string_view name;
    std::string_view value;
    std::size_t name_begin = 0;
    std::size_t value_begin = 0;
    bool value_has_reference = false;
    bool value_has_less_than = false;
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
    // Set when the reader read the tag's attributes already, all well formed.
    std::optional<std::span<const RawXmlAttribute>> parsed_;
    std::size_t next_parsed_ = 0;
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
    // The next event when it is text or a start, empty or end tag written
    // the plain way (attributes quoted and apart, names repeated on no
    // element, end tags matching): what next() would give, read in one pass.
    // Otherwise false, with the reader untouched, and next() judges it.
    bool next_plain(XmlEvent& event);
    // Bytes consumed so far.
    std::size_t position() const { return pos_; }
    std::string_view input() const { return input_; }

    AttributeCursor attributes(const XmlEvent& tag);
    // The attributes of the tag just read, when the reader read them with it
    // and found every one well formed and no name repeated: what
    // attributes() would give, without reading them again. Valid until the
    // next call to next().
    std::optional<std::span<const RawXmlAttribute>> parsed_attributes(const XmlEvent& tag) const;

    // When off, end tags are not matched against open start tags (the
    // default is on).
    void set_match_end_tags(bool on) { match_end_tags_ = on; }
    // When off, every event takes the checked path; the plain path must give
    // the same events, which tests hold it to (the default is on).
    void set_plain_path(bool on) { plain_path_ = on; }

  private:
    std::expected<XmlEvent, XmlSyntaxError> read_markup();
    std::expected<XmlEvent, XmlSyntaxError> read_tag();
    bool read_plain_tag(XmlEvent& event);
    std::expected<XmlEvent, XmlSyntaxError> read_reference();
    XmlSyntaxError fail(std::string message) const;

    std::string_view input_;
    std::size_t pos_;
    std::vector<std::string_view> open_;  // names of open start tags
    std::unique_ptr<AttributeCursor::Seen> seen_attributes_;
    std::vector<RawXmlAttribute> parsed_attributes_;
    std::size_t parsed_for_ = static_cast<std::size_t>(-1);  // begin of their tag
    bool match_end_tags_ = true;
    bool plain_path_ = true;
};

inline std::optional<std::span<const RawXmlAttribute>> PullReader::parsed_attributes(
    const XmlEvent& tag) const {
    if (tag.begin != parsed_for_ ||
        (tag.kind != XmlEventKind::StartTag && tag.kind != XmlEventKind::EmptyTag))
        return std::nullopt;
    return std::span<const RawXmlAttribute>(parsed_attributes_);
}

inline bool PullReader::next_plain(XmlEvent& event) {
    const std::size_t size = input_.size();
    if (pos_ >= size || !plain_path_) return false;
    const char* data = input_.data();
    const char c = data[pos_];
    if (c == '<') {
        if (pos_ + 1 >= size || data[pos_ + 1] == '?' || data[pos_ + 1] == '!') return false;
        return read_plain_tag(event);
    }
    if (c == '&') return false;
    // Text runs up to the next markup or reference.
    const std::size_t begin = pos_;
    pos_ = static_cast<std::size_t>(
        byte_scan::find_either(data + pos_, data + size, data + size, '<', '&') - data);
    event = XmlEvent{XmlEventKind::Text, begin, pos_, {}, input_.substr(begin, pos_ - begin)};
    return true;
}

inline bool PullReader::read_plain_tag(XmlEvent& event) {
    using markup::is_space;
    using markup::valid_name_start;
    constexpr std::size_t MOST_ATTRIBUTES = 32;  // beyond, the checked path's hash set
    const char* data = input_.data();
    const std::size_t size = input_.size();
    const std::size_t begin = pos_;
    parsed_for_ = static_cast<std::size_t>(-1);
    std::size_t p = begin + 1;
    const bool is_end = p < size && data[p] == '/';
    if (is_end) ++p;
    const std::size_t name_begin = p;
    if (p >= size || !valid_name_start(data[p])) return false;
    p = markup::name_end(data, p, size);
    const std::string_view name(data + name_begin, p - name_begin);
    if (is_end) {
        while (p < size && is_space(data[p])) ++p;
        if (p >= size || data[p] != '>') return false;
        if (match_end_tags_ && !open_.empty()) {
            if (open_.back() != name) return false;
            open_.pop_back();
        }
        pos_ = p + 1;
        event = XmlEvent{XmlEventKind::EndTag, begin, pos_, name, {}};
        return true;
    }
    parsed_attributes_.clear();
    const std::size_t content_begin = p;
    for (;;) {
        std::size_t q = p;
        while (q < size && is_space(data[q])) ++q;
        if (q >= size) return false;
        XmlEventKind kind = XmlEventKind::StartTag;
        std::size_t close = q;
        if (data[q] == '/') {
            if (q + 1 >= size || data[q + 1] != '>') return false;
            kind = XmlEventKind::EmptyTag;
            close = q + 1;
        }
        if (data[close] == '>') {
            if (kind == XmlEventKind::StartTag && match_end_tags_) open_.push_back(name);
            pos_ = close + 1;
            parsed_for_ = begin;
            event =
                XmlEvent{kind, begin, pos_, name, input_.substr(content_begin, q - content_begin)};
            return true;
        }
        if (q == p || !valid_name_start(data[q]) || parsed_attributes_.size() == MOST_ATTRIBUTES)
            return false;
        std::size_t e = markup::name_end(data, q, size);
        const std::string_view attribute_name = input_.substr(q, e - q);
        while (e < size && is_space(data[e])) ++e;
        if (e >= size || data[e] != '=') return false;
        ++e;
        while (e < size && is_space(data[e])) ++e;
        if (e >= size || (data[e] != '"' && data[e] != '\'')) return false;
        const char quote = data[e];
        const char* v = data + e + 1;
        bool has_reference = false;
        bool has_less_than = false;
        for (;;) {
            v = byte_scan::find_any_of3(v, data + size, data + size, quote, '&', '<');
            if (v == data + size || *v == quote) break;
            has_reference = has_reference || *v == '&';
            has_less_than = has_less_than || *v == '<';
            ++v;
        }
        if (v == data + size) return false;
        for (const RawXmlAttribute& earlier : parsed_attributes_) {
            if (earlier.name == attribute_name) return false;
        }
        const std::size_t value_begin = e + 1;
        // Filled in place: a record built aside and copied in is read back
        // in words over the byte-wide flags just stored, which stalls.
        RawXmlAttribute& stored = parsed_attributes_.emplace_back();
        stored.name = attribute_name;
        stored.value = std::string_view(data + value_begin,
                                        static_cast<std::size_t>(v - data) - value_begin);
        stored.name_begin = q;
        stored.value_begin = value_begin;
        stored.value_has_reference = has_reference;
        stored.value_has_less_than = has_less_than;
        p = static_cast<std::size_t>(v - data) + 1;
    }
}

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
