/*
 * Tokenizes a UTF-8 buffer held in memory into XML events, one per call to next(), advancing pos_
 * through the bytes. next() first tries the inline plain path; otherwise it dispatches on the byte
 * at pos_: '<' goes to read_markup, which handles declarations, processing instructions, comments,
 * CDATA and document types and hands tags to read_tag; '&' goes to read_reference; anything else
 * is a text run. While end-tag matching is on, each start tag's name is pushed on open_ and each
 * end tag must name the top one. A tag's attributes are read afterwards through an
 * AttributeCursor, which replays records the plain path stored or parses the tag content itself,
 * checking duplicates in one Seen object the reader owns.
 */
#include "platform/xml/pull_reader.hpp"

#include "platform/core/ascii_case.hpp"
#include "platform/core/utf8.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <unordered_set>

#include <fmt/format.h>

#include "platform/xml/byte_scan.hpp"
#include "platform/xml/markup_bytes.hpp"

namespace platform::xml {

namespace {

constexpr std::size_t NPOS = std::string_view::npos;

using markup::is_name_stop;
using markup::is_space;
using markup::valid_name_start;

std::size_t name_end(std::string_view s, std::size_t p, std::size_t end) {
    return markup::name_end(s.data(), p, end);
}

// A start at or past the end gives NPOS without calling memchr.
std::size_t find_byte(std::string_view s, char c, std::size_t from) {
    if (from >= s.size()) return NPOS;
    const void* hit = std::memchr(s.data() + from, c, s.size() - from);
    return hit == nullptr ? NPOS : static_cast<const char*>(hit) - s.data();
}

std::size_t find_sequence(std::string_view s, std::string_view needle, std::size_t from) {
    if (from > s.size()) return NPOS;
    return s.find(needle, from);
}

// A broad set: read_reference only needs the name's extent, and bytes of 0x80 and up let
// multi-byte UTF-8 names through.
bool is_ref_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#' ||
           c == '-' || c == '.' || c == ':' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

std::optional<char> predefined_entity(std::string_view name) {
    if (name == "lt") return '<';
    if (name == "gt") return '>';
    if (name == "amp") return '&';
    if (name == "apos") return '\'';
    if (name == "quot") return '"';
    return std::nullopt;
}

// The '>' ending a document type declaration, past any internal subset.
std::size_t find_doctype_close(std::string_view s, std::size_t from) {
    // Quoted runs are skipped whole and '[' ... ']' tracks an internal subset: in <!DOCTYPE a
    // [<!ENTITY x ">">]> the quoted '>' is jumped over, the '>' ending the ENTITY is at depth 1,
    // and the final '>' is returned.
    int brackets = 0;
    for (std::size_t p = from; p < s.size(); ++p) {
        char c = s[p];
        if (c == '"' || c == '\'') {
            p = find_byte(s, c, p + 1);
            if (p == NPOS) return NPOS;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            return p;
        }
    }
    return NPOS;
}

}  // namespace

// Attribute names seen on the current tag. Small tags stay in the vector; a
// tag with many attributes switches to a hash set so a hostile element cannot
// make the duplicate check quadratic.
struct AttributeCursor::Seen {
    // Up to sixteen names are compared one by one; when the seventeenth arrives, all of them are
    // copied into the set, which answers from then on.
    static constexpr std::size_t LINEAR_LIMIT = 16;
    std::vector<std::string_view> names;
    std::unordered_set<std::string_view> set;
    void clear() {
        names.clear();
        set.clear();
    }
};

// A quote jumps to its matching quote, so for a="x>y"> the '>' inside the value is passed over and
// the last one is returned; a quote that never closes gives NPOS.
std::size_t find_tag_close(std::string_view input, std::size_t from) {
    const char* data = input.data();
    const char* end = data + input.size();
    const char* p = data + std::min(from, input.size());
    for (;;) {
        p = byte_scan::find_any_of3(p, end, end, '>', '"', '\'');
        if (p == end) return NPOS;
        if (*p == '>') return static_cast<std::size_t>(p - data);
        const void* close = std::memchr(p + 1, *p, static_cast<std::size_t>(end - p - 1));
        if (close == nullptr) return NPOS;
        p = static_cast<const char*>(close) + 1;
    }
}

bool is_xml_char(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void append_utf8(char32_t c, std::string& out) {
    platform::append_utf8(out, c);
}

// '#' and at least one digit are required, so "#" and "#x" fail. Only a lower-case 'x' selects
// hex, so "#X41" fails on 'X' as a decimal digit. The range test after each digit keeps value at
// most 0x10FFFF * 16 + 15, well inside 32 bits. Example: "#x41" gives 0x41.
std::expected<char32_t, std::string> parse_char_reference(std::string_view name) {
    if (name.size() < 2 || name[0] != '#') {
        return std::unexpected(fmt::format("invalid character reference &{};", name));
    }
    std::string_view digits = name.substr(1);
    unsigned base = 10;
    if (digits[0] == 'x') {
        base = 16;
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return std::unexpected(fmt::format("invalid character reference &{};", name));
    std::uint32_t value = 0;
    for (char c : digits) {
        const int digit = base == 16 ? ascii_hex_value(c) : is_ascii_digit(c) ? c - '0' : -1;
        if (digit < 0)
            return std::unexpected(fmt::format("invalid character reference &{};", name));
        value = value * base + static_cast<unsigned>(digit);
        if (value > 0x10FFFF) {
            return std::unexpected(fmt::format("character reference out of range &{};", name));
        }
    }
    // Zero and surrogate code points are refused even though they lie in range.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::unexpected(fmt::format("invalid character reference &{};", name));
    }
    return static_cast<char32_t>(value);
}

// Each '&' pairs with the first ';' after it, and the name between is replaced: "a&lt;b" gives
// "a<b"; bytes between references are copied as they stand. When any '&' was found, the returned
// view points into scratch, so it lasts only until scratch changes.
std::expected<std::string_view, std::string> unescape(std::string_view raw, std::string& scratch) {
    std::size_t amp = find_byte(raw, '&', 0);
    if (amp == NPOS) return raw;
    scratch.clear();
    scratch.reserve(raw.size());
    std::size_t pos = 0;
    while (amp != NPOS) {
        scratch.append(raw.substr(pos, amp - pos));
        std::size_t semi = find_byte(raw, ';', amp + 1);
        if (semi == NPOS) return std::unexpected(std::string("unterminated escape '&'"));
        std::string_view name = raw.substr(amp + 1, semi - amp - 1);
        if (!name.empty() && name[0] == '#') {
            auto c = parse_char_reference(name);
            if (!c) return std::unexpected(std::move(c).error());
            // parse_char_reference accepts controls such as &#1;, which XML does not allow, so
            // they are refused here.
            if (!is_xml_char(*c)) {
                return std::unexpected(fmt::format("character not allowed in XML &{};", name));
            }
            append_utf8(*c, scratch);
        } else if (auto c = predefined_entity(name)) {
            scratch.push_back(*c);
        } else {
            return std::unexpected(fmt::format("unrecognised escape &{};", name));
        }
        pos = semi + 1;
        amp = find_byte(raw, '&', pos);
    }
    scratch.append(raw.substr(pos));
    return std::string_view(scratch);
}

AttributeCursor::AttributeCursor(std::string_view input, std::size_t begin, std::size_t end,
                                 std::size_t error_offset, Seen* seen)
    : input_(input), pos_(begin), end_(end), error_offset_(error_offset), seen_(seen) {
    // One Seen serves every tag of the reader, so each new cursor empties it; finish one tag's
    // attributes before asking for another's.
    seen_->names.clear();
    if (!seen_->set.empty()) seen_->set.clear();
}

// On the parsing path only white space is skipped and pos_ stays put, so a malformed rest still
// reports true and next() then gives the error.
bool AttributeCursor::has_more() {
    if (parsed_) return next_parsed_ < parsed_->size();
    std::size_t p = pos_;
    while (p < end_ && is_space(input_[p])) ++p;
    return p < end_;
}

// Once the set is in use, the vector is no longer appended to; the set alone answers.
bool AttributeCursor::seen_before(std::string_view name) {
    if (seen_->set.empty()) {
        for (std::string_view seen : seen_->names) {
            if (seen == name) return true;
        }
        seen_->names.push_back(name);
        if (seen_->names.size() > Seen::LINEAR_LIMIT) {
            seen_->set.insert(seen_->names.begin(), seen_->names.end());
        }
        return false;
    }
    return !seen_->set.insert(name).second;
}

std::expected<std::optional<RawXmlAttribute>, XmlSyntaxError> AttributeCursor::next() {
    if (parsed_) {
        // Replayed records need no checks: the plain path stored only well-formed attributes with
        // distinct names.
        if (next_parsed_ == parsed_->size()) return std::nullopt;
        return (*parsed_)[next_parsed_++];
    }
    std::size_t start = pos_;
    while (pos_ < end_ && is_space(input_[pos_])) ++pos_;
    if (pos_ >= end_) return std::nullopt;
    // After a syntax fault the rest of the tag cannot be trusted: the cursor
    // ends, so a caller that skips the fault does not loop.
    auto fail = [&](std::string message) {
        pos_ = end_;
        return std::unexpected(XmlSyntaxError{std::move(message), error_offset_});
    };
    // Example: in a="1"b="2" the second name starts right after the closing quote, so pos_ equals
    // start and the tag fails.
    if (!first_ && pos_ == start) return fail("attributes must be separated by white space");
    first_ = false;

    RawXmlAttribute attribute;
    attribute.name_begin = pos_;
    if (!valid_name_start(input_[pos_])) return fail("malformed attribute");
    pos_ = name_end(input_, pos_, end_);
    attribute.name = input_.substr(attribute.name_begin, pos_ - attribute.name_begin);
    while (pos_ < end_ && is_space(input_[pos_])) ++pos_;
    if (pos_ >= end_ || input_[pos_] != '=') {
        return fail(fmt::format("attribute {} has no value", attribute.name));
    }
    ++pos_;
    while (pos_ < end_ && is_space(input_[pos_])) ++pos_;
    if (pos_ >= end_ || (input_[pos_] != '"' && input_[pos_] != '\'')) {
        return fail(fmt::format("value of attribute {} is not quoted", attribute.name));
    }
    const char quote = input_[pos_];
    // One pass finds the closing quote and notes the bytes a reader must
    // look at again: references and a stray '<'.
    const char* data = input_.data();
    // The scan stops at end_, the end of the tag content, so a quote closing only beyond it counts
    // as unclosed.
    const char* stop = data + end_;
    const char* p = data + pos_ + 1;
    for (;;) {
        p = byte_scan::find_any_of3(p, stop, data + input_.size(), quote, '&', '<');
        if (p == stop || *p == quote) break;
        if (*p == '&') attribute.value_has_reference = true;
        if (*p == '<') attribute.value_has_less_than = true;
        ++p;
    }
    if (p == stop) return fail(fmt::format("unclosed value of attribute {}", attribute.name));
    const std::size_t close = static_cast<std::size_t>(p - data);
    attribute.value_begin = pos_ + 1;
    attribute.value = input_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
    // Checked after pos_ has moved past the value and without fail(), so unlike a syntax fault a
    // duplicate leaves the cursor usable and the next call reads on.
    if (seen_before(attribute.name)) {
        return std::unexpected(
            XmlSyntaxError{fmt::format("duplicate attribute {}", attribute.name), error_offset_});
    }
    return attribute;
}

PullReader::PullReader(std::string_view input, std::size_t start)
    : input_(input), pos_(start), seen_attributes_(std::make_unique<AttributeCursor::Seen>()) {
    // The UTF-8 byte-order mark is skipped only when reading from offset 0; positions still count
    // its three bytes.
    if (pos_ == 0 && input_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
}

PullReader::PullReader(PullReader&&) noexcept = default;
PullReader& PullReader::operator=(PullReader&&) noexcept = default;
PullReader::~PullReader() = default;

// The offset is pos_ at the call; callers move pos_ past the bad bytes first, so a failed next()
// still makes progress.
XmlSyntaxError PullReader::fail(std::string message) const {
    return XmlSyntaxError{std::move(message), pos_};
}

AttributeCursor PullReader::attributes(const XmlEvent& tag) {
    // Offsets come from the view's pointer, so the tag must be an event of this reader; the cursor
    // reports its errors at tag.end and replays the plain path's records when they belong to this
    // tag.
    std::size_t begin = static_cast<std::size_t>(tag.content.data() - input_.data());
    AttributeCursor cursor(input_, begin, begin + tag.content.size(), tag.end,
                           seen_attributes_.get());
    if (auto parsed = parsed_attributes(tag)) cursor.parsed_ = *parsed;
    return cursor;
}

std::expected<XmlEvent, XmlSyntaxError> PullReader::next() {
    XmlEvent plain;
    // Whatever the plain path declines is read below by the checked path, which gives the same
    // event or an error.
    if (next_plain(plain)) return plain;
    // At the end, every call returns EndOfInput with begin and end both the buffer size.
    if (pos_ >= input_.size()) {
        return XmlEvent{XmlEventKind::EndOfInput, input_.size(), input_.size(), {}, {}};
    }
    char c = input_[pos_];
    if (c == '<') return read_markup();
    if (c == '&') return read_reference();

    // Text runs up to the next markup or reference.
    std::size_t begin = pos_;
    const char* data = input_.data();
    std::size_t stop = static_cast<std::size_t>(
        byte_scan::find_either(data + pos_, data + input_.size(), data + input_.size(), '<', '&') -
        data);
    pos_ = stop;
    return XmlEvent{XmlEventKind::Text, begin, stop, {}, input_.substr(begin, stop - begin)};
}

// Needs at least one name byte and a ';': "&amp;" gives the name "amp" and moves past the ';',
// while "&;" or "& x" fails with pos_ on the byte that ended the name, at least one past the '&'.
std::expected<XmlEvent, XmlSyntaxError> PullReader::read_reference() {
    std::size_t begin = pos_;
    std::size_t p = pos_ + 1;
    while (p < input_.size() && is_ref_name_char(input_[p])) ++p;
    if (p >= input_.size() || input_[p] != ';' || p == begin + 1) {
        pos_ = p < input_.size() ? p : input_.size();
        return std::unexpected(fail("malformed or unterminated reference"));
    }
    pos_ = p + 1;
    return XmlEvent{
        XmlEventKind::Reference, begin, pos_, input_.substr(begin + 1, p - begin - 1), {}};
}

std::expected<XmlEvent, XmlSyntaxError> PullReader::read_markup() {
    const std::size_t begin = pos_;
    // Any '<' not followed by '?' or '!' is a tag; a '<' at the very end falls through the tests
    // below to read_tag, which reports it unclosed.
    if (begin + 1 < input_.size() && input_[begin + 1] != '?' && input_[begin + 1] != '!')
        return read_tag();
    std::string_view rest = input_.substr(begin);
    if (rest.starts_with("<?")) {
        std::size_t close = find_sequence(input_, "?>", begin + 2);
        if (close == NPOS) {
            pos_ = input_.size();
            return std::unexpected(fail("unclosed processing instruction"));
        }
        pos_ = close + 2;
        std::size_t name_end = begin + 2;
        while (name_end < close && !is_space(input_[name_end])) ++name_end;
        // The target runs to the first white space; for <?xml version="1.0"?> it is "xml", and the
        // data is the rest, leading space included.
        std::string_view target = input_.substr(begin + 2, name_end - begin - 2);
        if (target.empty()) return std::unexpected(fail("processing instruction without target"));
        std::string_view data = input_.substr(name_end, close - name_end);
        XmlEventKind kind = XmlEventKind::ProcessingInstruction;
        if (target == "xml") {
            // The declaration may only stand at offset 0, or at 3 after a byte-order mark; pos_ is
            // already past it, so the error does not stall the reader.
            std::size_t start = input_.starts_with("\xEF\xBB\xBF") ? 3 : 0;
            if (begin != start) return std::unexpected(fail("XML declaration not at the start"));
            kind = XmlEventKind::Declaration;
        }
        return XmlEvent{kind, begin, pos_, target, data};
    }
    if (rest.starts_with("<!--")) {
        std::size_t close = find_sequence(input_, "-->", begin + 4);
        if (close == NPOS) {
            pos_ = input_.size();
            return std::unexpected(fail("unclosed comment"));
        }
        pos_ = close + 3;
        return XmlEvent{
            XmlEventKind::Comment, begin, pos_, {}, input_.substr(begin + 4, close - begin - 4)};
    }
    if (rest.starts_with("<![CDATA[")) {
        std::size_t close = find_sequence(input_, "]]>", begin + 9);
        if (close == NPOS) {
            pos_ = input_.size();
            return std::unexpected(fail("unclosed CDATA section"));
        }
        pos_ = close + 3;
        return XmlEvent{
            XmlEventKind::CData, begin, pos_, {}, input_.substr(begin + 9, close - begin - 9)};
    }
    if (rest.starts_with("<!DOCTYPE")) {
        // Reported as soon as it starts, closed or not: nobody reads past it.
        std::size_t close = find_doctype_close(input_, begin + 9);
        pos_ = close == NPOS ? input_.size() : close + 1;
        return XmlEvent{XmlEventKind::DocType, begin, pos_, "DOCTYPE", {}};
    }
    if (rest.starts_with("<!")) {
        // Only these two bytes are consumed, so reading resumes just after them.
        pos_ = begin + 2;
        return std::unexpected(fail("unexpected markup '<!'"));
    }
    return read_tag();
}

std::expected<XmlEvent, XmlSyntaxError> PullReader::read_tag() {
    XmlEvent plain;
    if (plain_path_ && read_plain_tag(plain)) return plain;
    // The checked path stores no attributes, so parsed_attributes() gives none for this tag and
    // its cursor parses the content itself.
    parsed_for_ = NPOS;
    const std::size_t begin = pos_;
    const bool is_end = begin + 1 < input_.size() && input_[begin + 1] == '/';
    std::size_t name_begin = begin + (is_end ? 2 : 1);
    std::size_t p = name_end(input_, name_begin, input_.size());
    std::string_view name = input_.substr(name_begin, p - name_begin);
    std::size_t close = find_tag_close(input_, p);
    if (close == NPOS) {
        pos_ = input_.size();
        return std::unexpected(fail("unclosed tag"));
    }
    // pos_ moves past the tag before the name is judged, so a malformed name still advances the
    // reader.
    pos_ = close + 1;
    if (name.empty() || !valid_name_start(name[0]))
        return std::unexpected(fail("malformed tag name"));

    if (is_end) {
        for (std::size_t i = p; i < close; ++i) {
            if (!is_space(input_[i])) return std::unexpected(fail("malformed end tag"));
        }
        // A mismatch fails without popping, so the open tag stays expected; with no tag open, any
        // end tag passes.
        if (match_end_tags_ && !open_.empty()) {
            if (open_.back() != name) {
                return std::unexpected(
                    fail(fmt::format("expected </{}>, found </{}>", open_.back(), name)));
            }
            open_.pop_back();
        }
        return XmlEvent{XmlEventKind::EndTag, begin, pos_, name, {}};
    }
    std::size_t content_end = close;
    XmlEventKind kind = XmlEventKind::StartTag;
    // A '/' right before the '>' marks an empty tag: for <br/> the name ends at the '/', so p is
    // the '/' and the content is empty; for <a x="1"/> the content is ' x="1"'.
    if (close > p && input_[close - 1] == '/') {
        kind = XmlEventKind::EmptyTag;
        content_end = close - 1;
    }
    if (kind == XmlEventKind::StartTag && match_end_tags_) open_.push_back(name);
    return XmlEvent{kind, begin, pos_, name, input_.substr(p, content_end - p)};
}

}  // namespace platform::xml
