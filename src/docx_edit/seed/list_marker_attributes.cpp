#include <cmath>
#include <string_view>

#include "docx_edit/seed/paragraph_attribute_parts.hpp"

namespace docx_edit::seed {

namespace {

enum class ListRule { Copy, CopyTruthy, CopyNonEmptyText, FloatNonZero };

struct ListKey {
    std::string_view attribute;
    std::string_view source;
    ListRule rule;
};

constexpr ListKey LIST_KEYS[] = {
    {"listNumFmt", "numFmt", ListRule::Copy},
    {"listIsBullet", "isBullet", ListRule::Copy},
    {"listMarker", "marker", ListRule::Copy},
    {"listMarkerHidden", "markerHidden", ListRule::CopyTruthy},
    {"listMarkerFontFamily", "markerFontFamily", ListRule::CopyNonEmptyText},
    {"listMarkerFontSize", "markerFontSize", ListRule::FloatNonZero},
    {"listMarkerBold", "markerBold", ListRule::Copy},
    {"listMarkerItalic", "markerItalic", ListRule::Copy},
    {"listMarkerColor", "markerColor", ListRule::Copy},
    {"listMarkerSuffix", "markerSuffix", ListRule::CopyNonEmptyText},
    {"listLevelNumFmts", "levelNumFmts", ListRule::CopyTruthy},
    {"listAbstractNumId", "abstractNumId", ListRule::Copy},
    {"listStartOverride", "startOverride", ListRule::Copy},
};

JsonValue list_value(const JsonValue* source, ListRule rule) {
    if (!source) return {};
    switch (rule) {
        case ListRule::Copy:
            return *source;
        case ListRule::CopyTruthy:
            return truthy(source) ? *source : JsonValue();
        case ListRule::CopyNonEmptyText:
            return source->is_string() && !source->as_string().empty() ? *source : JsonValue();
        case ListRule::FloatNonZero: {
            if (!source->is_number()) return {};
            const double size = source->to_double();
            return size != 0.0 && std::isfinite(size) ? JsonValue(size) : JsonValue();
        }
    }
    return {};
}

}  // namespace

void write_list_marker_keys(platform::json::Members& out, const JsonValue* list_rendering) {
    const JsonValue* list =
        list_rendering && list_rendering->is_object() ? list_rendering : nullptr;
    // A null value would be pruned right after it is put: most paragraphs
    // are no list items, and their keys are not made only to be dropped.
    if (!list) return;
    for (const ListKey& key : LIST_KEYS)
        if (JsonValue value = list_value(member(list, key.source), key.rule); !value.is_null())
            put_member(out, key.attribute, std::move(value));
}

}  // namespace docx_edit::seed
