/*
 * Maps the 22 JSON keys of an "image" block onto ImageBlock. The members that are themselves
 * records go through those records' codecs, while crop, rotationBounds and effects travel on as
 * raw JSON.
 */
#include "docx_layout/input/image_block.hpp"

namespace docx_layout {

namespace json = platform::json;

// Keys follow the members' order, so the array form's 22 elements line up with the struct, and
// none is marked left_off. Only anchor (IMAGE_ANCHOR) and outline (CELL_BORDER_SPEC) are checked
// against a record here. crop holds a single JSON value here, where ImageRun splits cropping into
// four numbers.
constinit const json::RecordCodec<ImageBlock, 22> IMAGE_BLOCK = json::record<ImageBlock>(
    "ImageBlock", json::field<&ImageBlock::sdt_groups>("sdtGroups", SDT_GROUP),
    json::field<&ImageBlock::id>("id", BLOCK_ID), json::field<&ImageBlock::src>("src", json::STR),
    json::field<&ImageBlock::width>("width", json::F64),
    json::field<&ImageBlock::height>("height", json::F64),
    json::field<&ImageBlock::alt>("alt", json::STR),
    json::field<&ImageBlock::shape_type>("shapeType", json::STR),
    json::field<&ImageBlock::transform>("transform", json::STR),
    json::field<&ImageBlock::opacity>("opacity", json::F64),
    json::field<&ImageBlock::rotation_deg>("rotationDeg", json::F64),
    json::field<&ImageBlock::flip_h>("flipH", json::BOOL),
    json::field<&ImageBlock::flip_v>("flipV", json::BOOL),
    json::field<&ImageBlock::rotation_bounds>("rotationBounds", json::JSON_VALUE),
    json::field<&ImageBlock::anchor>("anchor", IMAGE_ANCHOR),
    json::field<&ImageBlock::hlink_href>("hlinkHref", json::STR),
    json::field<&ImageBlock::hlink_title>("hlinkTitle", json::STR),
    json::field<&ImageBlock::decorative>("decorative", json::BOOL),
    json::field<&ImageBlock::crop>("crop", json::JSON_VALUE),
    json::field<&ImageBlock::effects>("effects", json::JSON_VALUE),
    json::field<&ImageBlock::outline>("outline", CELL_BORDER_SPEC),
    json::field<&ImageBlock::pm_start>("pmStart", json::F64),
    json::field<&ImageBlock::pm_end>("pmEnd", json::F64));

}  // namespace docx_layout
