#pragma once
// The model's shared handles as the JSON engine holds them: a `Shared<T>`
// always holds its record, a `SharedOptionalList<T>` is an optional list.
// Reading makes fresh storage; writing reads through the handle.

#include <utility>
#include <vector>

#include "docx_parse/model/shared.hpp"
#include "platform/json/member_holder.hpp"

template <class T>
struct platform::json::MemberHolder<docx_parse::Shared<T>> {
    using value_type = T;
    static constexpr bool optional = false;
    static bool engaged(const docx_parse::Shared<T>&) { return true; }
    static const T& get(const docx_parse::Shared<T>& m) { return *m; }
    static docx_parse::Shared<T> make(T&& v) { return docx_parse::Shared<T>::make(std::move(v)); }
};

template <class T>
struct platform::json::MemberHolder<docx_parse::SharedOptionalList<T>> {
    using value_type = std::vector<T>;
    static constexpr bool optional = true;
    static bool engaged(const docx_parse::SharedOptionalList<T>& m) { return m.has_value(); }
    static const std::vector<T>& get(const docx_parse::SharedOptionalList<T>& m) { return *m; }
    static docx_parse::SharedOptionalList<T> make(std::vector<T>&& v) {
        return docx_parse::SharedOptionalList<T>(std::move(v));
    }
};
