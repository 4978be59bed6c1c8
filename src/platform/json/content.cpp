#include "platform/json/content.hpp"

namespace platform::json {

bool operator==(const Content& a, const Content& b) {
    return a.data_ == b.data_;
}

// Conversions recurse once per nesting level; every tree and content that the
// readers build is capped at the text reader's nesting budget.
Content to_content(Value&& value) {
    switch (value.kind()) {
        case Kind::Null:
            return Content();
        case Kind::Bool:
            return Content(value.as_bool());
        case Kind::Unsigned:
            return Content(value.as_unsigned());
        case Kind::Negative:
            return Content(value.as_negative());
        case Kind::Float:
            return Content(value.as_float());
        case Kind::String:
            return Content(value.take_string());
        case Kind::Array: {
            Content::Sequence seq;
            seq.reserve(value.as_array().size());
            for (auto& e : value.as_array()) seq.push_back(to_content(std::move(e)));
            return Content(std::move(seq));
        }
        case Kind::Object: {
            Content::Map map;
            map.reserve(value.as_object().size());
            for (auto& m : value.as_object())
                map.push_back(ContentEntry{std::move(m.key), to_content(std::move(m.value))});
            return Content(std::move(map));
        }
    }
    return Content();
}

Content to_content(const Value& value) {
    Value copy = value;
    return to_content(std::move(copy));
}

Value to_value(Content&& content) {
    switch (content.kind()) {
        case Kind::Null:
            return Value();
        case Kind::Bool:
            return Value(std::get<bool>(content.storage()));
        case Kind::Unsigned:
            return Value(std::get<std::uint64_t>(content.storage()));
        case Kind::Negative:
            return Value(std::get<std::int64_t>(content.storage()));
        case Kind::Float:
            return Value(std::get<double>(content.storage()));
        case Kind::String:
            return Value(std::string_view(std::get<std::string>(content.storage())));
        case Kind::Array: {
            Array array;
            array.reserve(content.as_sequence().size());
            for (auto& e : content.as_sequence()) array.push_back(to_value(std::move(e)));
            return Value(std::move(array));
        }
        case Kind::Object: {
            Members members;
            members.reserve(content.as_map().size());
            for (auto& e : content.as_map())
                members.push_back(Member{std::move(e.key), to_value(std::move(e.value))});
            return Value(Object::from_unsorted(std::move(members)));
        }
    }
    return Value();
}

Value to_value(const Content& content) {
    Content copy = content;
    return to_value(std::move(copy));
}

}  // namespace platform::json
