/*
 * Scans JSON text by hand for two uses: parsing one whole value, and serving TextSource, the pull
 * cursor that walks text straight into records. A whole value can become a value tree, buffered
 * content, or nothing when it is only being skipped. One recursive parse_any template does all
 * whole-value work, steered by a builder that decides what strings, scalars, arrays and objects
 * become, so all three share the same grammar checks and nesting limit. TextSource steps through
 * containers itself, keeping one frame per entered array or object. It hands whole values back to
 * the scanner's parse functions when a reader skips or takes one. Every error carries a line and a
 * byte column computed from the scanner's offset.
 */
#include "platform/json/text_reader.hpp"

#include "platform/core/ascii_case.hpp"
#include "platform/core/expected.hpp"
#include "platform/core/utf8.hpp"
#include "platform/json/string_bytes.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform::json {
namespace {

// Byte classes inside a string: 0 plain ASCII, 1 quote, 2 backslash,
// 3 control character, 4 first byte of a multi-byte sequence.
constexpr auto make_string_classes() {
    std::array<std::uint8_t, 256> table{};
    // Bytes 0x00 to 0x1F may not appear raw in a JSON string. DEL (0x7F) stays class 0.
    for (int i = 0; i < 0x20; ++i) table[i] = 3;
    table['"'] = 1;
    table['\\'] = 2;
    // Every byte from 0x80 up is class 4, including continuation bytes and invalid lead bytes.
    // scan_utf8 sorts those out.
    for (int i = 0x80; i < 0x100; ++i) table[i] = 4;
    return table;
}

// Built at compile time, so each per-byte test in scan_string is a single table load.
constexpr auto STRING_CLASSES = make_string_classes();

// These are the four whitespace characters JSON allows between tokens. Form feed and vertical tab
// are not among them.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

Error positioned(std::string message, std::string_view text, std::size_t consumed) {
    if (consumed > text.size()) consumed = text.size();
    std::uint32_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < consumed; ++i) {
        if (text[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    return Error{std::move(message), line, static_cast<std::uint32_t>(consumed - line_start)};
}

// Elements and members wait on one scratch stack per parse and move into a
// container of exactly their count when it closes: one allocation per
// container instead of a growing vector each.
struct TreeBuilder {
    using Node = Value;
    // Strings and containers never come through here, since they are built by string and finish_*.
    // Null, and any other kind, becomes the null value.
    static Node from_item(Item&& item) {
        switch (item.kind) {
            case Kind::Unsigned:
                return Value(item.unsigned_value);
            case Kind::Negative:
                return Value(item.negative_value);
            case Kind::Float:
                return Value(item.float_value);
            case Kind::Bool:
                return Value(item.boolean);
            default:
                return Value();
        }
    }
    // Texts are scanned into one reused buffer and copied into the tree once.
    std::string& text_buffer() { return buffer; }
    Node string(std::string& s) { return Value(std::string_view(s)); }
    struct ArrayAcc {
        std::size_t start;
    };
    struct ObjectAcc {
        std::size_t start;
    };
    // An accumulator only records where its container's elements begin on the shared stack. Nested
    // containers push above that point and remove their own elements before the outer one closes.
    ArrayAcc begin_array() { return {elements.size()}; }
    ObjectAcc begin_object() { return {members.size()}; }
    void push(ArrayAcc&, Node&& n) { elements.push_back(std::move(n)); }
    void put(ObjectAcc&, std::string&& k, Node&& n) {
        members.push_back(Member{std::move(k), std::move(n)});
    }
    // Moves the elements from start to the top into an exactly sized Array, then truncates the
    // stack back to start. For [1,[2,3]], the outer array starts at 0 and holds 1. The inner array
    // starts at 1, takes 2 and 3, and leaves the stack at size 1. It is then pushed as the outer
    // array's second element.
    Node finish_array(ArrayAcc&& a) {
        Array array(
            std::make_move_iterator(elements.begin() + static_cast<std::ptrdiff_t>(a.start)),
            std::make_move_iterator(elements.end()));
        elements.resize(a.start);
        return Value(std::move(array));
    }
    // Members are handed over in the order the text gave them. A repeated key appears in the list
    // once per occurrence, and Object::from_unsorted receives them all.
    Node finish_object(ObjectAcc&& o) {
        Members list(
            std::make_move_iterator(members.begin() + static_cast<std::ptrdiff_t>(o.start)),
            std::make_move_iterator(members.end()));
        members.resize(o.start);
        return Value(Object::from_unsorted(std::move(list)));
    }

    std::vector<Value> elements;
    std::vector<Member> members;
    std::string buffer;
};

// As TreeBuilder: elements and entries wait on scratch stacks and move into
// a container of exactly their count when it closes.
struct ContentBuilder {
    using Node = Content;
    static Node from_item(Item&& item) {
        switch (item.kind) {
            case Kind::Unsigned:
                return Content(item.unsigned_value);
            case Kind::Negative:
                return Content(item.negative_value);
            case Kind::Float:
                return Content(item.float_value);
            case Kind::Bool:
                return Content(item.boolean);
            default:
                return Content();
        }
    }
    std::string& text_buffer() { return buffer; }
    // Moves the scanned text out of the buffer, so the content owns the characters. scan_string
    // clears the buffer before each use, so the moved-from state never reaches the next string.
    Node string(std::string& s) { return Content(std::move(s)); }
    struct ArrayAcc {
        std::size_t start;
    };
    struct ObjectAcc {
        std::size_t start;
    };
    ArrayAcc begin_array() { return {elements.size()}; }
    ObjectAcc begin_object() { return {entries.size()}; }
    void push(ArrayAcc&, Node&& n) { elements.push_back(std::move(n)); }
    void put(ObjectAcc&, std::string&& k, Node&& n) {
        entries.push_back(ContentEntry{std::move(k), std::move(n)});
    }
    // Uses the same stack discipline as TreeBuilder::finish_array, but these stacks belong to the
    // scanner and keep their capacity across parses.
    Node finish_array(ArrayAcc&& a) {
        Content::Sequence sequence(
            std::make_move_iterator(elements.begin() + static_cast<std::ptrdiff_t>(a.start)),
            std::make_move_iterator(elements.end()));
        elements.resize(a.start);
        return Content(std::move(sequence));
    }
    Node finish_object(ObjectAcc&& o) {
        Content::Map map(
            std::make_move_iterator(entries.begin() + static_cast<std::ptrdiff_t>(o.start)),
            std::make_move_iterator(entries.end()));
        entries.resize(o.start);
        return Content(std::move(map));
    }

    // The scanner's, so every buffered parse of one text reuses them.
    std::vector<Content>& elements;
    std::vector<ContentEntry>& entries;
    std::string buffer;
};

// Builds nothing, yet parse_any still checks the full grammar and the nesting limit. Strings are
// still scanned into the buffer so their escapes and UTF-8 are validated.
struct SkipBuilder {
    struct Node {};
    static Node from_item(Item&&) { return {}; }
    std::string& text_buffer() { return buffer; }
    static Node string(std::string&) { return {}; }
    std::string buffer;
    struct ArrayAcc {};
    struct ObjectAcc {};
    static ArrayAcc begin_array() { return {}; }
    static ObjectAcc begin_object() { return {}; }
    static void push(ArrayAcc&, Node&&) {}
    static void put(ObjectAcc&, std::string&&, Node&&) {}
    static Node finish_array(ArrayAcc&&) { return {}; }
    static Node finish_object(ObjectAcc&&) { return {}; }
};

}  // namespace

void TextScanner::skip_blanks() {
    while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
}

Error TextScanner::error_here(std::string message) const {
    return positioned(std::move(message), text_, pos_);
}

// Positions the error at the byte about to be read, rather than just after the last consumed byte.
Error TextScanner::error_at_peek(std::string message) const {
    return positioned(std::move(message), text_, pos_ + 1);
}

// EOF errors point just past the last byte of the text, whatever was being read.
Error TextScanner::eof_error(std::string message) const {
    return positioned(std::move(message), text_, text_.size());
}

// The check runs before depth is raised and before the caller steps over the bracket. A refused
// container therefore leaves depth unchanged and reports its error at the bracket itself.
std::expected<void, Error> TextScanner::open_level() {
    if (!nesting().can_open())
        return std::unexpected(error_at_peek(recursion_limit_exceeded().detail));
    ++depth_;
    return {};
}

// Reads exactly four hex digits, most significant first: "00e9" gives 0xE9. A non-hex byte is
// reported at its own position without being consumed.
std::expected<std::uint32_t, Error> TextScanner::scan_hex4() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at_end()) return std::unexpected(eof_error("EOF while parsing a string"));
        const char c = text_[pos_];
        const int digit = platform::ascii_hex_value(c);
        if (digit < 0) return std::unexpected(error_at_peek("invalid escape"));
        ++pos_;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// One multi-byte UTF-8 sequence starting at pos_; overlong forms, surrogates
// and code points past U+10FFFF are refused.
std::expected<void, Error> TextScanner::scan_utf8(std::string& out, bool keep) {
    // Reads the bytes as unsigned so the lead-byte range comparisons hold even where char is
    // signed.
    const auto* p = reinterpret_cast<const unsigned char*>(text_.data()) + pos_;
    const std::size_t left = text_.size() - pos_;
    const unsigned char b0 = p[0];
    std::size_t length;
    std::uint32_t min;
    std::uint32_t cp;
    // Leads 0xC0 and 0xC1 are left out because they can only start overlong two-byte forms. Leads
    // above 0xF4 are left out because they would pass U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, min = 0x80, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, min = 0x800, cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, min = 0x10000, cp = b0 & 0x07;
    } else {
        return std::unexpected(error_at_peek("invalid unicode code point"));
    }
    // Too few bytes left for the announced length is treated as an unterminated string.
    if (left < length) return std::unexpected(eof_error("EOF while parsing a string"));
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            // Moves to the bad continuation byte so the error points at it rather than at the lead
            // byte.
            pos_ += i;
            return std::unexpected(error_at_peek("invalid unicode code point"));
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // min rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800. E2 82 AC decodes to
    // 0x20AC and passes. F4 90 80 80 decodes above 0x10FFFF and is refused.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::unexpected(error_at_peek("invalid unicode code point"));
    // With keep false the bytes stay in the caller's pending run and are copied later along with
    // it.
    if (keep) out.append(reinterpret_cast<const char*>(p), length);
    pos_ += length;
    return {};
}

namespace {

// Whether any of eight bytes ends a plain run: a quote, a backslash, a
// control character or a byte of a multi-byte sequence.
inline bool ends_plain_run(std::uint64_t w) {
    // Adds the high bits back in, because special_string_bytes does not count bytes from 0x80 up.
    return (special_string_bytes(w) | (w & BYTE_HIGH_BITS)) != 0;
}

}  // namespace

std::expected<void, Error> TextScanner::scan_string(std::string& out) {
    // The string is built in pieces. run marks the first byte not yet copied to out, and each
    // quote or backslash flushes the bytes from run to pos_.
    out.clear();
    const char* data = text_.data();
    std::size_t run = pos_;
    for (;;) {
        // Tests eight bytes at a time while a full word remains, loading through memcpy to avoid
        // unaligned reads. The word test only says whether a stop byte is present, so the byte
        // loop below finds exactly where.
        while (text_.size() - pos_ >= 8) {
            std::uint64_t word;
            std::memcpy(&word, data + pos_, 8);
            if (ends_plain_run(word)) break;
            pos_ += 8;
        }
        while (pos_ < text_.size() && STRING_CLASSES[static_cast<unsigned char>(data[pos_])] == 0)
            ++pos_;
        if (at_end()) return std::unexpected(eof_error("EOF while parsing a string"));
        switch (STRING_CLASSES[static_cast<unsigned char>(data[pos_])]) {
            // Closing quote: flush the pending run and step past the quote.
            case 1:
                out.append(data + run, pos_ - run);
                ++pos_;
                return {};
            case 3:
                return std::unexpected(error_at_peek(
                    "control character (\\u0000-\\u001F) found while parsing a string"));
            case 4: {
                // Valid sequences stay in the run; only their check costs.
                auto ok = scan_utf8(out, false);
                if (!ok) return std::unexpected(ok.error());
                break;
            }
            // Backslash: flush the run first, because the escape writes its decoded character to
            // out directly.
            case 2: {
                out.append(data + run, pos_ - run);
                ++pos_;
                if (at_end()) return std::unexpected(eof_error("EOF while parsing a string"));
                const char c = data[pos_];
                switch (c) {
                    case '"':
                        out.push_back('"');
                        ++pos_;
                        break;
                    case '\\':
                        out.push_back('\\');
                        ++pos_;
                        break;
                    case '/':
                        out.push_back('/');
                        ++pos_;
                        break;
                    case 'b':
                        out.push_back('\b');
                        ++pos_;
                        break;
                    case 'f':
                        out.push_back('\f');
                        ++pos_;
                        break;
                    case 'n':
                        out.push_back('\n');
                        ++pos_;
                        break;
                    case 'r':
                        out.push_back('\r');
                        ++pos_;
                        break;
                    case 't':
                        out.push_back('\t');
                        ++pos_;
                        break;
                    case 'u': {
                        ++pos_;
                        auto first = scan_hex4();
                        if (!first) return std::unexpected(first.error());
                        std::uint32_t cp = *first;
                        // A low surrogate cannot begin an escape.
                        if (cp >= 0xDC00 && cp <= 0xDFFF)
                            return std::unexpected(
                                error_here("lone leading surrogate in hex escape"));
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            if (at_end())
                                return std::unexpected(eof_error("EOF while parsing a string"));
                            if (data[pos_] != '\\')
                                return std::unexpected(
                                    error_at_peek("unexpected end of hex escape"));
                            ++pos_;
                            if (at_end())
                                return std::unexpected(eof_error("EOF while parsing a string"));
                            if (data[pos_] != 'u')
                                return std::unexpected(
                                    error_at_peek("unexpected end of hex escape"));
                            ++pos_;
                            auto second = scan_hex4();
                            if (!second) return std::unexpected(second.error());
                            if (*second < 0xDC00 || *second > 0xDFFF)
                                return std::unexpected(
                                    error_here("lone leading surrogate in hex escape"));
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (*second - 0xDC00);
                        }
                        // Single code points and combined pairs alike are written to out as UTF-8.
                        platform::append_utf8(out, static_cast<char32_t>(cp));
                        break;
                    }
                    default:
                        return std::unexpected(error_at_peek("invalid escape"));
                }
                // The pending run restarts just after the escape.
                run = pos_;
                break;
            }
        }
    }
}

// Matches the whole word byte by byte from the current position, so the first letter that
// scan_scalar switched on is compared again. A cut-off prefix at the end of the text, such as
// "tru", is an EOF error.
std::expected<void, Error> TextScanner::scan_literal(std::string_view word) {
    for (const char expected : word) {
        if (at_end()) return std::unexpected(eof_error("EOF while parsing a value"));
        if (text_[pos_] != expected) return std::unexpected(error_at_peek("expected ident"));
        ++pos_;
    }
    return {};
}

std::expected<Item, Error> TextScanner::scan_number() {
    const char* data = text_.data();
    const std::size_t start = pos_;
    // Only a minus sign may precede the digits, because JSON allows no leading plus.
    const bool negative = data[pos_] == '-';
    if (negative) ++pos_;
    if (at_end()) return std::unexpected(eof_error("EOF while parsing a value"));
    std::uint64_t magnitude = 0;
    bool overflow = false;
    // A leading zero must stand alone: "0" and "0.5" pass, but "01" is refused.
    if (data[pos_] == '0') {
        ++pos_;
        if (!at_end() && platform::is_ascii_digit(data[pos_]))
            return std::unexpected(error_at_peek("invalid number"));
    } else if (platform::is_ascii_digit(data[pos_])) {
        while (!at_end() && platform::is_ascii_digit(data[pos_])) {
            const std::uint64_t digit = static_cast<std::uint64_t>(data[pos_] - '0');
            // Overflow is only noted here. Digits keep being consumed so the whole token is read,
            // and the flag later routes it to the float path. 18446744073709551616, one past
            // UINT64_MAX, ends up as the double 1.8446744073709552e19.
            if (magnitude > (UINT64_MAX - digit) / 10) overflow = true;
            magnitude = magnitude * 10 + digit;
            ++pos_;
        }
    } else {
        return std::unexpected(error_at_peek("invalid number"));
    }
    bool is_float = false;
    // A dot needs at least one digit after it, so "1." fails.
    if (!at_end() && data[pos_] == '.') {
        ++pos_;
        if (at_end()) return std::unexpected(eof_error("EOF while parsing a value"));
        if (!platform::is_ascii_digit(data[pos_]))
            return std::unexpected(error_at_peek("invalid number"));
        while (!at_end() && platform::is_ascii_digit(data[pos_])) ++pos_;
        is_float = true;
    }
    // An exponent takes an optional sign and then at least one digit.
    if (!at_end() && (data[pos_] == 'e' || data[pos_] == 'E')) {
        ++pos_;
        if (!at_end() && (data[pos_] == '+' || data[pos_] == '-')) ++pos_;
        if (at_end()) return std::unexpected(eof_error("EOF while parsing a value"));
        if (!platform::is_ascii_digit(data[pos_]))
            return std::unexpected(error_at_peek("invalid number"));
        while (!at_end() && platform::is_ascii_digit(data[pos_])) ++pos_;
        is_float = true;
    }
    Item item;
    if (!is_float && !overflow) {
        if (!negative) {
            item.kind = Kind::Unsigned;
            item.unsigned_value = magnitude;
            return item;
        }
        // The negative range reaches 2^63 because INT64_MIN's magnitude is one more than
        // INT64_MAX's. 0 - magnitude wraps in unsigned arithmetic and converts modularly, so
        // -9223372036854775808 becomes INT64_MIN.
        if (magnitude != 0 && magnitude <= (std::uint64_t{1} << 63)) {
            item.kind = Kind::Negative;
            item.negative_value = static_cast<std::int64_t>(0 - magnitude);
            return item;
        }
        // -0 has no negative integer form; as a float it keeps its sign.
    }
    item.kind = Kind::Float;
    double value = 0;
    // Parses the whole token from its sign, so integers that overflowed are read here as well.
    const auto result = std::from_chars(data + start, data + pos_, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow is refused; underflow reads as the nearest float (zero or
        // subnormal), which strtod gives.
        std::string copy(data + start, pos_ - start);
        // The token is copied because strtod needs a terminated string. For example, 1e400 gives
        // infinity and is refused, while 1e-400 gives 0.0 and is kept.
        value = std::strtod(copy.c_str(), nullptr);
        if (std::isinf(value)) return std::unexpected(error_here("number out of range"));
    } else if (result.ec != std::errc()) {
        return std::unexpected(error_here("invalid number"));
    }
    item.float_value = value;
    return item;
}

std::expected<Item, Error> TextScanner::scan_scalar() {
    Item item;
    // Requires the scanner not to be at the end; each caller in this file checks at_end first.
    // Quotes and brackets are handled by the callers before they reach here.
    switch (text_[pos_]) {
        case 't':
            TDX_TRY_VOID(scan_literal("true"));
            item.kind = Kind::Bool;
            item.boolean = true;
            return item;
        case 'f':
            TDX_TRY_VOID(scan_literal("false"));
            item.kind = Kind::Bool;
            return item;
        case 'n':
            TDX_TRY_VOID(scan_literal("null"));
            return item;
        default:
            if (text_[pos_] == '-' || platform::is_ascii_digit(text_[pos_])) return scan_number();
            return std::unexpected(error_at_peek("expected value"));
    }
}

// Recursion here is bounded by the scanner's nesting limit.
template <class Builder>
std::expected<typename Builder::Node, Error> TextScanner::parse_any(Builder& builder) {
    // Blanks before the value are skipped here; blanks after it are left for the caller.
    skip_blanks();
    if (at_end()) return std::unexpected(eof_error("EOF while parsing a value"));
    const char c = text_[pos_];
    if (c == '"') {
        ++pos_;
        std::string& text = builder.text_buffer();
        TDX_TRY_VOID(scan_string(text));
        return builder.string(text);
    }
    if (c == '[') {
        TDX_TRY_VOID(open_level());
        ++pos_;
        typename Builder::ArrayAcc acc = builder.begin_array();
        skip_blanks();
        if (at_end()) return std::unexpected(eof_error("EOF while parsing a list"));
        // An empty array closes at once. Otherwise elements alternate with commas until the
        // closing bracket.
        if (text_[pos_] == ']') {
            ++pos_;
            close_level();
            return builder.finish_array(std::move(acc));
        }
        for (;;) {
            auto element = TDX_TRY(parse_any(builder));
            builder.push(acc, std::move(element));
            skip_blanks();
            if (at_end()) return std::unexpected(eof_error("EOF while parsing a list"));
            const char d = text_[pos_];
            if (d == ']') {
                ++pos_;
                break;
            }
            if (d != ',') return std::unexpected(error_at_peek("expected `,` or `]`"));
            ++pos_;
            // A closing bracket right after a comma is a trailing comma. Any other byte is left
            // for the next element's parse.
            skip_blanks();
            if (!at_end() && text_[pos_] == ']')
                return std::unexpected(error_at_peek("trailing comma"));
        }
        close_level();
        return builder.finish_array(std::move(acc));
    }
    if (c == '{') {
        TDX_TRY_VOID(open_level());
        ++pos_;
        typename Builder::ObjectAcc acc = builder.begin_object();
        skip_blanks();
        if (at_end()) return std::unexpected(eof_error("EOF while parsing an object"));
        if (text_[pos_] == '}') {
            ++pos_;
            close_level();
            return builder.finish_object(std::move(acc));
        }
        for (;;) {
            // Each member must start with a quoted key. Blanks before it were already skipped
            // after the open brace or after the comma.
            if (text_[pos_] != '"') return std::unexpected(error_at_peek("key must be a string"));
            ++pos_;
            // Keys get their own string rather than the builder's buffer, since parsing the value
            // reuses that buffer before the key is stored.
            std::string key;
            TDX_TRY_VOID(scan_string(key));
            skip_blanks();
            if (at_end()) return std::unexpected(eof_error("EOF while parsing an object"));
            if (text_[pos_] != ':') return std::unexpected(error_at_peek("expected `:`"));
            ++pos_;
            auto value = TDX_TRY(parse_any(builder));
            builder.put(acc, std::move(key), std::move(value));
            skip_blanks();
            if (at_end()) return std::unexpected(eof_error("EOF while parsing an object"));
            const char d = text_[pos_];
            if (d == '}') {
                ++pos_;
                break;
            }
            if (d != ',') return std::unexpected(error_at_peek("expected `,` or `}`"));
            ++pos_;
            skip_blanks();
            if (at_end()) return std::unexpected(eof_error("EOF while parsing a value"));
            if (text_[pos_] == '}') return std::unexpected(error_at_peek("trailing comma"));
        }
        close_level();
        return builder.finish_object(std::move(acc));
    }
    // Anything else must be a literal or a number, which the builder turns into a node.
    auto item = TDX_TRY(scan_scalar());
    return Builder::from_item(std::move(item));
}

// Each call makes a fresh builder, so its scratch stacks last only for this one value.
std::expected<Value, Error> TextScanner::parse_tree() {
    TreeBuilder builder;
    return parse_any(builder);
}

std::expected<Content, Error> TextScanner::parse_buffered() {
    // Passes the scanner's own stacks so that successive buffered parses of the same text reuse
    // their storage.
    ContentBuilder builder{content_elements_, content_entries_, {}};
    return parse_any(builder);
}

// Validates one value and steps over it, building nothing.
std::expected<void, Error> TextScanner::parse_skip() {
    SkipBuilder builder;
    TDX_TRY_VOID(parse_any(builder));
    return {};
}

// Only blanks may follow the top-level value.
std::expected<void, Error> TextScanner::finish() {
    skip_blanks();
    if (!at_end()) return std::unexpected(error_at_peek("trailing characters"));
    return {};
}

// Parses one complete document: exactly one value with only blanks around it, under the given
// nesting limit.
std::expected<Value, Error> parse_value(std::string_view text, std::size_t nesting_limit) {
    TextScanner scanner(text, Nesting{0, nesting_limit});
    auto value = scanner.parse_tree();
    if (!value) return value;
    TDX_TRY_VOID(scanner.finish());
    return value;
}

std::expected<Content, Error> parse_content(std::string_view text, std::size_t nesting_limit) {
    TextScanner scanner(text, Nesting{0, nesting_limit});
    auto content = scanner.parse_buffered();
    if (!content) return content;
    TDX_TRY_VOID(scanner.finish());
    return content;
}

// ---- TextSource

std::expected<Item, Error> TextSource::next() {
    // Strings are scanned straight into the item's text. Containers are entered, and only their
    // kind is returned.
    scanner_.skip_blanks();
    if (scanner_.at_end()) return std::unexpected(scanner_.eof_error("EOF while parsing a value"));
    const char c = scanner_.peek();
    Item item;
    if (c == '"') {
        scanner_.advance();
        TDX_TRY_VOID(scanner_.scan_string(item.text));
        item.kind = Kind::String;
        return item;
    }
    if (c == '[' || c == '{') {
        // Pushes one frame per entered container. first marks that no separator is expected before
        // the container's first element or key.
        TDX_TRY_VOID(scanner_.open_level());
        scanner_.advance();
        frames_.push_back(Frame{c == '{', true});
        item.kind = c == '{' ? Kind::Object : Kind::Array;
        return item;
    }
    return scanner_.scan_scalar();
}

std::expected<bool, Error> TextSource::more_elements() {
    // Uses the top frame, so it may only be called inside an entered array.
    Frame& frame = frames_.back();
    scanner_.skip_blanks();
    if (scanner_.at_end()) return std::unexpected(scanner_.eof_error("EOF while parsing a list"));
    const char c = scanner_.peek();
    if (c == ']') {
        scanner_.advance();
        scanner_.close_level();
        frames_.pop_back();
        return false;
    }
    // The first element needs no comma, but every later one must be preceded by one. A comma
    // directly before ] is refused as a trailing comma.
    if (frame.first) {
        frame.first = false;
        return true;
    }
    if (c != ',') return std::unexpected(scanner_.error_at_peek("expected `,` or `]`"));
    scanner_.advance();
    scanner_.skip_blanks();
    if (scanner_.at_end()) return std::unexpected(scanner_.eof_error("EOF while parsing a value"));
    if (scanner_.peek() == ']') return std::unexpected(scanner_.error_at_peek("trailing comma"));
    return true;
}

std::expected<std::optional<std::string_view>, Error> TextSource::next_key() {
    Frame& frame = frames_.back();
    scanner_.skip_blanks();
    if (scanner_.at_end())
        return std::unexpected(scanner_.eof_error("EOF while parsing an object"));
    char c = scanner_.peek();
    if (c == '}') {
        scanner_.advance();
        scanner_.close_level();
        frames_.pop_back();
        return std::optional<std::string_view>();
    }
    // After the first entry a comma must come first, and it may not be followed directly by }.
    if (!frame.first) {
        if (c != ',') return std::unexpected(scanner_.error_at_peek("expected `,` or `}`"));
        scanner_.advance();
        scanner_.skip_blanks();
        if (scanner_.at_end())
            return std::unexpected(scanner_.eof_error("EOF while parsing a value"));
        c = scanner_.peek();
        if (c == '}') return std::unexpected(scanner_.error_at_peek("trailing comma"));
    }
    frame.first = false;
    if (c != '"') return std::unexpected(scanner_.error_at_peek("key must be a string"));
    scanner_.advance();
    // The key is scanned into key_, which the returned view refers to. The next key scan
    // overwrites it.
    TDX_TRY_VOID(scanner_.scan_string(key_));
    scanner_.skip_blanks();
    if (scanner_.at_end())
        return std::unexpected(scanner_.eof_error("EOF while parsing an object"));
    // The colon is consumed here, leaving the scanner at the value for next, skip or take_*.
    if (scanner_.peek() != ':') return std::unexpected(scanner_.error_at_peek("expected `:`"));
    scanner_.advance();
    return std::optional<std::string_view>(key_);
}

std::expected<bool, Error> TextSource::take_null() {
    scanner_.skip_blanks();
    // Only the leading n is tested; scan_scalar then checks the full literal. So "nope" is an
    // error rather than false.
    if (scanner_.at_end() || scanner_.peek() != 'n') return false;
    TDX_TRY_VOID(scanner_.scan_scalar());
    return true;
}

// Skipping fully parses the value, so malformed text inside a skipped value is still an error.
std::expected<void, Error> TextSource::skip() {
    return scanner_.parse_skip();
}

std::expected<Content, Error> TextSource::take_content() {
    return scanner_.parse_buffered();
}

std::expected<Value, Error> TextSource::take_value() {
    return scanner_.parse_tree();
}

// Text gives no count of the rest of the array, so the field count is unused. The refusal is
// placed at the first non-blank byte after the record's last field.
Error TextSource::too_long(std::size_t) {
    scanner_.skip_blanks();
    return scanner_.error_at_peek("trailing characters");
}

// An error that already has a position keeps it. Any other error gets the scanner's current
// offset.
Error TextSource::locate(Error error) const {
    if (error.has_position()) return error;
    Error located = scanner_.error_here(std::move(error.detail));
    return located;
}

}  // namespace platform::json
