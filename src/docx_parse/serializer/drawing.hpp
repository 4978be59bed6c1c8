#pragma once
// Pictures, shapes and text boxes built or changed in the model, written as
// `w:drawing` elements. Items read from a document replay the markup they
// were read from instead (see write_run), so only what the model holds is
// written here: the frame (inline or anchored, with its position and wrap),
// the picture's blip with crop and opacity, the shape's preset geometry,
// fill and outline, and a text box's blocks through the block writer.

#include <string>

#include "docx_parse/model/image.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/serializer/context.hpp"

namespace docx_parse::serializer {

// A picture without an image relationship fails: writing one would point
// at a relationship that is not the picture's. The id and name the model
// lacks come from the context's allocator.
WriteResult write_picture_drawing(const Image& image, SerializerContext& context);

// A shape is a text box by its flag or, without one, by its shape type. A
// text box's body is written even when it holds no block: an empty box gets
// one empty paragraph.
bool is_text_box(const Shape& shape);

// A text box's blocks are written with the same context, so identifiers and
// rendered page-break marks continue through them.
WriteResult write_shape_drawing(const Shape& shape, SerializerContext& context);

}  // namespace docx_parse::serializer
