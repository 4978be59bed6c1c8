/*
 * Implements the sixteen-byte JSON Value and its sorted Object. Integers are split by sign, and
 * strings are kept inline or in a length-prefixed heap block. Arrays and objects are placed as
 * handles at raw_+8. Deep copy and release walk nested trees from explicit work lists, so native
 * recursion stays shallow whatever the depth. Object keeps members ordered by key_less: find,
 * erase and insert_or_assign binary-search through lower_bound_key, while append_sorted and
 * from_unsorted build the ordered sequence directly.
 */
#include "platform/json/value.hpp"

#include <algorithm>
#include <new>

namespace platform::json {

namespace {

// A long string's heap block: its length, then its bytes.
struct HeapString {
    // Count of text bytes that follow the header; no terminator is written.
    std::size_t size;
    char* data() { return reinterpret_cast<char*>(this + 1); }
};

HeapString* make_heap_string(std::string_view text) {
    // Header and text share one allocation; a 20-byte string takes sizeof(HeapString) + 20 bytes.
    // The block is later freed with ::operator delete and no destructor call.
    void* block = ::operator new(sizeof(HeapString) + text.size());
    auto* heap = new (block) HeapString{text.size()};
    std::memcpy(heap->data(), text.data(), text.size());
    return heap;
}

}  // namespace

// Value(std::int64_t{5}) becomes Unsigned 5 and Value(-5) becomes Negative -5. Zero is Unsigned,
// so Value(0) from int equals Value(std::uint64_t{0}).
Value::Value(std::int64_t v) {
    if (v >= 0) {
        set_kind(Kind::Unsigned);
        store(static_cast<std::uint64_t>(v));
    } else {
        set_kind(Kind::Negative);
        store(v);
    }
}

Value::Value(std::string_view s) {
    set_kind(Kind::String);
    // A 14-byte string stays in raw_[2..15], while a 15-byte one goes to the heap. Inline lengths
    // 0..14 never collide with the HEAP_STRING marker.
    if (s.size() <= INLINE_CAPACITY) {
        raw_[1] = static_cast<unsigned char>(s.size());
        // An empty view may have no storage at all: copying from its null
        // pointer is undefined even for no bytes.
        if (!s.empty()) std::memcpy(raw_ + 2, s.data(), s.size());
    } else {
        raw_[1] = HEAP_STRING;
        store(make_heap_string(s));
    }
}

static_assert(sizeof(Array) == 8 && sizeof(Object) == 8, "container handles live inside a value");
static_assert(sizeof(Value) == 16);

Value::Value(Array a) {
    set_kind(Kind::Array);
    // The Array object lives inside raw_ itself; release destroys it explicitly.
    new (raw_ + 8) Array(std::move(a));
}

Value::Value(Object o) {
    set_kind(Kind::Object);
    new (raw_ + 8) Object(std::move(o));
}

// Deep copies run from a work list: a copied tree may be deeper than the
// stack allows. Each container is sized to its final length before its
// children are placed, so the slots the list points at do not move.
Value::Value(const Value& other) {
    // Kinds ordered below String own nothing, and neither do inline strings, so a byte copy is
    // complete. This relies on the declaration order of Kind.
    if (other.kind() < Kind::String ||
        (other.kind() == Kind::String && other.raw_[1] != HEAP_STRING)) {
        std::memcpy(raw_, other.raw_, sizeof raw_);
        return;
    }
    // A fresh block is made, so each Value owns its own heap string.
    if (other.kind() == Kind::String) {
        set_kind(Kind::String);
        raw_[1] = HEAP_STRING;
        store(make_heap_string(other.as_string()));
        return;
    }
    struct Pending {
        const Value* source;
        Value* target;
    };
    std::vector<Pending> work{{&other, this}};
    // raw_ is still uninitialised; marking it Null keeps the move assignment at the first `target
    // = ...` from releasing garbage.
    set_kind(Kind::Null);
    while (!work.empty()) {
        const Pending next = work.back();
        work.pop_back();
        const Value& source = *next.source;
        Value& target = *next.target;
        if (source.kind() == Kind::Array) {
            Array array;
            array.reserve(source.as_array().size());
            target = Value(std::move(array));
            Array& copy = target.as_array();
            for (const Value& e : source.as_array()) {
                // Arrays and objects get a Null placeholder and are queued for later; any other
                // element is copied at once, since copying it cannot recurse.
                if (e.kind() >= Kind::Array) {
                    copy.push_back(Value());
                    work.push_back({&e, &copy.back()});
                } else {
                    copy.push_back(e);
                }
            }
        } else if (source.kind() == Kind::Object) {
            Object object;
            object.reserve(source.as_object().size());
            target = Value(std::move(object));
            Object& copy = target.as_object();
            for (const Member& m : source.as_object()) {
                Value& slot =
                    copy.append_sorted(m.key, m.value.kind() >= Kind::Array ? Value() : m.value);
                if (m.value.kind() >= Kind::Array) work.push_back({&m.value, &slot});
            }
        } else {
            target = Value(source);
        }
    }
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is taken before anything is released, so assigning a descendant over its
        // ancestor still reads intact data. If copying throws, *this is unchanged.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // The old content may own the new one (a child assigned over its
        // parent); take the new one out first.
        unsigned char incoming[16];
        std::memcpy(incoming, other.raw_, sizeof incoming);
        // Leaving other Null means its destructor frees nothing that now belongs to this value.
        other.set_kind(Kind::Null);
        if (kind() >= Kind::String) release();
        std::memcpy(raw_, incoming, sizeof raw_);
    }
    return *this;
}

std::string_view Value::as_string() const {
    if (raw_[1] == HEAP_STRING) {
        auto* heap = load<HeapString*>();
        return std::string_view(heap->data(), heap->size);
    }
    // The inline view points into raw_, so it dangles once this Value is moved, assigned or
    // destroyed.
    return std::string_view(reinterpret_cast<const char*>(raw_ + 2), raw_[1]);
}

std::string Value::take_string() {
    std::string text(as_string());
    if (raw_[1] == HEAP_STRING) ::operator delete(load<HeapString*>());
    // Length 0 makes this an inline empty string, so the destructor will not free the block a
    // second time.
    raw_[1] = 0;
    return text;
}

// Trees built by callers can nest deeper than any stack allows; children
// that are containers themselves are released from a work list instead of
// by recursive destructors.
void Value::release() {
    switch (kind()) {
        case Kind::String:
            if (raw_[1] == HEAP_STRING) ::operator delete(load<HeapString*>());
            break;
        case Kind::Array:
            // Nested containers are drained first, so ~Array only destroys elements that have no
            // non-empty container children.
            if (!as_array().empty()) release_children();
            as_array().~Array();
            break;
        case Kind::Object:
            if (!as_object().empty()) release_children();
            as_object().~Object();
            break;
        default:
            break;
    }
    // Null makes a later release or destructor call a no-op.
    set_kind(Kind::Null);
}

namespace {

// Only non-empty containers count, since empty ones release without recursing. For [[], 1, {}]
// this returns false.
bool has_container_children(const Value& v) {
    if (v.is_array()) {
        for (const auto& e : v.as_array())
            if ((e.is_array() && !e.as_array().empty()) ||
                (e.is_object() && !e.as_object().empty()))
                return true;
    } else if (v.is_object()) {
        for (const auto& m : v.as_object())
            if ((m.value.is_array() && !m.value.as_array().empty()) ||
                (m.value.is_object() && !m.value.as_object().empty()))
                return true;
    }
    return false;
}

// Moving a container out leaves Null in its slot. Clearing afterwards destroys scalars and the
// emptied slots at this level.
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

// Each popped item has its container children moved out before it dies at the end of the
// iteration. Its destructor then finds it empty, so native recursion never goes deeper than one
// level.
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

// Non-numbers yield 0.0. Integers beyond 2^53 round: 2^53 + 1 becomes 2^53.
double Value::to_double() const {
    switch (kind()) {
        case Kind::Unsigned:
            return static_cast<double>(as_unsigned());
        case Kind::Negative:
            return static_cast<double>(as_negative());
        case Kind::Float:
            return as_float();
        default:
            return 0.0;
    }
}

const Value* Value::find(std::string_view key) const {
    if (!is_object()) return nullptr;
    return as_object().find(key);
}

bool operator==(const Value& a, const Value& b) {
    // Kinds must match first: Value(1.0) != Value(1). Floats compare with ==, so NaN never equals
    // itself.
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Kind::Null:
            return true;
        case Kind::Bool:
            return a.as_bool() == b.as_bool();
        case Kind::Unsigned:
            return a.as_unsigned() == b.as_unsigned();
        case Kind::Negative:
            return a.as_negative() == b.as_negative();
        case Kind::Float:
            return a.as_float() == b.as_float();
        case Kind::String:
            return a.as_string() == b.as_string();
        case Kind::Array:
            return a.as_array() == b.as_array();
        case Kind::Object:
            return a.as_object() == b.as_object();
    }
    return false;
}

bool operator==(const Object& a, const Object& b) {
    // Both sides are sorted with unique keys, so comparing in order equals comparing key sets and
    // their values.
    return a.members_ == b.members_;
}

namespace {

// Returns the first member whose key is not key_less than key; callers still check for an exact
// match.
auto lower_bound_key(auto&& members, std::string_view key) {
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

Value& Object::append_sorted(std::string key, Value value) {
    // Nothing is checked here: a key out of order would make find's binary search miss members.
    members_.push_back(Member{std::move(key), std::move(value)});
    return members_.back().value;
}

bool Object::erase(std::string_view key) {
    auto it = lower_bound_key(members_, key);
    if (it == members_.end() || it->key != key) return false;
    members_.erase(it);
    return true;
}

Object Object::from_unsorted(Members members) {
    Object object;
    bool sorted = true;
    bool repeats = false;
    for (std::size_t i = 1; i < members.size(); ++i) {
        // Equal neighbours also count as unsorted, so that repeated keys reach the dedup step
        // below.
        if (!key_less(members[i - 1].key, members[i].key)) {
            sorted = false;
            break;
        }
    }
    if (!sorted && members.size() <= 16) {
        // Small objects, the usual case, sort in place without a buffer.
        for (std::size_t i = 1; i < members.size(); ++i) {
            if (!key_less(members[i].key, members[i - 1].key)) continue;
            Member moving = std::move(members[i]);
            std::size_t j = i;
            // Strict comparison never moves a member past an equal key, so repeats keep their
            // input order, as stable_sort does on the larger path.
            while (j > 0 && key_less(moving.key, members[j - 1].key)) {
                members[j] = std::move(members[j - 1]);
                --j;
            }
            members[j] = std::move(moving);
        }
        for (std::size_t i = 1; i < members.size() && !repeats; ++i)
            repeats = members[i - 1].key == members[i].key;
    } else if (!sorted) {
        std::stable_sort(members.begin(), members.end(),
                         [](const Member& a, const Member& b) { return key_less(a.key, b.key); });
        for (std::size_t i = 1; i < members.size() && !repeats; ++i)
            repeats = members[i - 1].key == members[i].key;
    }
    if (repeats) {
        // Stable order puts the last written value of a key last in its run.
        Members unique;
        unique.reserve(members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            // Only the last member of each run of equal keys is kept. For keys b, a, b sorted to
            // a, b(1), b(2), the result is a, b(2).
            if (i + 1 < members.size() && members[i].key == members[i + 1].key) continue;
            unique.push_back(std::move(members[i]));
        }
        members = std::move(unique);
    }
    object.members_ = std::move(members);
    return object;
}

}  // namespace platform::json
