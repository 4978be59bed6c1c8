#pragma once
// One inline node: runs, hyperlinks and content controls through their
// writers; bookmarks, fields, math and preserved markup here.

#include <string>

#include "docx_parse/model/inline.hpp"
#include "docx_parse/serializer/context.hpp"

namespace docx_parse::serializer {

WriteResult write_inline_node(const InlineNode& node, SerializerContext& context);

// The writer of each inline kind, for callers that visit a wider variant
// holding the same kinds.
struct InlineWriter {
    SerializerContext& context;

    WriteResult operator()(const Run& run) const;
    WriteResult operator()(const Hyperlink& hyperlink) const;
    WriteResult operator()(const BookmarkStart& bookmark) const;
    WriteResult operator()(const BookmarkEnd& bookmark) const;
    WriteResult operator()(const SimpleField& field) const;
    WriteResult operator()(const ComplexField& field) const;
    WriteResult operator()(const InlineSdt& control) const;
    WriteResult operator()(const MathEquation& math) const;
    WriteResult operator()(const RawInlineXml& raw) const;
};

// The part of a field written from its structured inline items, when it
// has them and no blocks: that list holds every item in order, tracked
// changes and nested fields included, where the plain run list keeps only
// runs. Null when the plain runs are written.
const std::vector<InlineNode>* structured_items(
    const platform::Boxed<StructuredFieldContent>& structured);

std::string write_bookmark_start(const BookmarkStart& bookmark);
std::string write_bookmark_end(const BookmarkEnd& bookmark);

}  // namespace docx_parse::serializer
