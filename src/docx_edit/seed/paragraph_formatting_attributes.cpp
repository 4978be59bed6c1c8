/*
 * Writes a paragraph mark's formatting keys. ParagraphSources finds the paragraph's own formatting
 * members and its list-rendering values by mark-key slot, from either a JSON paragraph or a parsed
 * record, and write_paragraph_formatting_keys turns them into ParagraphKeys entries. With styles,
 * a key takes the paragraph's own value, else the list's where one is read, else the paragraph
 * style's resolved value; without styles only own and list values count. Both constructors run
 * locate_own before locate_first_line, because the first-line choice reads the own values the
 * first pass finds. A key with no source is written as null rather than left out.
 */
#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "docx_edit/seed/formatting_merge.hpp"
#include "docx_edit/seed/paragraph_attribute_parts.hpp"
#include "docx_edit/seed/record_access.hpp"
#include "docx_parse/model_json/numbering_json.hpp"
#include "docx_parse/model_json/paragraph_formatting_json.hpp"
#include "docx_parse/model_json/text_formatting_json.hpp"
#include "platform/json/record.hpp"

namespace docx_edit::seed {

namespace {

// Read from the paragraph's formatting and, with styles, inherited from the
// paragraph style's resolved properties.
struct InheritableKey {
    std::string_view name;
    std::uint8_t slot;
};

// Every key here follows the plain rule of own value, then style. indentLeft, indentFirstLine,
// hangingIndent, numPr, spacingExplicit and defaultTextFormatting are left out because each has
// its own sources and is written separately below. The array size must match the entry count, or
// the spare entries are zero-filled with an empty name and slot 0.
constexpr std::array<InheritableKey, 23> STYLE_INHERITABLE_KEYS = {{
    {"alignment", paragraph_key("alignment")},
    {"spaceBefore", paragraph_key("spaceBefore")},
    {"spaceAfter", paragraph_key("spaceAfter")},
    {"spaceBeforeLines", paragraph_key("spaceBeforeLines")},
    {"spaceAfterLines", paragraph_key("spaceAfterLines")},
    {"beforeAutospacing", paragraph_key("beforeAutospacing")},
    {"afterAutospacing", paragraph_key("afterAutospacing")},
    {"lineSpacing", paragraph_key("lineSpacing")},
    {"lineSpacingRule", paragraph_key("lineSpacingRule")},
    {"indentRight", paragraph_key("indentRight")},
    {"borders", paragraph_key("borders")},
    {"shading", paragraph_key("shading")},
    {"tabs", paragraph_key("tabs")},
    {"pageBreakBefore", paragraph_key("pageBreakBefore")},
    {"keepNext", paragraph_key("keepNext")},
    {"keepLines", paragraph_key("keepLines")},
    {"widowControl", paragraph_key("widowControl")},
    {"contextualSpacing", paragraph_key("contextualSpacing")},
    {"snapToGrid", paragraph_key("snapToGrid")},
    {"autoSpaceDE", paragraph_key("autoSpaceDE")},
    {"autoSpaceDN", paragraph_key("autoSpaceDN")},
    {"outlineLevel", paragraph_key("outlineLevel")},
    {"bidi", paragraph_key("bidi")},
}};

// An absent value puts a null, not nothing, so the key is still present.
void put(ParagraphKeys& out, std::uint8_t key, const JsonValue* value) {
    out.put(key, copy_or_null(value));
}

// The optional form of the same rule: an empty optional puts a null.
void put(ParagraphKeys& out, std::uint8_t key, std::optional<JsonValue> value) {
    out.put(key, value ? std::move(*value) : JsonValue());
}

// A "numPr" object whose "numId" is the number zero.
bool numbering_is_zero(const JsonValue* num_pr) {
    return num_pr && num_pr->is_object() && is_number_zero(member(num_pr, "numId"));
}

// A value that truthy() rejects and an absent one both become null. No style or list value is read
// for this key.
JsonValue spacing_explicit(const ParagraphSources& sources) {
    std::optional<JsonValue> value = sources.own(paragraph_key("spacingExplicit"));
    return value && truthy(&*value) ? std::move(*value) : JsonValue();
}

JsonValue or_null(std::optional<JsonValue> value) {
    return value ? std::move(*value) : JsonValue();
}

// The paragraph mark's run formatting: the style's run properties under the
// mark's own, the mark's own first laid over its character style.
JsonValue mark_run_formatting(const ParagraphSources& sources, const StyleContext& styles,
                              const ResolvedStyle& resolved) {
    const JsonValue* own = sources.run_properties();
    const auto own_style = sources.run_style_id();
    // Without a character style the mark's own go straight over the style's.
    if (!own_style) return or_null(merge_run_formatting(ptr(resolved.mark_base), own));
    // With a run style, the layers from the bottom up are: the document defaults' rPr, the default
    // character style's rPr, the named run style's rPr, the mark's own, and then that whole stack
    // over the style's mark base. A run style ID that names no style skips only its own layer.
    const JsonValue* character =
        styles.default_character_style ? styles.style(*styles.default_character_style) : nullptr;
    std::optional<JsonValue> layers =
        merge_run_formatting(member(ptr(styles.doc_defaults), "rPr"), member(character, "rPr"));
    if (const JsonValue* style = styles.style(*own_style))
        layers = merge_run_formatting(ptr(layers), member(style, "rPr"));
    const std::optional<JsonValue> mark = merge_run_formatting(ptr(layers), own);
    return or_null(merge_run_formatting(ptr(resolved.mark_base), ptr(mark)));
}

// The style's paragraph properties by paragraph-mark key (every member is
// absent when they are no object with members).
class StyleMembers {
  public:
    // Member positions are cached in the resolved style's paragraph_member_places, one per
    // PARAGRAPH_KEYS entry, when the first StyleMembers is built for that style. Later ones reuse
    // the cache, which relies on the style's properties object staying unchanged. places_ views
    // that vector, so a StyleMembers must not outlive the resolved style.
    explicit StyleMembers(const ResolvedStyle& resolved) {
        const JsonValue* properties = ptr(resolved.paragraph);
        // An absent, non-object or empty properties value leaves members_ null, so every lookup
        // gives nullptr and no cache is built.
        if (!is_filled_object(properties)) return;
        members_ = &properties->as_object();
        std::vector<std::uint32_t>& places = resolved.paragraph_member_places;
        if (!places.empty()) {
            places_ = places;
            return;
        }
        places.reserve(std::size(PARAGRAPH_KEYS));
        for (std::string_view key : PARAGRAPH_KEYS) {
            const JsonValue* found = members_->find(key);
            // A key the style lacks stores NO_MEMBER. Each found member's index comes from
            // place_of, a linear scan by pointer, done once per key per style.
            places.push_back(found ? place_of(found) : ResolvedStyle::NO_MEMBER);
        }
        places_ = places;
    }

    const JsonValue* operator[](std::uint8_t key) const {
        // members_ is checked first because places_ is empty when no properties were found. key
        // must be a slot below the PARAGRAPH_KEYS count.
        if (!members_ || places_[key] == ResolvedStyle::NO_MEMBER) return nullptr;
        return &(*members_)[places_[key]].value;
    }

  private:
    std::uint32_t place_of(const JsonValue* value) const {
        for (std::uint32_t i = 0; i < members_->size(); ++i)
            if (&(*members_)[i].value == value) return i;
        return ResolvedStyle::NO_MEMBER;
    }

    const JsonObject* members_ = nullptr;
    std::span<const std::uint32_t> places_;
};

void write_with_styles(ParagraphKeys& out, const ParagraphSources& sources,
                       const StyleContext& styles) {
    const ResolvedStyle& resolved = styles.resolved(sources.style_id);
    const JsonValue* properties = ptr(resolved.paragraph);
    const bool style = is_filled_object(properties);
    const StyleMembers inherited(resolved);

    // The own value comes first; otherwise the style's member is used, or null when the style has
    // none.
    for (const InheritableKey& key : STYLE_INHERITABLE_KEYS) {
        std::optional<JsonValue> own = sources.own(key.slot);
        if (own)
            out.put(key.slot, std::move(*own));
        else
            put(out, key.slot, inherited[key.slot]);
    }
    out.put(paragraph_key("spacingExplicit"), spacing_explicit(sources));

    const std::optional<JsonValue> own_numbering = sources.own(paragraph_key("numPr"));
    // The paragraph properties have members whenever they have this one.
    const JsonValue* style_numbering = inherited[paragraph_key("numPr")];
    // Numbering is off when the paragraph's own numPr has numId 0 while the style gives a nonzero
    // one. In that case the style's first-line and hanging indents are not inherited, although its
    // left indent still is.
    const bool numbering_off = numbering_is_zero(ptr(own_numbering)) && style_numbering &&
                               !numbering_is_zero(style_numbering);

    // The left indent comes from the paragraph's own value, then the list rendering, then the
    // style. Example: with no own indentLeft and a list value of 720, 720 is written even when the
    // style has a value of its own.
    std::optional<JsonValue> indent_left = sources.own(paragraph_key("indentLeft"));
    if (!indent_left) indent_left = sources.listed(paragraph_key("indentLeft"));
    if (indent_left)
        out.put(paragraph_key("indentLeft"), std::move(*indent_left));
    else
        put(out, paragraph_key("indentLeft"), inherited[paragraph_key("indentLeft")]);

    // style_indents is false when the style has no paragraph properties, so indentFirstLine then
    // falls to null and hangingIndent to false.
    const bool style_indents = style && !numbering_off;
    if (sources.first_line)
        out.put(paragraph_key("indentFirstLine"), *sources.first_line);
    else
        put(out, paragraph_key("indentFirstLine"),
            style_indents ? inherited[paragraph_key("indentFirstLine")] : nullptr);

    // hanging comes from the same source as first_line. When locate_first_line picked a first
    // line, its hanging is used even if that hanging is absent, so the style's hanging is never
    // paired with the paragraph's own first line.
    const JsonValue* hanging = nullptr;
    if (sources.first_line)
        hanging = ptr(sources.hanging);
    else if (style_indents)
        hanging = inherited[paragraph_key("hangingIndent")];
    // hangingIndent is never null: with no source it is false.
    out.put(paragraph_key("hangingIndent"), hanging ? *hanging : JsonValue(false));

    out.put(paragraph_key("defaultTextFormatting"),
            mark_run_formatting(sources, styles, resolved));

    // The style's numbering is copied to both numPr and numPrFromStyle only when the paragraph has
    // no numPr of its own and the style's numId is not zero. Otherwise neither key is written
    // here.
    if (!own_numbering && style_numbering && !numbering_is_zero(style_numbering)) {
        out.put(paragraph_key("numPr"), *style_numbering);
        out.put(paragraph_key("numPrFromStyle"), *style_numbering);
    }
}

// Only the paragraph's own values and its list rendering count here. contextualSpacing is not
// written at all, numPr and numPrFromStyle are not written, and defaultTextFormatting is the
// mark's own run properties, unmerged.
void write_without_styles(ParagraphKeys& out, const ParagraphSources& sources) {
    for (const InheritableKey& key : STYLE_INHERITABLE_KEYS)
        if (key.name != "contextualSpacing") put(out, key.slot, sources.own(key.slot));
    out.put(paragraph_key("spacingExplicit"), spacing_explicit(sources));
    std::optional<JsonValue> indent_left = sources.own(paragraph_key("indentLeft"));
    if (!indent_left) indent_left = sources.listed(paragraph_key("indentLeft"));
    put(out, paragraph_key("indentLeft"), std::move(indent_left));
    put(out, paragraph_key("indentFirstLine"), sources.first_line);
    const JsonValue* hanging = sources.first_line ? ptr(sources.hanging) : nullptr;
    out.put(paragraph_key("hangingIndent"), hanging ? *hanging : JsonValue(false));
    put(out, paragraph_key("defaultTextFormatting"), sources.run_properties());
}

// The field of the record's table under each mark key of the same name, or
// null; found once, so a paragraph's own values are read by the table's
// writers without a lookup by key.
template <std::size_t N>
std::array<const platform::json::FieldDesc*, N> fields_by_key(
    const platform::json::RecordShape& shape, const std::string_view (&keys)[N]) {
    std::array<const platform::json::FieldDesc*, N> fields{};
    for (std::size_t k = 0; k < N; ++k) fields[k] = platform::json::field_of(shape, keys[k]);
    return fields;
}

// Built once, on the first call, and indexed by mark-key slot. An entry is null where the
// list-rendering record has no field of that key's name.
const auto& list_rendering_fields() {
    static const auto fields = fields_by_key(
        docx_parse::LIST_RENDERING.shape(), PARAGRAPH_KEYS);
    return fields;
}

// No field or no record gives nullopt. Object and array values are passed through
// without_spare_room.
std::optional<JsonValue> field_value(const platform::json::FieldDesc* field, const void* record) {
    if (!field || !record) return std::nullopt;
    std::optional<JsonValue> value = platform::json::field_to_value(*field, record);
    if (value && (value->is_object() || value->is_array()))
        *value = without_spare_room(std::move(*value));
    return value;
}

}  // namespace

// The JSON form keeps formatting only when it is an object, and list rendering only when it is a
// non-empty object. The style ID is the formatting's styleId text, if it has one.
ParagraphSources::ParagraphSources(const JsonValue& paragraph) {
    const JsonValue* formatting = member(paragraph, "formatting");
    formatting_ = formatting && formatting->is_object() ? formatting : nullptr;
    const JsonValue* list = member(paragraph, "listRendering");
    list_rendering_ = is_filled_object(list) ? list : nullptr;
    style_id = text_member(formatting_, "styleId");
    locate_own();
    locate_first_line();
}

// List rendering stays a record and is read field by field in listed(). formatting_ then points
// into formatting_value_, which this object holds, so both constructors share locate_own.
ParagraphSources::ParagraphSources(const docx_parse::Paragraph& paragraph)
    : formatting_record_(paragraph.formatting ? &*paragraph.formatting : nullptr),
      list_record_(paragraph.listRendering ? &*paragraph.listRendering : nullptr) {
    if (formatting_record_) {
        style_id = optional_view(formatting_record_->styleId);
        // Written whole once: one pass of the record's table over its
        // fields, instead of a lookup of each mark key's field.
        formatting_value_ =
            record_value_without_spare_room(docx_parse::PARAGRAPH_FORMATTING, *formatting_record_);
        formatting_ = &*formatting_value_;
    }
    locate_own();
    locate_first_line();
}

namespace {

// For each first byte, the first mark key that does not sort before it.
constexpr std::array<std::uint8_t, 256> FIRST_KEY_FROM = [] {
    // Built at compile time in one pass. key only moves forward as byte grows, so this needs
    // PARAGRAPH_KEYS sorted. Bytes above every key's first byte map to the key count.
    std::array<std::uint8_t, 256> from{};
    std::size_t key = 0;
    for (std::size_t byte = 0; byte < from.size(); ++byte) {
        while (key < std::size(PARAGRAPH_KEYS) &&
               static_cast<unsigned char>(PARAGRAPH_KEYS[key][0]) < byte)
            ++key;
        from[byte] = static_cast<std::uint8_t>(key);
    }
    return from;
}();

}  // namespace

void ParagraphSources::locate_own() {
    if (!formatting_) return;
    // The members and the keys are both in byte order: one walk of the two,
    // which skips to each member's first byte.
    std::size_t key = 0;
    // key never moves back, so a member that comes after a larger name is not matched. Empty names
    // are skipped, and the walk stops once every key has been passed.
    for (const auto& m : formatting_->as_object()) {
        const std::string_view name = m.key;
        if (name.empty()) continue;
        // The table jump can only move key forward, because max keeps the position already
        // reached.
        key = std::max<std::size_t>(key, FIRST_KEY_FROM[static_cast<unsigned char>(name[0])]);
        while (key < std::size(PARAGRAPH_KEYS) && PARAGRAPH_KEYS[key] < name) ++key;
        if (key == std::size(PARAGRAPH_KEYS)) break;
        // own_ holds pointers into formatting_, which stay valid only while that JSON value lives.
        if (PARAGRAPH_KEYS[key] == name) own_[key] = &m.value;
    }
}

// The record form reads the slot's field from the list-rendering record. The JSON form copies the
// list-rendering member of the same name.
std::optional<JsonValue> ParagraphSources::listed(std::uint8_t key) const {
    if (list_record_) return field_value(list_rendering_fields()[key], list_record_);
    return copy_of(member(list_rendering_, PARAGRAPH_KEYS[key]));
}

// The record form gives no ID when runProperties is absent. The JSON form also needs runProperties
// to be a non-empty object.
std::optional<std::string_view> ParagraphSources::run_style_id() const {
    if (formatting_record_)
        return formatting_record_->runProperties
                   ? optional_view(formatting_record_->runProperties->styleId)
                   : std::nullopt;
    const JsonValue* own = member(formatting_, "runProperties");
    return is_filled_object(own) ? text_member(own, "styleId") : std::nullopt;
}

// The first-line indent and its hanging value come as a pair from one source: a nonzero own value
// wins, then the list rendering's, then an own zero. Example: own 0 with a list value of 360 picks
// 360 and the list's hanging; own 0 with no list value keeps 0 and the own hanging. When neither
// is present, both stay empty.
void ParagraphSources::locate_first_line() {
    std::optional<JsonValue> own = this->own(paragraph_key("indentFirstLine"));
    std::optional<JsonValue> listed = this->listed(paragraph_key("indentFirstLine"));
    if (own && !is_number_zero(&*own)) {
        first_line = std::move(own);
        hanging = this->own(paragraph_key("hangingIndent"));
    } else if (listed) {
        first_line = std::move(listed);
        hanging = this->listed(paragraph_key("hangingIndent"));
    } else if (own) {
        first_line = std::move(own);
        hanging = this->own(paragraph_key("hangingIndent"));
    }
}

void write_paragraph_formatting_keys(ParagraphKeys& out, const ParagraphSources& sources,
                                     const StyleContext& styles) {
    // Which writer runs depends only on has_styles, not on whether this paragraph names a style.
    if (styles.has_styles)
        write_with_styles(out, sources, styles);
    else
        write_without_styles(out, sources);
}

}  // namespace docx_edit::seed
