#pragma once
// The watermark of a header: the first VML shape that is drawn as a
// watermark and carries a text path (a text watermark) or an image (a
// picture watermark).

#include <optional>

#include "docx_parse/model/media.hpp"
#include "docx_parse/model/watermark.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

inline constexpr double WATERMARK_ROTATION_THRESHOLD = 5.0;
inline constexpr std::size_t MAX_WATERMARK_TEXT_BYTES = 32767;
inline constexpr std::size_t MAX_WATERMARK_FONT_BYTES = 255;
inline constexpr std::string_view DEFAULT_WATERMARK_FONT = "Calibri";

// A VML shape drawn as a watermark that shows a text path or an image: the
// shapes `detect_watermark` reads, and the ones a save must not write twice.
bool is_watermark_shape(const platform::xml::XmlElement& shape);

// `relationships` are the header part's own (or the main part's); an image
// matches a media entry through them. Never fails: what cannot be read is
// left at its default.
std::optional<Watermark> detect_watermark(const platform::xml::XmlElement& root,
                                          const RelationshipMap* relationships,
                                          const MediaCollection* media);

}  // namespace docx_parse
