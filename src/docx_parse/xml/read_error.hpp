#pragma once
// The one error type of the package reader and of every part reader. Each
// variant owns its texts, so an error outlives the read that produced it.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "platform/core/variant_alternative.hpp"

namespace docx_parse {

class DocxReadError {
  public:
    struct Container {
        std::string message;
        bool operator==(const Container&) const = default;
    };
    struct UnsafeXml {
        std::string part;
        std::string reason;
        bool operator==(const UnsafeXml&) const = default;
    };
    struct ResourceLimit {
        std::string part;
        std::string limit;
        bool operator==(const ResourceLimit&) const = default;
    };
    struct MalformedXml {
        std::string part;
        std::string message;
        std::uint64_t offset = 0;
        bool operator==(const MalformedXml&) const = default;
    };
    struct InvalidRelationship {
        std::string part;
        std::string message;
        bool operator==(const InvalidRelationship&) const = default;
    };
    struct CanonicalEncoding {
        std::string message;
        bool operator==(const CanonicalEncoding&) const = default;
    };

    // Variant order is part of the contract: kind() is the variant index.
    enum class Kind : std::uint8_t {
        Container = 0,
        UnsafeXml = 1,
        ResourceLimit = 2,
        MalformedXml = 3,
        InvalidRelationship = 4,
        CanonicalEncoding = 5,
    };
    using Variant = std::variant<Container, UnsafeXml, ResourceLimit, MalformedXml,
                                 InvalidRelationship, CanonicalEncoding>;

    // Any variant converts implicitly, so `return DocxReadError::UnsafeXml{...};`
    // and `std::unexpected(DocxReadError::Container{...})` both read naturally.
    template <platform::VariantAlternative<Variant> V>
    DocxReadError(V&& value) : value_(std::forward<V>(value)) {}  // NOLINT: implicit by design

    static DocxReadError container(std::string message) { return Container{std::move(message)}; }
    static DocxReadError unsafe_xml(std::string_view part, std::string_view reason) {
        return UnsafeXml{std::string(part), std::string(reason)};
    }
    static DocxReadError resource_limit(std::string_view part, std::string_view limit) {
        return ResourceLimit{std::string(part), std::string(limit)};
    }
    static DocxReadError malformed_xml(std::string_view part, std::string message,
                                       std::uint64_t offset) {
        return MalformedXml{std::string(part), std::move(message), offset};
    }
    static DocxReadError invalid_relationship(std::string_view part, std::string message) {
        return InvalidRelationship{std::string(part), std::move(message)};
    }
    static DocxReadError canonical_encoding(std::string message) {
        return CanonicalEncoding{std::move(message)};
    }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    const Variant& value() const { return value_; }

    template <class V>
    const V* get_if() const {
        return std::get_if<V>(&value_);
    }

    // The English display text; this is what reaches Python and what the
    // layers above embed in their own messages.
    std::string message() const;

    bool operator==(const DocxReadError&) const = default;

  private:
    Variant value_;
};

// Every limit failure of the reader is built here.
inline DocxReadError budget_limit_error(std::string_view part, std::string_view limit) {
    return DocxReadError::resource_limit(part, limit);
}

}  // namespace docx_parse

template <>
struct fmt::formatter<docx_parse::DocxReadError> : fmt::formatter<std::string_view> {
    template <class Ctx>
    auto format(const docx_parse::DocxReadError& error, Ctx& ctx) const {
        return fmt::formatter<std::string_view>::format(error.message(), ctx);
    }
};
