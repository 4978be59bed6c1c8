/*
 * Relationships part text is scanned once for `<Relationship` start tags outside comments,
 * processing instructions and CDATA, recording where each one's Id, Type, Target and TargetMode
 * values lie. Later additions are kept as separate element strings whose spans point into
 * themselves, so `value` reads both kinds alike, and `source_count_` separates found relationships
 * from added ones. Lookups by Id, external hyperlink address and media target build their maps on
 * first use; the Id and media maps are then kept current by `add_relationship`.
 * `load_rels_document` gives the starting text and `commit_rels_document` stores the additions
 * back in one run.
 */
#include "docx_parse/save/rels_document.hpp"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "docx_parse/save/attribute_scan.hpp"
#include "docx_parse/save/text_patch.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/core/expected.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace docx_parse::save {

namespace {

// The starting text for a part the store lacks; its explicit end tag gives additions a place to
// go.
constexpr std::string_view EMPTY_RELATIONSHIPS =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"></Relationships>";
constexpr std::string_view RELATIONSHIPS_END = "</Relationships>";

// The run of ASCII digits at the start of `text` as a number; nothing when
// the run is empty or does not fit 64 bits.
std::optional<std::uint64_t> leading_number(std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && platform::is_ascii_digit(text[digits])) ++digits;
    if (digits == 0) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + digits, value);
    // `from_chars` reports a run too long for 64 bits as out of range, so "99999999999999999999"
    // gives nothing rather than a wrapped value.
    if (error != std::errc() || end != text.data() + digits) return std::nullopt;
    return value;
}

// Spans of the four attributes of one element that sits at `offset`.
RelationshipSpans locate_spans(std::string_view element, std::size_t offset,
                               ValueSpan::Source source, std::size_t element_number) {
    // A missing attribute leaves the span Absent; found ranges are shifted by `offset`, so found
    // spans index the whole text and added ones start within their own element.
    auto span = [&](std::string_view name) {
        ValueSpan out;
        if (auto range = find_attribute(element, name)) {
            out.source = source;
            out.start = offset + range->start;
            out.end = offset + range->end;
            out.element = element_number;
        }
        return out;
    };
    return {span("Id"), span("Type"), span("Target"), span("TargetMode")};
}

// Where markup that holds no elements (a comment, a processing instruction
// or the XML declaration, a CDATA section) starting at `at` ends; `at` itself
// when none starts there, npos when it never ends.
std::size_t skip_markup_without_elements(std::string_view view, std::size_t at) {
    struct Kind {
        std::string_view open;
        std::string_view close;
    };
    // "<?" covers the XML declaration as well as processing instructions.
    constexpr Kind KINDS[] = {{"<!--", "-->"}, {"<?", "?>"}, {"<![CDATA[", "]]>"}};
    for (const Kind& kind : KINDS) {
        if (!view.substr(at).starts_with(kind.open)) continue;
        const std::size_t close = view.find(kind.close, at + kind.open.size());
        // An unclosed comment, instruction or CDATA section yields npos, and the constructor then
        // stops scanning.
        return close == std::string_view::npos ? close : close + kind.close.size();
    }
    return at;
}

}  // namespace

RelsDocument::RelsDocument(std::string text, bool utf8) : text_(std::move(text)), utf8_(utf8) {
    constexpr std::string_view OPEN = "<Relationship";
    const std::string_view view(text_);
    std::size_t cursor = 0;
    while (true) {
        // Only elements the reader sees count: a relationship written inside
        // a comment or a processing instruction is none, and taking it for
        // one would make each save judge the part differently.
        const std::size_t at = view.find('<', cursor);
        if (at == std::string_view::npos) break;
        if (const std::size_t past = skip_markup_without_elements(view, at); past != at) {
            if (past == std::string_view::npos) break;
            cursor = past;
            continue;
        }
        if (!view.substr(at).starts_with(OPEN)) {
            cursor = at + 1;
            continue;
        }
        const std::size_t after = at + OPEN.size();
        // This excludes longer names that share the prefix: for "<Relationships xmlns=...>" the
        // next character is 's', so the root is skipped and only `<Relationship` followed by a
        // blank, '/' or '>' counts.
        if (after < view.size() && !is_xml_blank(view[after]) && view[after] != '/' &&
            view[after] != '>') {
            cursor = after;
            continue;
        }
        // The returned position is taken as the tag's last character, so the element text runs
        // from `at` through `end`.
        const std::size_t end = tag_end(view, at + 1);
        if (end == std::string_view::npos) break;
        relationships_.push_back(
            locate_spans(view.substr(at, end + 1 - at), at, ValueSpan::Source::Text, 0));
        cursor = end + 1;
    }
    // Indexes below this count are relationships found in the text; those at or above it were
    // added, which the Id and hyperlink lookups rely on.
    source_count_ = relationships_.size();

    // Every `Id` counts, in either quote and wherever it stands, so no new
    // ID can repeat one the part already holds.
    std::optional<std::uint64_t> highest;
    for_each_attribute(view, "Id", [&](std::string_view id) {
        if (!id.starts_with("rId")) return;
        auto number = leading_number(id.substr(3));
        if (number && (!highest || *number > *highest)) highest = number;
    });
    // A highest number of 2^64 - 1 leaves no number above it; the next ID
    // then repeats it rather than wrapping to zero.
    if (highest) next_number_ = *highest == UINT64_MAX ? *highest : *highest + 1;
}

// Reading the next ID does not reserve it: only `add_relationship` with an "rId" number moves the
// counter on.
std::string RelsDocument::next_id() const {
    return fmt::format("rId{}", next_number_);
}

std::string_view RelsDocument::value(const ValueSpan& span) const {
    switch (span.source) {
        case ValueSpan::Source::Absent:
            return {};
        case ValueSpan::Source::Text:
            return std::string_view(text_).substr(span.start, span.end - span.start);
        case ValueSpan::Source::Added:
            return std::string_view(added_[span.element]).substr(span.start, span.end - span.start);
    }
    return {};
}

void RelsDocument::add_relationship(std::string id, std::string_view type, std::string_view target,
                                    bool external) {
    // Adding "rId12" while the next number is 8 moves it to 13; a lower number or a non-"rId" ID
    // leaves it as it is.
    if (id.size() > 2 && id.starts_with("rId")) {
        if (auto number = leading_number(std::string_view(id).substr(3));
            number && *number != UINT64_MAX)
            next_number_ = std::max(next_number_, *number + 1);
    }
    // Id and type are written as given and the target must arrive escaped; nothing here escapes
    // them.
    std::string element = fmt::format("<Relationship Id=\"{}\" Type=\"{}\" Target=\"{}\"{}/>", id,
                                      type, target, external ? " TargetMode=\"External\"" : "");
    // The element's index in `added_`, taken before the push, is what its spans name in `element`.
    const std::size_t number = added_.size();
    relationships_.push_back(locate_spans(element, 0, ValueSpan::Source::Added, number));
    added_.push_back(std::move(element));
    const RelationshipSpans& added = relationships_.back();
    // Indexes not built yet are left alone, since building them later scans this element too;
    // `try_emplace` keeps the first entry, so an earlier relationship with the same key wins.
    if (id_index_ && added.id.present())
        id_index_->try_emplace(std::string(value(added.id)), relationships_.size() - 1);
    if (media_targets_ && added.id.present() && added.target.present())
        media_targets_->try_emplace(std::string(media_target_key(value(added.target))),
                                    std::string(value(added.id)));
}

void RelsDocument::ensure_id_index() {
    if (id_index_) return;
    id_index_.emplace();
    // Covers found and added relationships alike, in order, so a duplicate Id maps to its first
    // occurrence.
    for (std::size_t i = 0; i < relationships_.size(); ++i)
        if (relationships_[i].id.present())
            id_index_->try_emplace(std::string(value(relationships_[i].id)), i);
}

std::optional<std::size_t> RelsDocument::relationship_index_by_id(std::string_view id) {
    ensure_id_index();
    auto found = id_index_->find(std::string(id));
    // The index also holds added relationships, but only found ones are returned: an Id first seen
    // in an added element gives nothing.
    if (found == id_index_->end() || found->second >= source_count_) return std::nullopt;
    return found->second;
}

bool RelsDocument::has_id(std::string_view id) {
    ensure_id_index();
    return id_index_->contains(std::string(id));
}

std::optional<std::string> RelsDocument::find_external_hyperlink_id(std::string_view address) {
    if (!hyperlink_targets_) {
        hyperlink_targets_.emplace();
        // Only found relationships are indexed, and the type and target mode must match byte for
        // byte; the target is unescaped so an address compares with decoded text.
        for (std::size_t i = 0; i < source_count_; ++i) {
            const RelationshipSpans& r = relationships_[i];
            if (!r.id.present() || !r.target.present()) continue;
            if (value(r.type) != HYPERLINK_RELATIONSHIP_TYPE || value(r.target_mode) != "External")
                continue;
            hyperlink_targets_->try_emplace(unescape_attribute_value(value(r.target)),
                                            std::string(value(r.id)));
        }
    }
    auto found = hyperlink_targets_->find(std::string(address));
    if (found == hyperlink_targets_->end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> RelsDocument::find_media_target_id(std::string_view target) {
    if (!media_targets_) {
        media_targets_.emplace();
        // No type is checked here: any relationship, found or added, whose target has the same key
        // matches.
        for (const RelationshipSpans& r : relationships_)
            if (r.id.present() && r.target.present())
                media_targets_->try_emplace(std::string(media_target_key(value(r.target))),
                                            std::string(value(r.id)));
    }
    auto found = media_targets_->find(std::string(media_target_key(target)));
    if (found == media_targets_->end()) return std::nullopt;
    return found->second;
}

bool RelsDocument::added_contains(std::string_view needle) const {
    // A plain substring search over the raw element texts, attribute names and markup included.
    for (const std::string& element : added_)
        if (element.find(needle) != std::string::npos) return true;
    return false;
}

std::string_view media_target_key(std::string_view target) {
    // Only one leading prefix is dropped, so "./word/media/a.png" becomes "media/a.png" but
    // "../media/a.png" stays as it is.
    if (target.starts_with("./"))
        target.remove_prefix(2);
    else if (target.starts_with("/"))
        target.remove_prefix(1);
    if (target.starts_with("word/")) target.remove_prefix(5);
    return target;
}

std::optional<RelsText> current_rels_text(const serializer::PartStore& store,
                                          std::string_view part_name) {
    auto bytes = store.current_part_bytes(part_name);
    if (!bytes) return std::nullopt;
    // Text that `editable_part_text` could not give is repaired and flagged, so
    // `rels_text_with_additions` later refuses to store it.
    if (auto text = editable_part_text(*bytes)) return RelsText{std::move(*text), true};
    return RelsText{platform::unicode::sanitize_utf8(*bytes), false};
}

RelsText load_rels_document(const serializer::PartStore& store, std::string_view part_name) {
    auto current = current_rels_text(store, part_name);
    if (!current) return {std::string(EMPTY_RELATIONSHIPS), true};
    RelsText loaded = std::move(*current);
    std::string& text = loaded.text;
    // Only the first "<Relationships" is looked at; when it or its tag end is not found the text
    // is returned unchanged.
    const std::size_t root = text.find("<Relationships");
    if (root == std::string::npos) return loaded;
    const std::size_t end = tag_end(text, root + 1);
    if (end == std::string::npos) return loaded;
    std::size_t back = end;
    while (back > root && is_xml_blank(text[back - 1])) --back;
    if (back == root || text[back - 1] != '/') return loaded;
    // A self-closing root is opened so that elements can go inside it.
    text.erase(back - 1, 1);
    text.insert(end, RELATIONSHIPS_END);
    return loaded;
}

serializer::WriteResult rels_text_with_additions(std::string_view part_name,
                                                 const RelsDocument& document) {
    if (!document.utf8())
        return std::unexpected(serializer::save_error(
            fmt::format("relationships part {} cannot be decoded", part_name)));
    std::string joined;
    // Additions keep the order they were added in.
    for (const std::string& element : document.added_elements()) joined += element;
    auto inserted = insert_before_first(document.text(), RELATIONSHIPS_END, joined);
    if (!inserted)
        return std::unexpected(serializer::save_error(
            fmt::format("relationships part {} has no </Relationships> to add to", part_name)));
    return std::move(*inserted);
}

serializer::CheckResult commit_rels_document(serializer::PartStore& store,
                                             std::string_view part_name,
                                             const RelsDocument& document) {
    // With nothing added the part is not rewritten, so its stored bytes stay as they were even
    // when they could not be decoded.
    if (document.added_elements().empty()) return {};
    // A failure names the part by the store's alias for it.
    store.put_part(part_name, TDX_TRY(rels_text_with_additions(store.alias(part_name), document)));
    return {};
}

std::expected<std::string, DocxReadError> story_rels_path(std::string_view main_part_name,
                                                          std::string_view target) {
    // The target is resolved against the main part first, so the result is the relationships part
    // of the resolved story part.
    std::string resolved = TDX_TRY(resolve_part_target(main_part_name, target));
    return relationships_part_path(resolved);
}

}  // namespace docx_parse::save
