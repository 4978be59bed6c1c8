/*
 * Builds the metadata record that each primitive of a text slice carries back to the document, and
 * the small text and number helpers that record needs. run_base_metadata copies the slice's range,
 * block identity, order and bidi level, then adds language, comment ids, revision, hyperlink,
 * field and note reference, each only when the run has it. The helpers in the unnamed namespace
 * pick the language, trim field text and copy link attributes. No function keeps state; each reads
 * only its arguments.
 */
#include "docx_layout/display_build/run_metadata.hpp"

#include <limits>

#include "docx_layout/display_build/display_build_seams.hpp"
#include "platform/core/utf8.hpp"
#include "platform/json/number_format.hpp"
#include "platform/unicode/scalar_prefix.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_layout {

namespace {

// Upper bound handed to truncate_chars for a field's raw type and its instruction text.
inline constexpr std::size_t RUN_METADATA_MAX_FIELD_CHARS = 1024;

// A right-to-left slice (odd bidi level) looks at the bidi tag first, any other slice at the east
// Asian tag. Either way, an absent tag falls back to the Latin one: level 1 with no bidi tag and
// Latin "en-US" gives "en-US".
std::optional<std::string> run_metadata_language(const TextSlice& slice) {
    if (!slice.run.language) return std::nullopt;
    const RunLanguageIn& language = *slice.run.language;
    const std::optional<std::string>& first =
        slice.bidi_level % 2 == 1 ? language.bidi : language.east_asia;
    return first ? first : language.latin;
}

// Missing and empty text both leave the field member unset, so an empty string is never stored.
std::optional<std::string> run_metadata_field_text(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    return platform::unicode::truncate_chars(*text, RUN_METADATA_MAX_FIELD_CHARS);
}

// The href is stored only when safe_link_target returns a value; otherwise href stays unset while
// the other link members are still copied. A missing history flag is written as false.
void run_metadata_link(PrimitiveMetadata& meta, const HyperlinkIn& link) {
    if (link.href)
        if (std::optional<std::string> safe = safe_link_target(*link.href))
            meta.href = std::move(*safe);
    if (link.tooltip) {
        meta.tooltip = *link.tooltip;
        meta.link_title = *link.tooltip;
    }
    if (link.target) meta.link_target = *link.target;
    meta.link_history = link.history.value_or(false);
    if (link.doc_location) meta.link_doc_location = *link.doc_location;
}

}  // namespace

// Twenty-four bytes hold the longest int64 text, "-9223372036854775808" at 20 characters. The
// count returned by format_signed bounds the string.
std::string signed_decimal_text(std::int64_t value) {
    char digits[24];
    return std::string(digits, platform::json::format_signed(value, digits));
}

// counter is the UTF-16 offset of the current character, and a scalar above U+FFFF advances it by
// two. With "a😀b", start 1 and end 2, the emoji spans units 1 to 3 and is dropped, and the loop
// stops before "b", giving an empty string.
std::string utf16_range_text(std::string_view text, std::uint64_t start, std::uint64_t end) {
    std::string out;
    std::uint64_t counter = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t from = pos;
        const char32_t c = platform::next_scalar(text, pos);
        const std::uint64_t next = counter + (c > 0xFFFF ? 2 : 1);
        if (counter >= start && next <= end) out.append(text.substr(from, pos - from));
        // Once the offset reaches end no later character can fit, so the rest of the text is not
        // decoded.
        if (counter >= end) break;
        counter = next;
    }
    return out;
}

// b is clamped to INT64_MAX before the add. b is never negative, so the sum can only overflow
// upward, and MAX is the only value it is clamped to. For example, a = -5 with a huge b gives MAX
// - 5.
std::int64_t saturating_position(std::int64_t a, std::uint64_t b) {
    constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
    const std::int64_t step =
        b > static_cast<std::uint64_t>(MAX) ? MAX : static_cast<std::int64_t>(b);
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, step, &sum) ? MAX : sum;
}

PrimitiveMetadata run_base_metadata(const TextSlice& slice) {
    const RunAttrsIn& run = slice.run;
    PrimitiveMetadata meta;
    meta.doc_start = slice.doc_start;
    meta.doc_end = slice.doc_end;
    meta.block_id = slice.identity.block_id;
    meta.block_key = slice.identity.block_key;
    // The slice's own order is used when it tests true; otherwise the run's is used.
    meta.logical_order = slice.logical_order ? slice.logical_order : run.logical_order;
    // A measured slice reports the level it was resolved to; an unmeasured one keeps the run's
    // optional level.
    meta.bidi_level =
        slice.measured ? std::optional<std::uint8_t>(slice.bidi_level) : run.bidi_level;
    meta.lang = run_metadata_language(slice);
    // Ids become decimal strings through signed_decimal_text; an empty list leaves comment_ids
    // unset instead of storing an empty vector.
    if (run.comment_ids && !run.comment_ids->empty()) {
        std::vector<std::string>& ids = meta.comment_ids.emplace();
        ids.reserve(run.comment_ids->size());
        for (const std::int64_t id : *run.comment_ids) ids.push_back(signed_decimal_text(id));
    }
    // When both revision flags are set the record is an insertion. A missing author, date or
    // revision id becomes an empty string.
    if (run.is_insertion == true || run.is_deletion == true) {
        meta.revision = Revision{
            .author = run.change_author.value_or(std::string()),
            .date = run.change_date.value_or(std::string()),
            .revision_id =
                run.change_revision_id ? signed_decimal_text(*run.change_revision_id) : "",
            .kind = run.is_insertion == true ? RevisionKind::Ins : RevisionKind::Del,
        };
    }
    if (run.hyperlink) run_metadata_link(meta, *run.hyperlink);
    if (slice.field) {
        meta.field = FieldMetadata{
            .category = slice.field->field_type,
            .type = run_metadata_field_text(slice.field->raw_type),
            .instruction = run_metadata_field_text(slice.field->instruction),
        };
    }
    // A footnote reference wins over an endnote reference when the run has both.
    if (run.footnote_ref_id)
        meta.note_ref = NoteRefMetadata{.kind = "footnote", .id = *run.footnote_ref_id};
    else if (run.endnote_ref_id)
        meta.note_ref = NoteRefMetadata{.kind = "endnote", .id = *run.endnote_ref_id};
    if (run.inline_sdt_widget) meta.inline_sdt_widget = *run.inline_sdt_widget;
    return meta;
}

// The source range is written only for measured slices. Ascent and descent are 0.8 and 0.2 of
// font_size, so 16 px gives 12.8 and 3.2.
HighlightSliceMetadata highlight_slice_metadata(const TextSlice& slice, double font_size) {
    HighlightSliceMetadata out;
    if (slice.measured) {
        out.source_start = slice.source_start;
        out.source_end = slice.source_end;
    }
    out.ascent = round3_number(0.8 * font_size);
    out.descent = round3_number(0.2 * font_size);
    bool trailing_space = false;
    if (!slice.text.empty()) {
        std::size_t pos = slice.text.size() - 1;
        while (pos > 0 && (static_cast<unsigned char>(slice.text[pos]) & 0xC0) == 0x80) --pos;
        trailing_space =
            platform::unicode::is_unicode_space(platform::next_scalar(slice.text, pos));
    }
    out.includes_trailing_whitespace = trailing_space;
    return out;
}

}  // namespace docx_layout
