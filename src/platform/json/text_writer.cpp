#include "platform/json/text_writer.hpp"

#include <array>
#include <cstring>
#include <vector>

#include "platform/json/number_format.hpp"
#include "platform/json/value.hpp"

namespace platform::json {
namespace {

// 0: copied as is; 'u': \u00xx; other: the letter after the backslash.
constexpr auto make_escape_table() {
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

constexpr auto ESCAPES = make_escape_table();

}  // namespace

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
    out.append(run, end);
    out.push_back('"');
}

TextWriter& TextWriter::begin_object() {
    separate();
    out_.push_back('{');
    need_comma_ = false;
    return *this;
}

TextWriter& TextWriter::end_object() {
    out_.push_back('}');
    need_comma_ = true;
    return *this;
}

TextWriter& TextWriter::begin_array() {
    separate();
    out_.push_back('[');
    need_comma_ = false;
    return *this;
}

TextWriter& TextWriter::end_array() {
    out_.push_back(']');
    need_comma_ = true;
    return *this;
}

TextWriter& TextWriter::key(std::string_view key) {
    separate();
    append_escaped_string(out_, key);
    out_.push_back(':');
    need_comma_ = false;
    return *this;
}

TextWriter& TextWriter::null() {
    separate();
    out_.append("null", 4);
    return *this;
}

TextWriter& TextWriter::boolean(bool value) {
    separate();
    if (value)
        out_.append("true", 4);
    else
        out_.append("false", 5);
    return *this;
}

TextWriter& TextWriter::u64(std::uint64_t value) {
    separate();
    char buffer[24];
    out_.append(buffer, format_unsigned(value, buffer));
    return *this;
}

TextWriter& TextWriter::i64(std::int64_t value) {
    separate();
    char buffer[24];
    out_.append(buffer, format_signed(value, buffer));
    return *this;
}

TextWriter& TextWriter::f64(double value) {
    separate();
    char buffer[FLOAT_TEXT_CAPACITY];
    out_.append(buffer, format_json_float(value, buffer));
    return *this;
}

TextWriter& TextWriter::string(std::string_view text) {
    separate();
    append_escaped_string(out_, text);
    return *this;
}

TextWriter& TextWriter::raw_value(std::string_view json) {
    separate();
    out_.append(json);
    return *this;
}

// Written from a work list rather than by recursion: trees built by callers
// are not bound by the reader's nesting budget.
TextWriter& TextWriter::value(const Value& root) {
    struct Frame {
        const Value* container;
        std::size_t next;
    };
    std::vector<Frame> stack;
    const Value* current = &root;
    for (;;) {
        if (current != nullptr) {
            switch (current->kind()) {
                case Kind::Null: null(); break;
                case Kind::Bool: boolean(current->as_bool()); break;
                case Kind::Unsigned: u64(current->as_unsigned()); break;
                case Kind::Negative: i64(current->as_negative()); break;
                case Kind::Float: f64(current->as_float()); break;
                case Kind::String: string(current->as_string()); break;
                case Kind::Array:
                    begin_array();
                    stack.push_back({current, 0});
                    break;
                case Kind::Object:
                    begin_object();
                    stack.push_back({current, 0});
                    break;
            }
            current = nullptr;
        }
        if (stack.empty()) break;
        Frame& top = stack.back();
        if (top.container->is_array()) {
            const Array& array = top.container->as_array();
            if (top.next == array.size()) {
                end_array();
                stack.pop_back();
                continue;
            }
            current = &array[top.next++];
        } else {
            const Object& object = top.container->as_object();
            if (top.next == object.size()) {
                end_object();
                stack.pop_back();
                continue;
            }
            const Member& member = object[top.next++];
            key(member.key);
            current = &member.value;
        }
    }
    return *this;
}

std::string to_text(const Value& value) {
    TextWriter writer;
    writer.value(value);
    return std::move(writer).take();
}

}  // namespace platform::json
