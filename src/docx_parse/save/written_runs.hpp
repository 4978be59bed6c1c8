#pragma once
// The runs a paragraph's writer writes, wherever they stand: in the
// paragraph, tracked changes, hyperlinks and content controls, and in
// fields where the field's written items are (its structured items when it
// has them, else its plain runs). Passes that must reach every written
// picture or text box ask here, so they reach what the writer reaches.

#include <variant>
#include <vector>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/serializer/inline.hpp"

namespace docx_parse::save {

template <class Wants>
struct WrittenRunQuery {
    const Wants& wants;

    bool operator()(const Run& run) const { return wants(run); }
    bool operator()(const std::vector<Run>& runs) const {
        for (const Run& run : runs)
            if (wants(run)) return true;
        return false;
    }
    bool operator()(const std::vector<InlineNode>& nodes) const {
        for (const InlineNode& node : nodes)
            if (platform::visit_unboxed(*this, node.value)) return true;
        return false;
    }
    bool operator()(const Hyperlink& link) const { return (*this)(link.children); }
    bool operator()(const SimpleField& field) const {
        if (const auto* items = serializer::structured_items(field.structuredResult))
            return (*this)(*items);
        return (*this)(field.content);
    }
    bool operator()(const ComplexField& field) const {
        const auto* code = serializer::structured_items(field.structuredCode);
        const auto* result = serializer::structured_items(field.structuredResult);
        return (code != nullptr ? (*this)(*code) : (*this)(field.fieldCode)) ||
               (result != nullptr ? (*this)(*result) : (*this)(field.fieldResult));
    }
    bool operator()(const InlineSdt& control) const { return (*this)(control.content); }
    bool operator()(const TrackedInline& change) const { return (*this)(change.content); }
    template <class Other>
    bool operator()(const Other&) const {
        return false;
    }
};

// True as soon as `wants(const Run&)` holds for a written run of the item.
template <class Item, class Wants>
bool any_written_run(const Item& item, const Wants& wants) {
    return platform::visit_unboxed(WrittenRunQuery<Wants>{wants}, item.value);
}

template <class Wants>
bool any_written_run_of(const Paragraph& paragraph, const Wants& wants) {
    for (const ParagraphContent& item : paragraph.content)
        if (any_written_run(item, wants)) return true;
    return false;
}

}  // namespace docx_parse::save
