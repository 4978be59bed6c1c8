#pragma once
// The result of a content-control read and the query of a find: the
// snapshot of listed controls with their facts, and the query by id, tag,
// Word id or alias.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "docx_edit/structured/anchor.hpp"
#include "docx_edit/structured/diagnostic.hpp"

namespace docx_edit {

struct TextControlValue {
    std::string text;
    bool operator==(const TextControlValue&) const = default;
};
struct UnavailableControlValue {
    ValueUnavailableReason reason = ValueUnavailableReason::NonTextContent;
    bool operator==(const UnavailableControlValue&) const = default;
};
// The control's text, or why none is given.
using ControlValue = std::variant<TextControlValue, UnavailableControlValue>;

// What the lock value means: the content cannot be edited, the control
// cannot be removed, and whether the value was understood at all.
struct EffectiveLock {
    bool content = false;
    bool control = false;
    bool known = false;
    bool operator==(const EffectiveLock&) const = default;
};

struct ContentControlInfo {
    std::string control_id;
    std::optional<std::string> ooxml_id;
    std::string control_type;
    std::optional<std::string> tag;
    std::optional<std::string> alias;
    std::optional<std::string> lock;
    bool showing_placeholder = false;
    bool data_bound = false;
    ControlPlacement placement = ControlPlacement::Inline;
    Anchor anchor;
    std::optional<std::string> parent_control_id;
    ControlValue value;
    std::optional<bool> multi_line;  // absent where the question does not apply
    EffectiveLock effective_lock;
    bool operator==(const ContentControlInfo&) const = default;

    void write_json(platform::json::TextWriter& writer) const;
};

struct ContentControlSnapshot {
    std::vector<StoryCategory> included_stories;
    std::vector<ContentControlInfo> controls;
    bool complete = true;
    std::vector<Diagnostic> diagnostics;
    bool operator==(const ContentControlSnapshot&) const = default;

    // Schema version 1 and the anchor scope "snapshot" are written first.
    void write_json(platform::json::TextWriter& writer) const;
    std::string to_json() const;
};

struct ControlIdQuery {
    std::string control_id;
    bool operator==(const ControlIdQuery&) const = default;
};
struct ControlTagQuery {
    std::string tag;
    bool operator==(const ControlTagQuery&) const = default;
};
struct ControlOoxmlIdQuery {
    std::string ooxml_id;
    bool operator==(const ControlOoxmlIdQuery&) const = default;
};
struct ControlAliasQuery {
    std::string alias;
    bool operator==(const ControlAliasQuery&) const = default;
};

struct ContentControlQuery {
    std::variant<ControlIdQuery, ControlTagQuery, ControlOoxmlIdQuery, ControlAliasQuery> kind;
    bool operator==(const ContentControlQuery&) const = default;

    // Unlike the export records, a query refuses keys it does not know.
    static std::expected<ContentControlQuery, platform::json::Error> deserialize(
        std::string_view text);
};

}  // namespace docx_edit
