/*
 * Writes compact JSON text for TextWriter: escaping strings through the shared ESCAPES table,
 * growing the buffer, formatting numbers, and placing commas through separate() and need_comma_.
 * Each writing path has a counting twin that only adds to length_, so a counter and a writer given
 * the same calls end at the same size. Writes reserve their worst case with room(), fill the
 * buffer directly, then commit() only the bytes used. value() walks a tree with an explicit stack
 * of PrintFrame and writes each key's comma, quotes and colon in one reservation.
 */
#include "platform/json/text_writer.hpp"

#include <array>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/json/number_format.hpp"
#include "platform/json/string_bytes.hpp"
#include "platform/json/value.hpp"

namespace platform::json {

using detail::ESCAPES;

// Bytes that need no escape are copied a whole run at a time: run marks where the pending run
// starts, an escape byte flushes it, and run restarts just after that byte. For "a\nb" this
// appends "a", then backslash and n, then "b" at the end.
void append_escaped_string(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out.push_back('"');
    const char* p = text.data();
    const char* end = p + text.size();
    const char* run = p;
    while (p < end) {
        const char escape = ESCAPES[static_cast<unsigned char>(*p)];
        if (escape == 0) {
            ++p;
            continue;
        }
        out.append(run, p);
        if (escape == 'u') {
            const auto byte = static_cast<unsigned char>(*p);
            const char seq[6] = {'\\', 'u', '0', '0', HEX[byte >> 4], HEX[byte & 15]};
            out.append(seq, 6);
        } else {
            out.push_back('\\');
            out.push_back(escape);
        }
        run = ++p;
    }
    // Flushes the last run, which is the whole text when nothing needed an escape.
    out.append(run, end);
    out.push_back('"');
}

// Large texts grow fourfold: fewer copies, and room that is never written
// is never touched, so it costs address space only.
void TextWriter::grow(std::size_t n) {
    // The new size comes from the current buffer, not from n: under 64 bytes it is 128, below 1
    // MiB it doubles, beyond that it quadruples, and it then doubles until n bytes fit after
    // length_. With size 100, length_ 90 and n 200: 200 leaves 110, so it becomes 400.
    std::size_t capacity =
        out_.size() < 64 ? 128 : out_.size() * (out_.size() < (1u << 20) ? 2 : 4);
    while (capacity - length_ < n) capacity *= 2;
    // The spare room is written before it is read; it needs no zero fill.
    out_.resize_and_overwrite(capacity, [](char*, std::size_t size) { return size; });
}

template <class Format>
void TextWriter::formatted(std::size_t capacity, Format format) {
    // A counter formats into a stack buffer only to learn the length; the capacity argument
    // matters only when writing.
    if (counting_) {
        char scratch[FLOAT_TEXT_CAPACITY];
        length_ += format(scratch);
        return;
    }
    // The reservation is the caller's worst case; commit adds only the length the formatter
    // returned.
    commit(format(room(capacity)));
}

namespace {

// Whether any of eight bytes is a quote, a backslash or below 0x20.
inline bool needs_escape(std::uint64_t w) {
    return special_string_bytes(w) != 0;
}

// Copies the text escaped to `p`, which has room for six bytes per byte of
// text, and returns the end of what it wrote.
inline char* escape_into(char* p, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    const char* src = text.data();
    const char* const end = src + text.size();
    while (src < end) {
        // Runs of plain bytes go eight at a time.
        if (end - src >= 8) {
            std::uint64_t word;
            std::memcpy(&word, src, 8);
            if (!needs_escape(word)) {
                std::memcpy(p, src, 8);
                p += 8;
                src += 8;
                continue;
            }
        }
        // Only one byte is handled here, so after a special byte the eight-byte check resumes at
        // the very next byte; the last seven or fewer bytes always go one at a time.
        const char c = *src++;
        const char escape = ESCAPES[static_cast<unsigned char>(c)];
        if (escape == 0) {
            *p++ = c;
        } else if (escape == 'u') {
            const auto byte = static_cast<unsigned char>(c);
            *p++ = '\\';
            *p++ = 'u';
            *p++ = '0';
            *p++ = '0';
            *p++ = HEX[byte >> 4];
            *p++ = HEX[byte & 15];
        } else {
            *p++ = '\\';
            *p++ = escape;
        }
    }
    return p;
}

}  // namespace

// Sixteen bytes at a time where SSE2 is at hand, eight otherwise: most texts
// have long runs that need no escape, and a count only looks at them.
std::size_t detail::long_escaped_length(std::string_view text) {
    // Starts from the plain length plus the two quotes; each special byte then adds its
    // ESCAPE_GROWTH.
    std::size_t length = text.size() + 2;
    const char* src = text.data();
    const char* const end = src + text.size();
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i last_control = _mm_set1_epi8(0x1f);
    while (end - src >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        // SSE2 has no unsigned byte comparison, so max(b, 0x1f) == 0x1f stands in for b <= 0x1f,
        // which marks the control bytes.
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(bytes, last_control), last_control);
        const __m128i special = _mm_or_si128(
            control, _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
        // movemask gives one bit per special byte; ctz finds the lowest bit's offset and mask &=
        // mask - 1 clears it, so a mask of 0b1010 visits bytes 1 and 3.
        for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special)); mask != 0;
             mask &= mask - 1)
            length += detail::ESCAPE_GROWTH[static_cast<unsigned char>(src[__builtin_ctz(mask)])];
        src += 16;
    }
#endif
    // A word with any special byte is counted byte by byte; a plain word adds nothing beyond its
    // length.
    while (end - src >= 8) {
        std::uint64_t word;
        std::memcpy(&word, src, 8);
        if (needs_escape(word))
            for (int i = 0; i < 8; ++i)
                length += detail::ESCAPE_GROWTH[static_cast<unsigned char>(src[i])];
        src += 8;
    }
    // The tail of up to seven bytes is counted singly.
    for (; src < end; ++src) length += detail::ESCAPE_GROWTH[static_cast<unsigned char>(*src)];
    return length;
}

void TextWriter::escaped(std::string_view text) {
    // A counter adds escaped_length, which counts what escape_into and the two quotes write.
    if (counting_) {
        length_ += escaped_length(text);
        return;
    }
    // Worst case: six bytes per input byte plus the two quotes.
    char* start = room(text.size() * 6 + 2);
    char* p = start;
    *p++ = '"';
    p = escape_into(p, text);
    *p++ = '"';
    commit(static_cast<std::size_t>(p - start));
}

// separate() writes a comma if a sibling came before; need_comma_ is then cleared so the first
// member gets none.
TextWriter& TextWriter::begin_object() {
    separate();
    put('{');
    need_comma_ = false;
    return *this;
}

TextWriter& TextWriter::end_object() {
    put('}');
    // Set so that the next sibling of the closed object is preceded by a comma.
    need_comma_ = true;
    return *this;
}

TextWriter& TextWriter::begin_array() {
    separate();
    put('[');
    need_comma_ = false;
    return *this;
}

TextWriter& TextWriter::end_array() {
    put(']');
    need_comma_ = true;
    return *this;
}

// need_comma_ is cleared after the colon so the value that follows gets no comma; that value's
// separate() sets it again.
TextWriter& TextWriter::write_key(std::string_view key) {
    separate();
    escaped(key);
    put(':');
    need_comma_ = false;
    return *this;
}

TextWriter& TextWriter::null() {
    separate();
    put("null");
    return *this;
}

TextWriter& TextWriter::boolean(bool value) {
    separate();
    put(value ? std::string_view("true") : std::string_view("false"));
    return *this;
}

// 24 bytes of room holds the text of any 64-bit integer.
TextWriter& TextWriter::u64(std::uint64_t value) {
    separate();
    formatted(24, [value](char* out) { return format_unsigned(value, out); });
    return *this;
}

TextWriter& TextWriter::i64(std::int64_t value) {
    separate();
    formatted(24, [value](char* out) { return format_signed(value, out); });
    return *this;
}

TextWriter& TextWriter::f64(double value) {
    separate();
    formatted(FLOAT_TEXT_CAPACITY, [value](char* out) { return format_json_float(value, out); });
    return *this;
}

TextWriter& TextWriter::write_string(std::string_view text) {
    separate();
    escaped(text);
    return *this;
}

// The text is copied as given and counted by its length; it is not checked here.
TextWriter& TextWriter::raw_value(std::string_view json) {
    separate();
    put(json);
    return *this;
}

namespace {

// One open container of the printer's work list: the rest of its elements,
// or of its members.
struct PrintFrame {
    // Arrays use the element pointers and objects the member pointers, chosen by object; the other
    // pair stays null.
    const Value* element;
    const Value* element_end;
    const Member* member;
    const Member* member_end;
    bool object;
};

}  // namespace

// Written from a work list rather than by recursion: trees built by callers
// are not bound by the reader's nesting budget.
TextWriter& TextWriter::value(const Value& root) {
    std::vector<PrintFrame> stack;
    const Value* current = &root;
    for (;;) {
        // current is the value waiting to be written; once a scalar is written or a container
        // opened, it is cleared and the next one comes from the top frame.
        if (current != nullptr) {
            switch (current->kind()) {
                case Kind::Null:
                    null();
                    break;
                case Kind::Bool:
                    boolean(current->as_bool());
                    break;
                case Kind::Unsigned:
                    u64(current->as_unsigned());
                    break;
                case Kind::Negative:
                    i64(current->as_negative());
                    break;
                case Kind::Float:
                    f64(current->as_float());
                    break;
                case Kind::String:
                    string(current->as_string());
                    break;
                case Kind::Array: {
                    begin_array();
                    const Array& array = current->as_array();
                    for (const Value& e : array) e.prefetch_container();
                    stack.push_back(
                        {array.data(), array.data() + array.size(), nullptr, nullptr, false});
                    break;
                }
                case Kind::Object: {
                    begin_object();
                    const auto& members = current->as_object().members();
                    for (const Member& m : members) m.value.prefetch_container();
                    stack.push_back(
                        {nullptr, nullptr, members.data(), members.data() + members.size(), true});
                    break;
                }
            }
            current = nullptr;
        }
        // Ends once no value is waiting and no container is open.
        if (stack.empty()) break;
        PrintFrame& top = stack.back();
        if (top.object) {
            // An exhausted frame closes its object and is popped; the loop then goes on with the
            // parent's next child.
            if (top.member == top.member_end) {
                end_object();
                stack.pop_back();
                continue;
            }
            const Member& member = *top.member++;
            current = &member.value;
            // A counter goes through key() so the count matches key_entry_length plus any comma.
            if (counting_) {
                key(member.key);
                continue;
            }
            // The key, fused: comma, quoted text and colon in one reservation.
            char* start = room(member.key.size() * 6 + 4);
            char* p = start;
            if (need_comma_) *p++ = ',';
            *p++ = '"';
            p = escape_into(p, member.key);
            *p++ = '"';
            *p++ = ':';
            commit(static_cast<std::size_t>(p - start));
            // Cleared so the member's value, written next, gets no comma of its own.
            need_comma_ = false;
        } else {
            if (top.element == top.element_end) {
                end_array();
                stack.pop_back();
                continue;
            }
            // The next element becomes current; its writer's separate() adds the comma between
            // elements.
            current = top.element++;
        }
    }
    return *this;
}

void TextWriter::field_str_list(std::string_view k, std::span<const std::string> values) {
    key(k).begin_array();
    // An empty span gives "[]".
    for (const auto& v : values) string(v);
    end_array();
}

void TextWriter::field_opt_str_list(std::string_view k,
                                    const std::optional<std::vector<std::string>>& values) {
    // Absent lists are written as key then null; present ones as field_str_list.
    if (!values) {
        key(k).null();
        return;
    }
    field_str_list(k, *values);
}

void TextWriter::field_opt_f64_list(std::string_view k,
                                    const std::optional<std::vector<double>>& values) {
    key(k);
    if (!values) {
        null();
        return;
    }
    f64_list(*values);
}

TextWriter& TextWriter::f64_list(std::span<const double> values) {
    begin_array();
    // Each element goes through f64, so a value that is not finite becomes null.
    for (const double v : values) f64(v);
    return end_array();
}

TextWriter& TextWriter::opt_f64_list(std::span<const std::optional<double>> values) {
    begin_array();
    for (const auto& v : values) opt_f64(v);
    return end_array();
}

TextWriter& TextWriter::text_map(std::span<const std::pair<std::string, std::string>> entries) {
    begin_object();
    for (const auto& [k, v] : entries) key(k).string(v);
    return end_object();
}

std::string to_text(const Value& value) {
    TextWriter writer;
    writer.value(value);
    // take() trims the spare room, leaving exactly length_ bytes.
    return std::move(writer).take();
}

}  // namespace platform::json
