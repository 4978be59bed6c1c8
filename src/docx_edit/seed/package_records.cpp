/*
 * Reads the package-wide members of the model's JSON form: relationship targets, numbering
 * definitions, compatibility mode, warnings and comments. Each reader falls back to an empty or
 * default result rather than failing, and skips an entry it cannot read. text_rule is the shared
 * rule for identifier-like members: a non-empty string, or a number written in attribute text
 * form.
 */
#include "docx_edit/seed/package_records.hpp"

#include <cmath>

#include "docx_edit/seed/seed_session.hpp"
#include "docx_edit/seed/value_texts.hpp"
#include "docx_parse/model_json/numbering_json.hpp"
#include "docx_parse/model_json/package_records_json.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/json/record.hpp"

namespace docx_edit::seed {

namespace {

// Empty strings, booleans, objects and null give none, so a comment whose id is "" is dropped. A
// number such as 7 gives its attribute text.
std::optional<std::string> text_rule(const JsonValue* value) {
    if (!value) return std::nullopt;
    if (value->is_string() && !value->as_string().empty()) return std::string(value->as_string());
    if (value->is_number()) return number_to_attribute_text(*value);
    return std::nullopt;
}

}  // namespace

RelationshipTargets read_relationship_targets(const JsonValue& package,
                                              std::string_view main_document_part) {
    RelationshipTargets targets;
    const auto* entries = as_array(member(package, "relationshipEntries"));
    if (!entries) return targets;
    for (const JsonValue& entry : *entries) {
        // Each entry must be an array of at least two elements. Element 1 holds the relationship,
        // and the map key is the relationship's own id; element 0 is not read.
        if (!entry.is_array() || entry.as_array().size() < 2) continue;
        auto relationship =
            platform::json::read_value(entry.as_array()[1], docx_parse::RELATIONSHIP);
        if (!relationship) continue;
        // External targets are kept as written. Internal ones are resolved against the main
        // document part, and an entry whose target does not resolve is skipped.
        RelationshipTarget target{relationship->target_mode == docx_parse::TargetMode::External,
                                  std::move(relationship->target)};
        if (!target.external) {
            auto resolved = docx_parse::resolve_part_target(main_document_part, target.target);
            if (!resolved) continue;
            target.target = std::move(*resolved);
        }
        // A later entry with the same id replaces the earlier one.
        targets.insert_or_assign(std::move(relationship->id), std::move(target));
    }
    return targets;
}

std::shared_ptr<const SeedNumbering> read_numbering(const JsonValue& package) {
    // A numbering member that does not read leaves both lists empty.
    const JsonValue* value = member(package, "numbering");
    // A missing member reads as empty definitions. A member that fails to read is also replaced by
    // empty definitions, because the read error is dropped.
    auto definitions = value ? platform::json::read_value(*value, docx_parse::NUMBERING_DEFINITIONS)
                             : std::expected<SeedNumbering, platform::json::Error>(SeedNumbering{});
    return std::make_shared<const SeedNumbering>(definitions ? std::move(*definitions)
                                                             : SeedNumbering{});
}

std::uint8_t read_compatibility_mode(const JsonValue& package) {
    const JsonValue* mode =
        member(member(member(package, "settings"), "compatibilityFlags"), "compatibilityMode");
    if (!mode || !mode->is_number()) return DEFAULT_COMPATIBILITY_MODE;
    const double x = mode->to_double();
    // Zero is a valid mode. A value in (0, 255] is truncated by the cast, so 12.7 gives 12 and 0.5
    // gives 0. Negative values, values above 255 and NaN give the default.
    if (x == 0) return 0;
    if (x > 0 && x <= 255) return static_cast<std::uint8_t>(x);
    return DEFAULT_COMPATIBILITY_MODE;
}

std::vector<std::string> read_warnings(const JsonValue& envelope) {
    std::vector<std::string> warnings;
    // Warnings that are not strings are skipped without notice.
    if (const auto* list = as_array(member(envelope, "warnings")))
        for (const JsonValue& warning : *list)
            if (auto text = json_string_value(warning)) warnings.push_back(std::move(*text));
    return warnings;
}

std::optional<SeedComment> comment_records(const JsonValue& comment,
                                           std::vector<docx_parse::BlockContent>* records) {
    // A non-object or an empty object yields no comment, and so does one without a usable id under
    // text_rule.
    if (!is_filled_object(&comment)) return std::nullopt;
    auto id = text_rule(member(comment, "id"));
    if (!id) return std::nullopt;
    // Every member but the id starts empty and is filled below.
    SeedComment record{std::move(*id), {}, {}, {}, {}, false};
    if (records) {
        // Records supplied by the caller are moved out of its vector. The JSON blocks are copied
        // only when no records are supplied.
        record.blocks.records = std::move(*records);
    } else {
        const auto* blocks = as_array(member(comment, "blockContent"));
        // If "blockContent" is missing, not an array or empty, "content" is tried. When that is
        // also not an array, the blocks stay empty.
        if (!blocks || blocks->empty()) blocks = as_array(member(comment, "content"));
        if (blocks) record.blocks.values.assign(blocks->begin(), blocks->end());
    }
    record.author = text_rule(member(comment, "author"));
    record.date = text_rule(member(comment, "date"));
    record.parent_id = text_rule(member(comment, "parentId"));
    const JsonValue* done = member(comment, "done");
    // Only a boolean true marks the comment done; the text "true" or the number 1 count as false.
    record.done = done && done->is_bool() && done->as_bool();
    return record;
}

std::optional<std::string> json_string_value(const JsonValue& value) {
    if (value.is_string()) return std::string(value.as_string());
    return std::nullopt;
}

}  // namespace docx_edit::seed
