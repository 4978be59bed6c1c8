/*
 * Compares two paragraph styles by the run marks they resolve to, through the context's per-ID
 * resolution cache, and tests the text pairs the export walk has recorded; the pair hash mixes
 * both strings' hashes in an order-sensitive way.
 */
#include "docx_edit/seed/style_run_marks.hpp"

#include <functional>

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/formatting_merge.hpp"

namespace docx_edit::seed {

std::size_t TextPairHash::operator()(const std::pair<std::string, std::string>& pair) const {
    const std::size_t a = std::hash<std::string>{}(pair.first);
    const std::size_t b = std::hash<std::string>{}(pair.second);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

bool same_run_marks(const ExportStyleData& data, std::optional<std::string_view> first,
                    std::optional<std::string_view> second) {
    // Each resolved() call is kept per ID in the context, so comparing many pairs of styles
    // resolves each style only once.
    const std::optional<JsonValue>& a = data.styles.resolved(first).run;
    const std::optional<JsonValue>& b = data.styles.resolved(second).run;
    static const JsonValue null_value;
    for (std::string_view key : {"bold", "italic", "underline", "strike", "vertAlign", "hidden"}) {
        const JsonValue* x = member(ptr(a), key);
        const JsonValue* y = member(ptr(b), key);
        if (!attribute_value_eq(x ? *x : null_value, y ? *y : null_value)) return false;
    }
    return true;
}

bool pair_set_contains(const ExportStyleData& data, std::string_view first,
                       std::string_view second) {
    // An empty set answers at once, without building the two string copies the lookup key needs.
    if (data.pairs.empty()) return false;
    return data.pairs.contains({std::string(first), std::string(second)});
}

}  // namespace docx_edit::seed
