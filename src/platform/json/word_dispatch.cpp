/*
 * Reads a tagged item by looking at its tag word. The first alternative whose guard lists that
 * word reads the item, and any other word goes to the fallback reader. read_dispatched either
 * borrows the item's content where it stands or takes it from the source. It reads that content
 * through a ContentSource and reports any failure through fail on the outer source.
 */
#include "platform/json/word_dispatch.hpp"

namespace platform::json {
namespace {

// The first entry under the tag key, when it holds a text.
const std::string* tag_word(const Content& content, std::string_view tag_key) {
    if (content.kind() != Kind::Object) return nullptr;
    for (const auto& entry : content.as_map()) {
        // Only the first entry with the tag key counts; a later duplicate key is never looked at.
        if (entry.key != tag_key) continue;
        if (entry.value.kind() != Kind::String) return nullptr;
        return &entry.value.as_string();
    }
    return nullptr;
}

const AltDesc* chosen_alt(const DispatchShape& shape, std::string_view word) {
    for (std::size_t i = 0; i < shape.count; ++i) {
        const AltDesc& a = shape.alts[i];
        // Alternatives whose guard excludes words cannot be chosen by word here, so such an item
        // falls through to the fallback.
        if (a.guard_excludes) continue;
        for (std::size_t w = 0; w < a.guard_count; ++w)
            if (a.guard_words[w] == word) return &a;
    }
    return nullptr;
}

}  // namespace

namespace {

std::expected<void, Error> read_item(const Content& content, Nesting nesting,
                                     const DispatchShape& shape, void* out) {
    const std::string* word = tag_word(content, shape.tag_key);
    // An item that is not an object, or whose tag is not a text, gets the shape's fixed refusal
    // message.
    if (word == nullptr) return std::unexpected(Error{std::string(shape.refusal)});
    ContentSource item(content, nesting);
    if (const AltDesc* a = chosen_alt(shape, *word)) return a->read(a->codec, item, out);
    return shape.fallback_read(shape.fallback_codec, item, out);
}

}  // namespace

std::expected<void, Error> read_dispatched(Source& source, const DispatchShape& shape, void* out) {
    std::expected<void, Error> read;
    if (const Content* held = source.borrow_content()) {
        // Read where it stands; a content source's errors carry no position.
        read = read_item(*held, source.nesting(), shape, out);
        // The source moves past the borrowed item before the read result is checked, so a skip
        // error is returned in place of a read error.
        TDX_TRY_VOID(source.skip());
    } else {
        const Content content = TDX_TRY(source.take_content());
        read = read_item(content, source.nesting(), shape, out);
    }
    // The item's error is passed to fail together with the outer source.
    if (!read) return fail(source, std::move(read).error());
    return {};
}

}  // namespace platform::json
