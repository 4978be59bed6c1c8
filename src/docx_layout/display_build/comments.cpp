// Comment state, applied once every page is built: commented primitives
// get their comment's status, author, colour and thread; ranges of resolved
// comments are dropped, active ones tinted with their author's colour; and
// revision underlines and strikes take their author's colour.

#include <array>
#include <charconv>
#include <string>

#include "docx_layout/display_build/display_build_seams.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/core/utf8.hpp"

namespace docx_layout {

namespace {

// Eight fallback colours for authors without their own; comment_author_color picks entry
// palette_index mod 8, so index 10 gives entry 2 and a missing index gives entry 0.
constexpr std::array<std::string_view, 8> COMMENT_PALETTE{
    "#c67c00", "#1565c0", "#6a1b9a", "#00838f", "#ad1457", "#2e7d32", "#5d4037", "#455a64"};
// Limit handed to first_scalars for each name, date and text copied from a thread or reply into
// the metadata.
constexpr std::size_t COMMENT_MAX_TEXT_CHARS = 512;
// At most this many replies are listed per thread, while reply_count keeps the full number: 20
// replies give reply_count 20 and 16 entries.
constexpr std::size_t COMMENT_MAX_REPLIES = 16;

// A signed decimal: one optional sign, then digits only, without overflow.
std::optional<std::int64_t> comment_id(std::string_view text) {
    // from_chars takes no '+', so one is stripped here; "+-5" is then refused rather than read as
    // -5. A bare "-5" goes to from_chars as is. Empty text, trailing characters ("12a") and values
    // beyond int64 all give none.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Missing or empty text gives none, so the metadata leaves the field out instead of carrying an
// empty string.
std::optional<std::string> comment_text(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    return std::string(platform::first_scalars(*text, COMMENT_MAX_TEXT_CHARS));
}

// "rgba(r, g, b, 0.15)" for six hexadecimal digits, else the colour as given.
std::string comment_tint(std::string_view color) {
    // The '#' is optional. "#ff8000" gives "rgba(255, 128, 0, 0.15)"; shorthand such as "#abc", a
    // named colour, or any pair for which ascii_hex_byte returns a negative value comes back
    // unchanged.
    std::string_view digits = color.starts_with('#') ? color.substr(1) : color;
    if (digits.size() != 6) return std::string(color);
    std::array<int, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        rgb[i] = platform::ascii_hex_byte(digits[2 * i], digits[2 * i + 1]);
        if (rgb[i] < 0) return std::string(color);
    }
    return "rgba(" + std::to_string(rgb[0]) + ", " + std::to_string(rgb[1]) + ", " +
           std::to_string(rgb[2]) + ", 0.15)";
}

// The author is the lowest author index matched by any of the ids, or the only author when there
// is exactly one and nothing matched. The thread is the first one found for an id that parses as a
// number. The author id comes from the author entry, else from the thread.
CommentMetadata comment_metadata(const std::vector<std::string>& ids, const CommentState& state,
                                 bool resolved) {
    const std::vector<CommentAuthorIn>& authors = state.authors();
    std::size_t entry = authors.size();
    for (const std::string& id : ids) entry = std::min(entry, state.author_by_id(id));
    // Example: ids {"9"} with no match and a single author entry give entry 0; with two entries
    // nothing is chosen.
    if (entry == authors.size() && authors.size() == 1) entry = 0;
    const CommentAuthorIn* author = entry < authors.size() ? &authors[entry] : nullptr;
    const CommentThreadIn* thread = nullptr;
    for (const std::string& id : ids) {
        if (const auto number = comment_id(id))
            if ((thread = state.thread(*number))) break;
    }
    // The palette index and colour are set only when an author was found. comment_author_color
    // always yields a colour, so every comment with an author gets one.
    CommentMetadata metadata{.status = resolved ? "resolved" : "active"};
    if (author && author->id)
        metadata.author_id = author->id;
    else if (thread)
        metadata.author_id = comment_text(thread->author_id);
    if (author) {
        metadata.palette_index = author->palette_index;
        metadata.color = comment_author_color(*author);
    }
    if (thread) {
        metadata.author_name = comment_text(thread->author_name);
        metadata.date = comment_text(thread->date);
        metadata.text = comment_text(thread->text);
        metadata.reply_count = thread->replies.size();
        const std::size_t listed = std::min(thread->replies.size(), COMMENT_MAX_REPLIES);
        metadata.replies.reserve(listed);
        for (std::size_t i = 0; i < listed; ++i) {
            const CommentReplyIn& reply = thread->replies[i];
            metadata.replies.push_back({.author_name = comment_text(reply.author_name),
                                        .date = comment_text(reply.date),
                                        .text = comment_text(reply.text)});
        }
    }
    return metadata;
}

// False when the primitive is dropped.
bool comment_state_for_primitive(Primitive& primitive, const CommentState& state) {
    // Line primitives are kept as they are, before their metadata is touched.
    if (std::holds_alternative<LinePrimitive>(primitive.kind)) return true;
    PrimitiveMetadata& metadata = primitive.metadata();
    auto* decoration = std::get_if<DecorationPrimitive>(&primitive.kind);
    if (metadata.comment_ids) {
        const std::vector<std::string>& ids = *metadata.comment_ids;
        // Resolved only when there is at least one id and every id parses and is in the resolved
        // set. Ids {"3","7"} with only 3 resolved stay active.
        bool resolved = !ids.empty() && state.any_resolved();
        for (const std::string& id : ids) {
            const auto number = comment_id(id);
            if (!number || !state.resolved(*number)) resolved = false;
        }
        metadata.comment = comment_metadata(ids, state, resolved);
        // Only the comment-range highlight is dropped for a resolved comment. Other commented
        // primitives stay and carry status "resolved".
        if (decoration && decoration->deco == DecorationKind::CommentRange) {
            if (resolved) return false;
            if (metadata.comment->color) decoration->color = comment_tint(*metadata.comment->color);
        }
    }
    if (decoration &&
        (decoration->deco == DecorationKind::Underline || decoration->deco == DecorationKind::Strike) &&
        metadata.revision) {
        const std::string& author = metadata.revision->author;
        // The revision author is matched against author names and ids alike, and the lower of the
        // two indexes wins. No match leaves the decoration's own colour.
        const std::size_t entry = std::min(state.author_by_name(author), state.author_by_id(author));
        if (entry < state.authors().size())
            decoration->color = comment_author_color(state.authors()[entry]);
    }
    return true;
}

}  // namespace

// The state keeps references to both vectors and string_view keys into their ids and names, so
// they must outlive it unchanged. try_emplace keeps the first entry of a duplicated id or name.
CommentState::CommentState(const std::vector<std::int64_t>& resolved_ids,
                           const std::vector<CommentAuthorIn>& authors,
                           const std::vector<CommentThreadIn>& threads)
    : resolved_(resolved_ids.begin(), resolved_ids.end()), authors_(authors), threads_(threads) {
    for (std::size_t i = 0; i < authors.size(); ++i) {
        if (authors[i].id) authors_by_id_.try_emplace(*authors[i].id, i);
        if (authors[i].name) authors_by_name_.try_emplace(*authors[i].name, i);
    }
    for (std::size_t i = 0; i < threads.size(); ++i)
        if (threads[i].id) threads_by_id_.try_emplace(*threads[i].id, i);
}

std::size_t CommentState::author_by_id(std::string_view id) const {
    const auto found = authors_by_id_.find(id);
    return found == authors_by_id_.end() ? authors_.size() : found->second;
}

std::size_t CommentState::author_by_name(std::string_view name) const {
    const auto found = authors_by_name_.find(name);
    return found == authors_by_name_.end() ? authors_.size() : found->second;
}

const CommentThreadIn* CommentState::thread(std::int64_t id) const {
    const auto found = threads_by_id_.find(id);
    return found == threads_by_id_.end() ? nullptr : &threads_[found->second];
}

std::string comment_author_color(const CommentAuthorIn& author) {
    if (author.color) return *author.color;
    return std::string(COMMENT_PALETTE[author.palette_index.value_or(0) % COMMENT_PALETTE.size()]);
}

// Compacts in place and keeps order. With five primitives and the second dropped, items three to
// five move down one place and the list shrinks to four.
void apply_comment_state(std::vector<Primitive>& primitives, const CommentState& state) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < primitives.size(); ++i) {
        if (!comment_state_for_primitive(primitives[i], state)) continue;
        // Skips the self-move while nothing has been dropped yet.
        if (kept != i) primitives[kept] = std::move(primitives[i]);
        ++kept;
    }
    primitives.resize(kept);
}

}  // namespace docx_layout
