/*
 * Checks the header/footer wire readers with read_back: a single variant, field widths, the
 * section-level settings and the compact content form. Each row pairs a JSON input with its
 * written-back form or the exact error text. The rows cover both object and positional-array
 * input, required fields, the string-or-single-key-map form of the kind and type tags, and
 * array-length limits.
 */
#include "docx_layout/wire/headers_footers_in.hpp"

#include <gtest/gtest.h>

#include <string>

#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::read_back;
using wire_test::WireCase;

TEST(HfVariantIn, KindTypeAndShortForms) {
    // kind and type take either a string or a map with one key whose value is null, so
    // {"footer":null} reads as "footer". An empty map, two keys or a non-null value are rejected.
    // Variant names are case-sensitive, and a null type is an error even though type defaults to
    // "default" when absent. rId and kind are required. The array form has nine slots: rId, kind,
    // type, sectionIndex, measured, height, flowHeight, visualTop and fieldWidths. Its nested
    // [10,24.5] reads as pmStart and fallbackWidth with perPage defaulting to empty.
    const WireCase cases[] = {
        {R"({"rId":"rId1","kind":"header"})", R"({"rId":"rId1","kind":"header","type":"default","measured":[],"fieldWidths":[]})"},
        {R"({"rId":"r","kind":{"footer":null},"type":{"first":null},"sectionIndex":null,"x":[]})",
         R"({"rId":"r","kind":"footer","type":"first","measured":[],"fieldWidths":[]})"},
        {R"(["r","footer","even",2,[],12,10.5,3,[[10,24.5]]])",
         R"({"rId":"r","kind":"footer","type":"even","sectionIndex":2,"measured":[],"height":12.0,"flowHeight":10.5,"visualTop":3.0,"fieldWidths":[{"pmStart":10,"fallbackWidth":24.5,"perPage":[]}]})"},
        {R"({"rId":"r","kind":{}})",
         "error: invalid value: map, expected map with a single key"},
        {R"({"rId":"r","kind":{"footer":null,"header":null}})",
         "error: invalid value: map, expected map with a single key"},
        {R"({"rId":"r","kind":{"footer":1}})",
         "error: invalid type: integer `1`, expected unit"},
        {R"({"rId":"r","kind":"Header"})",
         "error: unknown variant `Header`, expected `header` or `footer`"},
        {R"({"rId":"r","kind":"header","type":{"first":1}})",
         "error: invalid type: integer `1`, expected unit"},
        {R"({"rId":"r","kind":"header","type":"First"})",
         "error: unknown variant `First`, expected one of `default`, `first`, `even`"},
        {R"({"rId":"r","kind":"header","type":3})",
         "error: invalid type: integer `3`, expected string or map"},
        {R"({"rId":"r","kind":"header","type":null})",
         "error: invalid type: null, expected string or map"},
        {R"({"rId":"r"})", "error: missing field `kind`"},
        {R"({"kind":"header"})", "error: missing field `rId`"},
        {R"({"rId":5,"kind":"header"})", "error: invalid type: integer `5`, expected a string"},
        {R"(["rId1"])", "error: invalid length 1, expected struct HfVariantIn with 9 elements"},
        {R"(["r","header","default",null,[],null,null,null,[],1])",
         "error: invalid length 10, expected fewer elements in array"},
        {R"({"rId":"r","kind":"header","sectionIndex":-1})",
         "error: invalid value: integer `-1`, expected usize"},
        {R"({"rId":"r","kind":"header","measured":null})",
         "error: invalid type: null, expected a sequence"},
        {"5", "error: invalid type: integer `5`, expected struct HfVariantIn"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_back(c.input, HF_VARIANT_IN), c.expected) << c.input;
}

TEST(FieldWidthsIn, BothFormsReadTheSame) {
    // pmStart is an i64 and may be negative, but not fractional. fallbackWidth is required and may
    // not be null, and perPage defaults to empty. The array form accepts two elements, yet a
    // single one fails and names all three.
    const WireCase cases[] = {
        {R"({"pmStart":12,"fallbackWidth":7})", R"({"pmStart":12,"fallbackWidth":7.0,"perPage":[]})"},
        {R"([10,24.5])", R"({"pmStart":10,"fallbackWidth":24.5,"perPage":[]})"},
        {R"({"pmStart":-3,"fallbackWidth":1,"perPage":[12,13.5]})",
         R"({"pmStart":-3,"fallbackWidth":1.0,"perPage":[12.0,13.5]})"},
        {R"([10])", "error: invalid length 1, expected struct HfFieldWidthContentIn with 3 elements"},
        {R"({"pmStart":12.5,"fallbackWidth":7})",
         "error: invalid type: floating point `12.5`, expected i64"},
        {R"({"pmStart":1,"fallbackWidth":null})", "error: invalid type: null, expected f64"},
        {R"({"pmStart":1,"fallbackWidth":1,"perPage":[12,13.5,null]})",
         "error: invalid type: null, expected f64"},
        {R"({"fallbackWidth":1})", "error: missing field `pmStart`"},
        {R"({"pmStart":1})", "error: missing field `fallbackWidth`"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_back(c.input, HF_FIELD_WIDTH_CONTENT_IN), c.expected) << c.input;
    // The same short array read through FIELD_WIDTHS_IN fails identically under that struct's own
    // name.
    EXPECT_EQ(read_back("[10]", FIELD_WIDTHS_IN),
              "error: invalid length 1, expected struct FieldWidthsIn with 3 elements");
}

TEST(HeadersFootersIn, SettingsListsAndWatermark) {
    // The three section lists and variants default to empty. Null evenAndOddHeaders and null
    // watermark are left out, and headerDistance 48 becomes 48.0. The watermark kind must be
    // "text" or "picture", section indices must be non-negative, and the array form holds at most
    // eight slots.
    const WireCase cases[] = {
        {"{}", R"({"titlePageSections":[],"evenAndOddSections":[],"variants":[]})"},
        {"[]", R"({"titlePageSections":[],"evenAndOddSections":[],"variants":[]})"},
        {R"({"titlePg":true,"evenAndOddHeaders":null,"titlePageSections":[0,2],"headerDistance":48,"watermark":{"kind":"text","text":"DRAFT"}})",
         R"({"titlePg":true,"titlePageSections":[0,2],"evenAndOddSections":[],"headerDistance":48.0,"watermark":{"kind":"text","text":"DRAFT"},"variants":[]})"},
        {R"({"watermark":null})", R"({"titlePageSections":[],"evenAndOddSections":[],"variants":[]})"},
        {R"({"titlePageSections":null})", "error: invalid type: null, expected a sequence"},
        {R"({"evenAndOddSections":[-1]})", "error: invalid value: integer `-1`, expected usize"},
        {R"({"variants":null})", "error: invalid type: null, expected a sequence"},
        {R"({"titlePg":1})", "error: invalid type: integer `1`, expected a boolean"},
        {R"({"watermark":{"kind":"image"}})",
         "error: unknown variant `image`, expected `text` or `picture`"},
        {"[null,null,[],[],null,null,null,[],1]",
         "error: invalid length 9, expected fewer elements in array"},
        {"5", "error: invalid type: integer `5`, expected struct HeadersFootersIn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_back(c.input, HEADERS_FOOTERS_IN), c.expected) << c.input;
}

TEST(HeadersFootersContentIn, CompactVariants) {
    // The content form of a variant drops type and a null height. Its array form has up to six
    // slots, with rId, kind and measured first and f64 values at the fourth and fifth. Seven
    // elements are too many, and one element fails naming all six.
    const WireCase cases[] = {
        {R"({"variants":[]})", R"({"variants":[]})"},
        {R"({"footerDistance":30,"variants":[{"rId":"r","kind":{"footer":null},"type":"first","height":null}]})",
         R"({"footerDistance":30.0,"variants":[{"rId":"r","kind":"footer","measured":[],"fieldWidths":[]}]})"},
        {R"({"variants":[["r","header",[],12,"x"]]})", "error: invalid type: string \"x\", expected f64"},
        {R"({"variants":[["r","header",[],null,null,[],5]]})",
         "error: invalid length 7, expected fewer elements in array"},
        {R"({"variants":[["r"]]})",
         "error: invalid length 1, expected struct HfVariantContentIn with 6 elements"},
        {R"({"variants":[{"rId":"r","kind":"header","height":"12"}]})",
         "error: invalid type: string \"12\", expected f64"},
        {R"({"variants":null})", "error: invalid type: null, expected a sequence"},
        {R"({"variants":[5]})", "error: invalid type: integer `5`, expected struct HfVariantContentIn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_back(c.input, HEADERS_FOOTERS_CONTENT_IN), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
