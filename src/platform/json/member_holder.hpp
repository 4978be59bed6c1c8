#pragma once
// How a record member holds the value its codec reads and writes, when the
// member is not the value itself: an optional, a box, a shared pointer, or a
// holder type of a higher layer. A holder is optional (missing or null in
// JSON leaves it empty, an empty one is left out when written) or required
// (always holds a value). A higher layer teaches the engine its own holder
// by specialising MemberHolder in its own headers:
//
//     template <class T>
//     struct platform::json::MemberHolder<Shared<T>> {
//         using value_type = T;
//         static constexpr bool optional = false;
//         static bool engaged(const Shared<T>&) { return true; }
//         static const T& get(const Shared<T>& m) { return *m; }
//         static Shared<T> make(T&& v) { return Shared<T>::make(std::move(v)); }
//     };
//
// An optional holder default-constructs empty; `make` fills it.

#include <memory>
#include <optional>
#include <utility>

#include "platform/core/arena_box.hpp"
#include "platform/core/boxed.hpp"
#include "platform/core/shareable_box.hpp"

namespace platform::json {

template <class M>
struct MemberHolder;  // not a holder: the member is the value itself

template <class M>
concept HolderMember = requires {
    typename MemberHolder<M>::value_type;
};

template <class V>
struct MemberHolder<std::optional<V>> {
    using value_type = V;
    static constexpr bool optional = true;
    static bool engaged(const std::optional<V>& m) { return m.has_value(); }
    static const V& get(const std::optional<V>& m) { return *m; }
    static std::optional<V> make(V&& v) { return std::optional<V>(std::move(v)); }
};

template <class V>
struct MemberHolder<Boxed<V>> {
    using value_type = V;
    static constexpr bool optional = true;
    static bool engaged(const Boxed<V>& m) { return m.has_value(); }
    static const V& get(const Boxed<V>& m) { return *m; }
    static Boxed<V> make(V&& v) { return Boxed<V>(std::move(v)); }
};

template <class V>
struct MemberHolder<ArenaBox<V>> {
    using value_type = V;
    static constexpr bool optional = false;
    static bool engaged(const ArenaBox<V>&) { return true; }
    static const V& get(const ArenaBox<V>& m) { return *m; }
    static ArenaBox<V> make(V&& v) { return ArenaBox<V>(std::move(v)); }
};

template <class V>
struct MemberHolder<ShareableBox<V>> {
    using value_type = V;
    static constexpr bool optional = true;
    static bool engaged(const ShareableBox<V>& m) { return m.has_value(); }
    static const V& get(const ShareableBox<V>& m) { return *m; }
    static ShareableBox<V> make(V&& v) { return ShareableBox<V>(std::move(v)); }
};

// A value shared between copies of its owner; reading makes a fresh one.
template <class V>
struct MemberHolder<std::shared_ptr<const V>> {
    using value_type = V;
    static constexpr bool optional = true;
    static bool engaged(const std::shared_ptr<const V>& m) { return m != nullptr; }
    static const V& get(const std::shared_ptr<const V>& m) { return *m; }
    static std::shared_ptr<const V> make(V&& v) { return std::make_shared<const V>(std::move(v)); }
};

}  // namespace platform::json
