#include "platform/json/value.hpp"

#include <algorithm>

namespace platform::json {

Value::Value(std::int64_t v) {
    if (v >= 0)
        data_ = static_cast<std::uint64_t>(v);
    else
        data_ = v;
}

// Trees built by callers can nest deeper than any stack allows; the children
// are released from a work list instead of by recursive destructors.
Value::~Value() {
    if (auto* array = std::get_if<Array>(&data_); array && !array->empty()) {
        release_children();
    } else if (auto* object = std::get_if<Object>(&data_); object && !object->empty()) {
        release_children();
    }
}

namespace {

bool has_container_children(const Value& v) {
    if (v.is_array()) {
        for (const auto& e : v.as_array())
            if ((e.is_array() && !e.as_array().empty()) || (e.is_object() && !e.as_object().empty()))
                return true;
    } else if (v.is_object()) {
        for (const auto& m : v.as_object())
            if ((m.value.is_array() && !m.value.as_array().empty()) ||
                (m.value.is_object() && !m.value.as_object().empty()))
                return true;
    }
    return false;
}

void move_children(Value& v, std::vector<Value>& work) {
    if (v.is_array()) {
        for (auto& e : v.as_array())
            if (e.is_array() || e.is_object()) work.push_back(std::move(e));
        v.as_array().clear();
    } else if (v.is_object()) {
        for (auto& m : v.as_object())
            if (m.value.is_array() || m.value.is_object()) work.push_back(std::move(m.value));
        v.as_object() = Object();
    }
}

}  // namespace

void Value::release_children() {
    // Flat containers (the common case) go the plain way.
    if (!has_container_children(*this)) return;
    std::vector<Value> work;
    move_children(*this, work);
    while (!work.empty()) {
        Value item = std::move(work.back());
        work.pop_back();
        move_children(item, work);
    }
}

double Value::to_double() const {
    switch (kind()) {
        case Kind::Unsigned: return static_cast<double>(as_unsigned());
        case Kind::Negative: return static_cast<double>(as_negative());
        case Kind::Float: return as_float();
        default: return 0.0;
    }
}

const Value* Value::find(std::string_view key) const {
    if (!is_object()) return nullptr;
    return as_object().find(key);
}

bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

bool operator==(const Object& a, const Object& b) { return a.members_ == b.members_; }

namespace {

auto lower_bound_key(auto& members, std::string_view key) {
    return std::lower_bound(members.begin(), members.end(), key,
                            [](const Member& m, std::string_view k) { return key_less(m.key, k); });
}

}  // namespace

const Value* Object::find(std::string_view key) const {
    auto it = lower_bound_key(members_, key);
    if (it == members_.end() || it->key != key) return nullptr;
    return &it->value;
}

Value* Object::find(std::string_view key) {
    auto it = lower_bound_key(members_, key);
    if (it == members_.end() || it->key != key) return nullptr;
    return &it->value;
}

Value& Object::insert_or_assign(std::string key, Value value) {
    // Writers mostly insert in ascending order; appending is then the fast path.
    if (members_.empty() || key_less(members_.back().key, key)) {
        members_.push_back(Member{std::move(key), std::move(value)});
        return members_.back().value;
    }
    auto it = lower_bound_key(members_, key);
    if (it != members_.end() && it->key == key) {
        it->value = std::move(value);
        return it->value;
    }
    it = members_.insert(it, Member{std::move(key), std::move(value)});
    return it->value;
}

bool Object::erase(std::string_view key) {
    auto it = lower_bound_key(members_, key);
    if (it == members_.end() || it->key != key) return false;
    members_.erase(it);
    return true;
}

Object Object::from_unsorted(std::vector<Member> members) {
    Object object;
    bool sorted = true;
    bool repeats = false;
    for (std::size_t i = 1; i < members.size(); ++i) {
        if (!key_less(members[i - 1].key, members[i].key)) {
            sorted = false;
            break;
        }
    }
    if (!sorted) {
        std::stable_sort(members.begin(), members.end(),
                         [](const Member& a, const Member& b) { return key_less(a.key, b.key); });
        for (std::size_t i = 1; i < members.size() && !repeats; ++i)
            repeats = members[i - 1].key == members[i].key;
    }
    if (repeats) {
        // Stable order puts the last written value of a key last in its run.
        std::vector<Member> unique;
        unique.reserve(members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i + 1 < members.size() && members[i].key == members[i + 1].key) continue;
            unique.push_back(std::move(members[i]));
        }
        members = std::move(unique);
    }
    object.members_ = std::move(members);
    return object;
}

}  // namespace platform::json
