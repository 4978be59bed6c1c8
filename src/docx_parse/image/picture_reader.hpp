#pragma once
// A DrawingML picture (`pic:pic` in the frame of a `w:drawing`) read into an
// `Image`: where its data comes from, its size, wrap and position, crop,
// rotation, opacity, picture effects, outline, accessibility texts and link.

#include <optional>

#include "docx_parse/model/image.hpp"
#include "docx_parse/model/media.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse::image {

// A picture visits at most this many effect children of its blip, and an
// unknown effect's name keeps at most this many characters.
inline constexpr std::size_t MAX_PICTURE_EFFECTS = 256;
inline constexpr std::size_t MAX_EFFECT_NAME_CHARS = 64;

// Nothing for a text box or a drawing without a frame. A frame without a
// recognisable picture still gives an `Image`, with an empty `rId`.
std::optional<Image> read_picture_frame(const platform::xml::XmlElement& drawing,
                                        const RelationshipMap* relationships,
                                        const MediaCollection& media);

// The link target kept for a picture: "http", "https", "mailto", "tel" and
// "ftp" schemes, or no scheme at all (relative paths, "#" anchors).
bool is_allowed_link_target(std::string_view target);

}  // namespace docx_parse::image
