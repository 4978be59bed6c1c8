#pragma once
// Compact JSON text written in one pass straight into a growing buffer: no
// blanks, keys and values in the order the caller writes them. The writer
// places commas itself, so a record writer only says key, value, key, value.
//
//     TextWriter w;
//     w.begin_object();
//     w.key("w").f64(816);      // "w":816.0
//     w.key("name").string(s);  // escaped
//     w.end_object();
//     std::string text = std::move(w).take();
//
// The same calls can run over a writer that keeps no text and only counts
// what it would have written, so a size is always the length of the text the
// same record writer produces. A capped counter is past its cap once the
// count exceeds it; a count equal to the cap is within it.
//
//     TextWriter counter = TextWriter::counter();
//     codec.write(counter, record);
//     std::size_t bytes = counter.size();

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::json {

class Value;

namespace detail {
// How each byte is written in a string literal. 0: copied as is; 'u': \u00xx;
// other: the letter after the backslash.
constexpr std::array<char, 256> make_escape_table() {
    std::array<char, 256> table{};
    for (int i = 0; i < 0x20; ++i) table[i] = 'u';
    table['\b'] = 'b';
    table['\t'] = 't';
    table['\n'] = 'n';
    table['\f'] = 'f';
    table['\r'] = 'r';
    table['"'] = '"';
    table['\\'] = '\\';
    return table;
}
inline constexpr std::array<char, 256> ESCAPES = make_escape_table();

// Bytes an escape adds to the byte it stands for: 1 for \n and the like, 5
// for \u00xx, 0 for a byte copied as it is.
constexpr std::array<std::uint8_t, 256> make_escape_growth() {
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = ESCAPES[i] == 0 ? 0 : ESCAPES[i] == 'u' ? 5 : 1;
    return table;
}
inline constexpr std::array<std::uint8_t, 256> ESCAPE_GROWTH = make_escape_growth();
std::size_t long_escaped_length(std::string_view text);
}  // namespace detail

// The length of a text's escaped string literal, quotes included: what
// TextWriter::string writes for it. Keys, ids and names are short, and are
// counted inline byte by byte; longer texts go sixteen bytes at a time. A
// record's keys are counted once, when its table is made.
constexpr std::size_t escaped_length(std::string_view text) {
    if (!std::is_constant_evaluated() && text.size() > 16) return detail::long_escaped_length(text);
    std::size_t length = text.size() + 2;
    for (const char c : text) length += detail::ESCAPE_GROWTH[static_cast<unsigned char>(c)];
    return length;
}

// The length of an entry's key as TextWriter::key writes it, colon included.
constexpr std::size_t key_entry_length(std::string_view key) {
    return escaped_length(key) + 1;
}

class TextWriter {
  public:
    explicit TextWriter(std::size_t capacity = 128) { grow(capacity); }

    // Counts the bytes it is given and keeps none of them.
    static TextWriter counter() { return TextWriter(CountOnly{}, SIZE_MAX); }
    // Counts like counter() and is past its cap once the count exceeds `cap`.
    static TextWriter capped_counter(std::size_t cap) { return TextWriter(CountOnly{}, cap); }

    TextWriter& begin_object();
    TextWriter& end_object();
    TextWriter& begin_array();
    TextWriter& end_array();
    // The key of the next entry; its value follows with one of the calls below.
    TextWriter& key(std::string_view key) {
        if (!counting_) return write_key(key);
        // Counting is the hot path of size checks: kept inline and free of
        // the writing path's buffer handling.
        return counted_key(key_entry_length(key));
    }
    // The same, given the key's key_entry_length, which a counter then adds
    // without reading the key again.
    TextWriter& key(std::string_view key, std::size_t entry_length) {
        if (!counting_) return write_key(key);
        return counted_key(entry_length);
    }

    TextWriter& null();
    TextWriter& boolean(bool value);
    TextWriter& u64(std::uint64_t value);
    TextWriter& i64(std::int64_t value);
    // The float form (7.0, 1e-6, -0.0); null when not finite.
    TextWriter& f64(double value);
    TextWriter& string(std::string_view text) {
        if (!counting_) return write_string(text);
        length_ += static_cast<std::size_t>(need_comma_) + escaped_length(text);
        need_comma_ = true;
        return *this;
    }
    // A value tree, objects in their key order.
    TextWriter& value(const Value& value);
    // Text that is already one complete JSON value.
    TextWriter& raw_value(std::string_view json);

    TextWriter& opt_f64(const std::optional<double>& value) { return value ? f64(*value) : null(); }
    TextWriter& opt_string(const std::optional<std::string>& v) { return v ? string(*v) : null(); }
    TextWriter& opt_bool(const std::optional<bool>& v) { return v ? boolean(*v) : null(); }

    // Field helpers: one entry each, key then value. An optional that is
    // absent is written as null; a writer that leaves the key out does not
    // call them.
    void field_str(std::string_view k, std::string_view v) { key(k).string(v); }
    void field_opt_str(std::string_view k, const std::optional<std::string>& v) {
        key(k).opt_string(v);
    }
    void field_bool(std::string_view k, bool v) { key(k).boolean(v); }
    void field_opt_bool(std::string_view k, std::optional<bool> v) { key(k).opt_bool(v); }
    void field_f64(std::string_view k, double v) { key(k).f64(v); }
    void field_opt_f64(std::string_view k, std::optional<double> v) { key(k).opt_f64(v); }
    void field_u64(std::string_view k, std::uint64_t v) { key(k).u64(v); }
    // The source position of a paragraph or of preserved markup, under "sourceOrdinal".
    void field_opt_u32(std::optional<std::uint32_t> v) {
        key("sourceOrdinal");
        v ? void(u64(*v)) : void(null());
    }
    // A union variant's fixed tag, first in its object: "type", or "kind" where the union says so.
    void field_type_tag(std::string_view tag, std::string_view tag_key = "type") {
        key(tag_key).string(tag);
    }
    void field_str_list(std::string_view k, std::span<const std::string> values);
    void field_opt_str_list(std::string_view k,
                            const std::optional<std::vector<std::string>>& values);
    void field_opt_f64_list(std::string_view k, const std::optional<std::vector<double>>& values);

    // Value writers.
    TextWriter& f64_list(std::span<const double> values);
    TextWriter& opt_f64_list(std::span<const std::optional<double>> values);
    // A map from texts to texts, in its stored order.
    TextWriter& text_map(std::span<const std::pair<std::string, std::string>> entries);
    TextWriter& write_escaped_str(std::string_view text) { return string(text); }

    // Bytes written, or counted by a counter.
    std::size_t size() const { return length_; }
    bool counting() const { return counting_; }
    // A capped counter whose count has passed its cap; never true otherwise.
    bool past_cap() const { return length_ > cap_; }

    // The text written; empty for a counter.
    std::string_view text() const {
        return counting_ ? std::string_view() : std::string_view(out_.data(), length_);
    }
    std::string take() && {
        out_.resize(length_);
        return std::move(out_);
    }

  private:
    struct CountOnly {};
    TextWriter& counted_key(std::size_t entry_length) {
        length_ += static_cast<std::size_t>(need_comma_) + entry_length;
        need_comma_ = false;
        return *this;
    }
    TextWriter(CountOnly, std::size_t cap) : cap_(cap), counting_(true) {}

    // Room for n more bytes; the caller writes them and calls commit.
    char* room(std::size_t n) {
        if (out_.size() - length_ < n) grow(n);
        return out_.data() + length_;
    }
    void commit(std::size_t n) { length_ += n; }
    void put(char c) {
        if (counting_) {
            ++length_;
            return;
        }
        *room(1) = c, ++length_;
    }
    // A number's text: formatted into the output, or into a small buffer
    // when only its length is wanted.
    template <class Format>
    void formatted(std::size_t capacity, Format format);
    void put(std::string_view text) {
        if (!counting_) std::memcpy(room(text.size()), text.data(), text.size());
        length_ += text.size();
    }
    void grow(std::size_t n);
    void separate() {
        if (need_comma_) put(',');
        need_comma_ = true;
    }
    void escaped(std::string_view text);
    TextWriter& write_key(std::string_view key);
    TextWriter& write_string(std::string_view text);

    // Bytes [0, length_) are written; the rest of out_ is spare room.
    std::string out_;
    std::size_t length_ = 0;
    std::size_t cap_ = SIZE_MAX;
    bool need_comma_ = false;
    bool counting_ = false;
};

// The escaped string literal of a text: \" \\ \b \t \n \f \r, other bytes
// below 0x20 as \u00xx (lower-case hex); everything else, '/', 0x7F and all
// non-ASCII bytes included, copied unchanged.
void append_escaped_string(std::string& out, std::string_view text);

// The compact JSON text writer of the model's text form.
using JsonTextWriter = TextWriter;

// The compact text of a value tree.
std::string to_text(const Value& value);

}  // namespace platform::json
