/*
 * Reads the editing document's values into export facts: lookups that treat null and undefined as
 * absent, the on/off reading of an attribute, formatting marks in one fixed order, links,
 * tracked-change facts, numbers taken from numbers or texts, and UTF-16-aware cuts. Run attributes
 * are found by binary search over sorted keys, while paragraph-level maps use their own lookup.
 * Once the projections have built inlines, coalesce_text_inlines joins neighbouring text pieces
 * that carry the same facts and contiguous ranges, compacting the list in place.
 */
#include "docx_edit/export_walk/inline_readers.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "docx_edit/export_walk/value_text.hpp"
#include "platform/core/utf8.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace docx_edit::walk {

namespace {

bool present(const Value* value) {
    return value != nullptr && !value->is_null() && !value->is_undefined();
}

// The underline mark of a value: a map's "style" ("single" without one,
// none for "none"), any other enabled value "single".
std::optional<FormattingMark> underline_mark(const Value* value) {
    // A map is read for its style alone, and its "enabled" entry is not consulted here: {style:
    // "double"} gives UnderlineMark{"double"}, and a map without a string "style" gives "single".
    if (const ValueMap* map = value ? value->as_map() : nullptr) {
        std::string style = text_entry(*map, "style").value_or("single");
        if (style == "none") return std::nullopt;
        return UnderlineMark{std::move(style)};
    }
    if (attribute_enabled(value)) return UnderlineMark{"single"};
    return std::nullopt;
}

// Get maps a key to a Value pointer or null, so run attributes and paragraph maps share one order
// and one set of rules; each mark appears at most once.
template <typename Get>
std::vector<FormattingMark> marks_of(Get get) {
    std::vector<FormattingMark> marks;
    if (attribute_enabled(get("bold"))) marks.emplace_back(BoldMark{});
    if (attribute_enabled(get("italic"))) marks.emplace_back(ItalicMark{});
    if (auto underline = underline_mark(get("underline"))) marks.push_back(std::move(*underline));
    if (attribute_enabled(get("strike"))) marks.emplace_back(StrikeMark{});
    if (attribute_enabled(get("subscript"))) marks.emplace_back(SubscriptMark{});
    if (attribute_enabled(get("superscript"))) marks.emplace_back(SuperscriptMark{});
    if (attribute_enabled(get("hidden"))) marks.emplace_back(HiddenMark{});
    return marks;
}

// A text range joins only another text range in the same story and view that starts where it ends:
// [0,5) and [5,9) adjoin, but [0,5) and [6,9) do not. A range never adjoins a non-range, and two
// non-range anchors must be equal.
bool anchors_adjoin(const Anchor& last, const Anchor& next) {
    const auto* a = std::get_if<TextRange>(&last.kind);
    const auto* b = std::get_if<TextRange>(&next.kind);
    if (a != nullptr || b != nullptr)
        return a != nullptr && b != nullptr && a->story == b->story && a->view == b->view &&
               a->end == b->start;
    return last == next;
}

bool mergeable(const Inline& last, const Inline& next) {
    return std::holds_alternative<TextInline>(last.kind) &&
           std::holds_alternative<TextInline>(next.kind) && last.marks == next.marks &&
           last.link == next.link && last.revisions == next.revisions &&
           anchors_adjoin(last.anchor, next.anchor);
}

}  // namespace

// This is a binary search, so the attribute list must be sorted by key in ascending order or a
// present key can be missed. The comparator takes the entry first and the key second, as
// lower_bound requires.
const Value* find_attribute(const Attrs& attributes, std::string_view key) {
    const auto it = std::lower_bound(
        attributes.begin(), attributes.end(), key,
        [](const auto& entry, std::string_view k) { return std::string_view(entry.first) < k; });
    return it != attributes.end() && it->first == key ? &it->second : nullptr;
}

const Value* find_entry(const ValueMap& map, std::string_view key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

const Value* find_present(const Attrs& attributes, std::string_view key) {
    const Value* value = find_attribute(attributes, key);
    return present(value) ? value : nullptr;
}

const Value* find_present(const ValueMap& map, std::string_view key) {
    const Value* value = find_entry(map, key);
    return present(value) ? value : nullptr;
}

std::optional<std::string> text_entry(const ValueMap& map, std::string_view key) {
    const Value* value = find_entry(map, key);
    if (value == nullptr || !value->as_string()) return std::nullopt;
    return std::string(*value->as_string());
}

bool attribute_enabled(const Value* value) {
    if (!present(value)) return false;
    if (const bool* flag = value->as_bool()) return *flag;
    if (const double* number = value->as_number()) return *number != 0 || std::isnan(*number);
    if (const std::int64_t* integer = value->as_integer()) return *integer != 0;
    if (const ValueMap* map = value->as_map()) {
        const Value* enabled = find_entry(*map, "enabled");
        return enabled == nullptr || enabled->as_bool() == nullptr || *enabled->as_bool();
    }
    return true;
}

std::vector<FormattingMark> chunk_formatting_marks(const Attrs& attributes) {
    return marks_of([&](std::string_view key) { return find_attribute(attributes, key); });
}

// vertAlign takes the place of any "subscript" or "superscript" keys. With vertAlign
// "superscript", the lookup for "superscript" returns the static true value and "subscript"
// returns null, so only SuperscriptMark is added.
std::vector<FormattingMark> formatting_marks(const ValueMap& attributes) {
    static const Value ON(true);
    const auto vertical = value_as_text(find_entry(attributes, "vertAlign"));
    return marks_of([&](std::string_view key) -> const Value* {
        if (key == "subscript" || key == "superscript") return vertical == key ? &ON : nullptr;
        return find_entry(attributes, key);
    });
}

// A string link carries no title. A map's href goes through value_as_text, and an empty result
// gives no link.
std::optional<Link> link_from_attribute(const Value* value) {
    if (value == nullptr) return std::nullopt;
    if (const auto href = value->as_string()) {
        if (href->empty()) return std::nullopt;
        return Link{std::string(*href), std::nullopt};
    }
    const ValueMap* map = value->as_map();
    if (map == nullptr) return std::nullopt;
    auto href = value_as_text(find_entry(*map, "href"));
    if (!href || href->empty()) return std::nullopt;
    return Link{std::move(*href), value_as_text(find_entry(*map, "tooltip"))};
}

Revision read_revision_info(const Value* value, bool insertion,
                            const std::set<std::string, std::less<>>* move_keys) {
    Revision revision;
    revision.kind = insertion ? RevisionKind::Insertion : RevisionKind::Deletion;
    const ValueMap* facts = value ? value->as_map() : nullptr;
    // Facts nested under a map-valued "info" entry replace the outer map, whose own entries are
    // then ignored.
    if (facts != nullptr)
        if (const Value* info = find_entry(*facts, "info"); info && info->as_map())
            facts = info->as_map();
    if (facts != nullptr && !facts->empty()) {
        const Value* id = find_entry(*facts, "id");
        // "revisionId" is read only when "id" is missing altogether; an "id" entry holding null
        // still blocks it.
        if (id == nullptr) id = find_entry(*facts, "revisionId");
        std::optional<std::string> id_text;
        // An id counts only as a string, an integer or a finite number. Author and date are read
        // only once an id is accepted, so a revision without an id carries none of the three, and
        // non_empty turns empty texts into absent ones.
        if (id != nullptr && (id->as_string() || id->as_integer() ||
                              (id->as_number() && std::isfinite(*id->as_number()))))
            id_text = value_as_text(id);
        if (id_text) {
            revision.id = non_empty(std::move(id_text));
            revision.author = non_empty(text_entry(*facts, "author"));
            revision.date = non_empty(text_entry(*facts, "date"));
        }
    }
    if (move_keys != nullptr) {
        // The parts are joined in order with U+0001, and absent parts count as empty: an insertion
        // with id "7", author "A" and no date looks up "ins", U+0001, "7", U+0001, "A", U+0001.
        std::string key = insertion ? "ins" : "del";
        for (const auto* part : {&revision.id, &revision.author, &revision.date}) {
            key += '\x01';
            key += part->value_or("");
        }
        if (move_keys->contains(key))
            revision.kind = insertion ? RevisionKind::MoveTo : RevisionKind::MoveFrom;
    }
    return revision;
}

std::pair<std::string_view, std::string_view> split_utf16(std::string_view text,
                                                          std::uint64_t count) {
    // When count falls between the two units of a surrogate pair, the cut moves past that whole
    // character: "a😀b" cut at 2 units gives head "a😀" and tail "b". The min keeps the cut inside
    // the text when count exceeds its length.
    const auto cut = platform::unicode::utf8_cut(text, count);
    std::size_t at = cut.byte;
    if (cut.inside_pair && at < text.size()) platform::next_scalar(text, at);
    at = std::min(at, text.size());
    return {text.substr(0, at), text.substr(at)};
}

std::uint64_t utf16_length(std::string_view text) {
    return platform::unicode::utf16_length(text);
}

std::vector<Inline> coalesce_text_inlines(std::vector<Inline> inlines) {
    // Merged in place: the list is kept for the whole export, so it holds
    // no second copy and no room for the items merged away.
    std::size_t kept = 0;
    // kept is the write position. Items before it are final, and each item either merges into
    // inlines[kept - 1] or moves down to kept.
    for (std::size_t i = 0; i < inlines.size(); ++i) {
        Inline& item = inlines[i];
        if (kept > 0 && mergeable(inlines[kept - 1], item)) {
            Inline& last = inlines[kept - 1];
            std::get<TextInline>(last.kind).text += std::get<TextInline>(item.kind).text;
            // mergeable allows a range anchor only when both anchors are ranges, so the item's
            // range is always there to read. The merged range then runs from the first start to
            // the last end.
            if (auto* range = std::get_if<TextRange>(&last.anchor.kind))
                range->end = std::get<TextRange>(item.anchor.kind).end;
            continue;
        }
        if (kept != i) inlines[kept] = std::move(item);
        ++kept;
    }
    inlines.erase(inlines.begin() + static_cast<std::ptrdiff_t>(kept), inlines.end());
    // Capacity is released only when less than three quarters of it is used: 6 items in room for
    // 10 give 24 < 30 and shrink, while 8 give 32 and keep it.
    if (inlines.size() * 4 < inlines.capacity() * 3) inlines.shrink_to_fit();
    return inlines;
}

std::string inline_control_key(std::string_view story, std::string_view para_id,
                               std::uint64_t number) {
    return fmt::format("{}|{}|{}", story, para_id, number);
}

std::string indexed_key(std::string_view text, std::uint64_t number) {
    return fmt::format("{}|{}", text, number);
}

std::optional<double> value_number(const Value* value) {
    if (value == nullptr) return std::nullopt;
    if (const double* number = value->as_number()) return *number;
    if (const std::int64_t* integer = value->as_integer()) return static_cast<double>(*integer);
    const auto text = value->as_string();
    if (!text || text->empty()) return std::nullopt;
    std::string_view digits = *text;
    // from_chars does not accept a leading '+', so one is dropped first unless a '-' follows.
    // "+2.5" reads 2.5, while "+-1" and a lone "+" are left as they are and fail to parse;
    // trailing text such as "2.5px" also fails as a whole.
    if (digits.front() == '+' && digits.size() > 1 && digits[1] != '-') digits.remove_prefix(1);
    double parsed = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return parsed;
}

std::string number_text(double value) {
    const Value number(value);
    return *value_as_text(&number);
}

std::optional<std::string> non_empty(std::optional<std::string> text) {
    if (text && text->empty()) return std::nullopt;
    return text;
}

bool opens_region(std::string_view kind) {
    return kind == "table" || kind == "blockSdt" || kind == "pageBreak" || kind == "columnBreak";
}

}  // namespace docx_edit::walk
