/*
 * Works out list markers as paragraphs are walked, one call per paragraph in document order, since
 * every call changes shared counters. list_item_info reads a record's numbering facts, warns when
 * a level or format cannot be resolved, and gets its text from compute_list_marker. That function
 * advances one row of per-level counters per abstract list, using the definitions' starts,
 * one-time overrides and restart rules when numbering definitions are present, or plain resets
 * without them. format_marker_template fills the stored template's %1..%9 with counters spelled in
 * each level's format.
 */
#include "docx_edit/export_walk/list_markers.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "docx_edit/export_walk/inline_readers.hpp"
#include "docx_edit/export_walk/number_formats.hpp"
#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/export_walk/walk_state.hpp"
#include "docx_parse/numbering/list_marker.hpp"

namespace docx_edit::walk {

namespace {

constexpr std::int64_t INT64_MAX_VALUE = std::numeric_limits<std::int64_t>::max();

std::optional<double> map_number(const Value* map_value, std::string_view key) {
    const ValueMap* map = map_value ? map_value->as_map() : nullptr;
    if (map == nullptr) return std::nullopt;
    return value_number(find_entry(*map, key));
}

// A level must be a whole number from 0 to LIST_LEVELS - 1; NaN, infinities, negatives and
// fractions such as 1.5 all fail.
bool integral_level(double level) {
    return std::isfinite(level) && std::trunc(level) == level && level >= 0 &&
           level < static_cast<double>(LIST_LEVELS);
}

// The record's "listLevelNumFmts" texts, at most nine.
std::vector<std::string> read_level_formats(const ValueMap& mark) {
    std::vector<std::string> formats;
    const Value* value = find_entry(mark, "listLevelNumFmts");
    const auto* list = value ? value->as_array() : nullptr;
    if (list == nullptr) return formats;
    // Non-string elements are skipped rather than kept in place, so the texts after one shift down
    // a level.
    for (const Value& element : *list)
        if (const auto text = element.as_string()) formats.push_back(std::string(*text));
    if (formats.size() > LIST_LEVELS) formats.resize(LIST_LEVELS);
    return formats;
}

std::int64_t clamp_start(double value) {
    // NaN and values at or below zero give 0, values above 2147483647 are capped there, and the
    // rest truncate, so 3.7 gives 3.
    if (!(value > 0)) return 0;
    if (value > 2147483647.0) return 2147483647;
    return static_cast<std::int64_t>(value);
}

std::int64_t saturating_increment(std::int64_t value) {
    return value == INT64_MAX_VALUE ? value : value + 1;
}

// Unlike attribute_enabled, only booleans and numbers can mark a bullet; strings, maps and null
// never do.
bool is_bullet_flag(const Value* value) {
    if (value == nullptr) return false;
    if (const bool* flag = value->as_bool()) return *flag;
    if (const double* number = value->as_number()) return *number != 0 || std::isnan(*number);
    if (const std::int64_t* integer = value->as_integer()) return *integer != 0;
    return false;
}

// The value text of one placeholder, or the format error.
std::variant<std::string, MarkerFormatError> placeholder_value(std::int64_t v, std::int64_t start,
                                                               std::string_view format) {
    // A counter below its level's start, a negative counter or the "none" format writes nothing. A
    // number that spell_number cannot write in the format comes back as the error instead of text.
    if (v < start || v < 0 || format == "none") return std::string();
    if (auto spelled = spell_number(v, format)) return *std::move(spelled);
    return MarkerFormatError{v, std::string(format)};
}

bool is_closing(char c) {
    return c == ')' || c == '.' || c == ':' || c == ']';
}

std::string shortest(double value) {
    return number_text(value);
}

// Each level's start: the plan's, or 1 without one.
LevelCounters level_starts(const std::optional<ListCounterPlan>& plan) {
    LevelCounters starts;
    starts.fill(1);
    if (plan)
        for (std::size_t j = 0; j < LIST_LEVELS; ++j) starts[j] = plan->levels[j].start;
    return starts;
}

// The counters as a marker at `level` shows them. A level above it that no
// item has reached since it last started stands below its start; the text
// still names it, and it counts at its start until an item occurs there: a
// first item at the third level of "%1.%2.%3." reads "1.1.1.", where the
// two numbers left empty would drop their dots and read "1.". The counters
// themselves do not move.
LevelCounters shown_counters(const LevelCounters& counters, const LevelCounters& starts,
                             std::size_t level) {
    LevelCounters shown = counters;
    for (std::size_t j = 0; j < level; ++j)
        if (shown[j] < starts[j]) shown[j] = starts[j];
    return shown;
}

}  // namespace

std::variant<std::string, MarkerFormatError> format_marker_template(
    std::string_view text, const LevelCounters& counters, const std::vector<std::string>& formats,
    const LevelCounters* starts) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Only '%' followed by a digit is a placeholder; any other '%', such as a final one in
        // "100%", is copied as it stands.
        if (c != '%' || i + 1 >= text.size() || text[i + 1] < '0' || text[i + 1] > '9') {
            out += c;
            continue;
        }
        const int digit = text[i + 1] - '0';
        ++i;  // past the digit
        // A closing character right after the digit belongs to the placeholder and is written only
        // when the placeholder wrote text. With counters {3, 0} and starts {1, 1}, "%1.%2)" writes
        // "3" with its ".", then an empty %2 whose ")" is dropped, giving "3.".
        const bool closed = i + 1 < text.size() && is_closing(text[i + 1]);
        // %0 names no level, so it and its closing character are both dropped.
        if (digit == 0) {
            if (closed) ++i;
            continue;
        }
        const auto index = static_cast<std::size_t>(digit - 1);
        // Both arms are views: a string arm would make the default a temporary.
        const std::string_view format =
            index < formats.size() ? std::string_view(formats[index]) : std::string_view("decimal");
        auto value = placeholder_value(counters[index], starts ? (*starts)[index] : 1, format);
        if (auto* error = std::get_if<MarkerFormatError>(&value)) return *error;
        const std::string& written = std::get<std::string>(value);
        out += written;
        if (closed) {
            if (!written.empty()) out += text[i + 1];
            ++i;
        }
    }
    return out;
}

std::optional<ListCounterPlan> plan_list_counters(
    double num_id, const docx_parse::NumberingDefinitions& numbering) {
    const docx_parse::NumberingInstance* instance =
        docx_parse::find_numbering_instance(numbering, num_id);
    if (instance == nullptr) return std::nullopt;
    // Every instance of one abstract list counts on the same counters.
    ListCounterPlan plan;
    plan.key = shortest(instance->abstractNumId);
    for (std::size_t j = 0; j < LIST_LEVELS; ++j) {
        const auto ilvl = static_cast<double>(j);
        const auto level = docx_parse::find_numbering_level(numbering, num_id, ilvl);
        if (!level) continue;
        const auto start_override = docx_parse::find_start_override(numbering, num_id, ilvl);
        // An override replaces the level's own start, and a start that is absent or not finite
        // falls back to 1. The override is also kept apart, so it can restart the list once.
        const std::optional<double> start = start_override ? start_override : level->start;
        plan.levels[j].start = start && std::isfinite(*start) ? clamp_start(*start) : 1;
        if (start_override && std::isfinite(*start_override))
            plan.levels[j].start_override = clamp_start(*start_override);
        plan.levels[j].restart = level->lvlRestart;
    }
    return plan;
}

void restart_deeper_levels(LevelCounters& counters, const ListCounterPlan& plan,
                           std::size_t level) {
    for (std::size_t k = level + 1; k < LIST_LEVELS; ++k) {
        // Resetting to start - 1 makes the next increment land on the start. A missing rule always
        // resets, 0 or NaN never resets, and a negative rule resets. A rule r of 1 or more resets
        // only after an item at a level below r: with r = 1, an item at level 0 resets level 2,
        // but an item at level 1 leaves it alone.
        const std::int64_t reset = plan.levels[k].start - 1;
        const auto& r = plan.levels[k].restart;
        if (!r) {
            counters[k] = reset;
        } else if (*r == 0 || std::isnan(*r)) {
            continue;
        } else if (*r < 1) {
            counters[k] = reset;
        } else if (static_cast<double>(level) <= *r - 1 || static_cast<double>(k) <= *r - 1) {
            counters[k] = reset;
        }
    }
}

MarkerOutcome compute_list_marker(const ValueMap& mark, ListCounters& counters) {
    const auto stored = text_entry(mark, "listMarker");
    auto stored_or_nothing = [&]() -> MarkerOutcome {
        if (stored) return *stored;
        return std::monostate{};
    };
    const Value* num_pr = find_entry(mark, "numPr");
    const auto num_id = map_number(num_pr, "numId");
    // Without a non-zero numId the paragraph is not numbered, so the stored marker, if any, is
    // returned and no counter moves. Bullets also return their stored text, or an empty one,
    // without counting.
    if (!num_id || *num_id == 0) return stored_or_nothing();
    if (is_bullet_flag(find_entry(mark, "listIsBullet"))) return stored.value_or("");
    const double level_value = map_number(num_pr, "ilvl").value_or(0);
    if (!integral_level(level_value)) return std::monostate{};
    const auto level = static_cast<std::size_t>(level_value);

    std::vector<std::string> formats = read_level_formats(mark);
    std::optional<std::string> level_format =
        level < formats.size() ? std::optional(formats[level]) : text_entry(mark, "listNumFmt");

    std::optional<ListCounterPlan> plan;
    if (counters.numbering) plan = plan_list_counters(*num_id, *counters.numbering);
    std::string key;
    if (plan) {
        key = plan->key;
    } else {
        // Without definitions the key is listAbstractNumId, or else the numId, as number text.
        const auto abstract = value_number(find_entry(mark, "listAbstractNumId"));
        key = shortest(abstract.value_or(*num_id));
    }

    if (level_format == "none") {
        // A "none" level neither counts nor changes the counters; it shows the current counters
        // through the stored template. The formats are padded with "decimal" so that this level's
        // own placeholder reads "none" and writes nothing: at level 2 with no texts, they become
        // decimal, decimal, none.
        if (level >= formats.size()) {
            formats.resize(level, "decimal");
            formats.push_back("none");
        }
        const auto found = counters.counters.find(key);
        const LevelCounters current =
            found == counters.counters.end() ? LevelCounters{} : found->second;
        if (!stored) return std::monostate{};
        const LevelCounters starts = level_starts(plan);
        auto marker = format_marker_template(*stored, shown_counters(current, starts, level),
                                             formats, &starts);
        if (auto* error = std::get_if<MarkerFormatError>(&marker)) return *error;
        if (std::get<std::string>(marker).empty()) return std::monostate{};
        return std::get<std::string>(std::move(marker));
    }

    auto [entry, fresh] = counters.counters.try_emplace(key);
    LevelCounters& list = entry->second;
    // A new list starts each level one below its start, or at 0 without a plan, so the first
    // increment reaches the start, or 1.
    if (fresh) {
        list.fill(0);
        if (plan)
            for (std::size_t j = 0; j < LIST_LEVELS; ++j) list[j] = plan->levels[j].start - 1;
    }
    // The instance's start override, from the definitions or, without
    // them, as seeding stored it on the paragraph: it restarts the list once,
    // at the instance's first paragraph at this level.
    std::optional<std::int64_t> start_override;
    if (plan) {
        start_override = plan->levels[level].start_override;
    } else if (const auto start = value_number(find_entry(mark, "listStartOverride"));
               start && std::isfinite(*start)) {
        start_override = clamp_start(*start);
    }
    // applied holds "numId:level" pairs, so an override applies once per instance and level, even
    // though instances share counters. For example, the first level-0 paragraph of an instance
    // with override 10 sets the counter to 9, and the increment then makes it 10.
    const bool first =
        counters.applied.insert(fmt::format("{}:{}", shortest(*num_id), level)).second;
    if (first && start_override) list[level] = *start_override - 1;
    list[level] = saturating_increment(list[level]);
    if (plan) {
        restart_deeper_levels(list, *plan, level);
    } else {
        for (std::size_t k = level + 1; k < LIST_LEVELS; ++k) list[k] = 0;
    }

    if (!stored) {
        std::string marker;
        // Counters from level 0 are joined with dots until one falls below 1, so counters {2, 3}
        // at level 1 give "2.3.". A level-0 counter of 0 gives no digits and falls back to "1.".
        for (std::size_t j = 0; j <= level && list[j] >= 1; ++j) {
            if (j > 0) marker += '.';
            marker += std::to_string(list[j]);
        }
        if (marker.empty()) return std::string("1.");
        return marker + ".";
    }
    // A stored marker with no '%' is fixed text and is returned as it stands, even though the
    // counters have already moved.
    if (stored->find('%') == std::string::npos) return *stored;
    const LevelCounters starts = level_starts(plan);
    auto marker =
        format_marker_template(*stored, shown_counters(list, starts, level), formats, &starts);
    if (auto* error = std::get_if<MarkerFormatError>(&marker)) return *error;
    return std::get<std::string>(std::move(marker));
}

std::optional<ListInfo> list_item_info(WalkState& state, const ValueMap& mark, const Anchor& anchor,
                                       ListCounters& counters) {
    const Value* num_pr = find_entry(mark, "numPr");
    const ValueMap* num_map = num_pr ? num_pr->as_map() : nullptr;
    if (num_map == nullptr || num_map->empty()) return std::nullopt;
    const auto num_id_number = value_number(find_entry(*num_map, "numId"));
    if (!num_id_number || *num_id_number == 0) return std::nullopt;

    ListInfo info;
    info.num_id = value_as_text(find_entry(*num_map, "numId")).value_or("");
    info.abstract_num_id = value_as_text(find_entry(mark, "listAbstractNumId"));
    const auto suffix = value_as_text(find_entry(mark, "listMarkerSuffix"));
    info.suffix = suffix == "space"     ? ListSuffix::Space
                  : suffix == "nothing" ? ListSuffix::Nothing
                                        : ListSuffix::Tab;
    if (const Value* hidden = find_entry(mark, "listMarkerHidden"); hidden && hidden->as_bool())
        info.marker_hidden = *hidden->as_bool();

    const double ilvl = value_number(find_entry(*num_map, "ilvl")).value_or(0);
    auto warn = [&](std::string message) {
        push_diagnostic(state, DiagnosticCode::UnsupportedNumbering, DiagnosticSeverity::Warning,
                        anchor, std::move(message));
    };
    if (!integral_level(ilvl)) {
        warn(fmt::format("Numbering level {} is outside 0..8, so the marker is unresolved.",
                         shortest(ilvl)));
        // A value above 8, including infinity, is pinned to level 8, and any other value is pinned
        // to 0. The marker is left unresolved, and no counter moves.
        info.level = ilvl > 8 ? 8 : 0;
        return info;
    }
    info.level = static_cast<std::uint8_t>(ilvl);

    const std::vector<std::string> formats = read_level_formats(mark);
    const Value* bullet = find_entry(mark, "listIsBullet");
    // Here only a boolean true marks a bullet, which sets the format to "bullet".
    const bool is_bullet = bullet && bullet->as_bool() && *bullet->as_bool();
    std::optional<std::string> format;
    if (is_bullet)
        format = "bullet";
    else if (info.level < formats.size())
        format = formats[info.level];
    else
        format = value_as_text(find_entry(mark, "listNumFmt"));

    // The counters advance here, before the format is checked, so an item whose format is missing
    // or cannot write its number still counts toward later items.
    const MarkerOutcome outcome = compute_list_marker(mark, counters);

    if (!format) {
        warn(fmt::format(
            "Numbering instance {} has no resolved format, so its marker is unresolved.",
            info.num_id));
        return info;
    }
    info.format = *format;
    if (const auto* error = std::get_if<MarkerFormatError>(&outcome)) {
        warn(fmt::format("Number {} cannot be written in format {}, so the marker is unresolved.",
                         error->number, error->format));
        return info;
    }
    if (const auto* text = std::get_if<std::string>(&outcome))
        info.marker = *text;
    else
        info.marker = "";
    return info;
}

}  // namespace docx_edit::walk
