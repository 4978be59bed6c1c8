#pragma once
// Media parts made from pictures carried as data URLs: the bytes and
// extension a data URL gives, the next free media number, and the content
// types the new extensions need.

#include <cstdint>
#include <expected>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/part_store.hpp"

namespace docx_parse::save {

struct DataUrlImage {
    std::string bytes;
    std::string extension;
};

// "data:" + MIME type + ";base64," + payload, nothing else; the failures
// are "invalid image data URL" and "invalid image data URL base64".
std::expected<DataUrlImage, DocxReadError> parse_image_data_url(std::string_view url);

// The extension for a MIME type, or, when the type names no image format
// we know, the one the bytes' signature shows; "bin" when neither does.
std::string media_extension(std::string_view mime_type, std::string_view bytes);

std::string_view content_type_for_extension(std::string_view extension);

// The largest N of the parts named "word/media/image" + N + "." + anything;
// 0 when there is none.
std::uint64_t highest_media_number(const serializer::PartStore& store);

// A `Default` for every new media extension that the content types do not
// declare yet (compared exactly), in the order the media parts are named.
void add_media_content_types(serializer::PartStore& store,
                             const std::set<std::string, std::less<>>& extensions);

}  // namespace docx_parse::save
