/*
 * Flattens a paragraph's content into the runs it shows and joins their text. Runs standing
 * directly in the paragraph are marked direct; runs reached through hyperlinks and fields are
 * found with an explicit stack of frames, each walking a node list or a run list.
 * append_shown_text writes tabs and breaks only for direct runs, so runs inside links and fields
 * add their text alone.
 */
#include "docx_parse/package_parts/paragraph_text.hpp"

#include <type_traits>
#include <variant>

namespace docx_parse {

namespace {

// One list still being walked: items or runs, never both.
struct Frame {
    std::span<const InlineNode> nodes;
    std::span<const Run> runs;
};

template <class Value>
void enter(const Value& value, std::vector<Frame>& stack) {
    // Item kinds other than hyperlinks and fields push nothing and so add no runs.
    platform::visit_unboxed(
        [&stack](const auto& item) {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, Hyperlink>) {
                // A hyperlink's structured children take the place of its plain children when
                // present.
                if (item.structuredChildren)
                    stack.push_back({*item.structuredChildren, {}});
                else
                    stack.push_back({item.children, {}});
            } else if constexpr (std::is_same_v<T, SimpleField> ||
                                 std::is_same_v<T, ComplexField>) {
                const auto& result = item.structuredResult;
                // A field's inline result is preferred; otherwise a simple field falls back to its
                // content runs and a complex field to its result runs.
                if (result && result->inline_) {
                    stack.push_back({*result->inline_, {}});
                } else if constexpr (std::is_same_v<T, SimpleField>) {
                    stack.push_back({{}, item.content});
                } else {
                    stack.push_back({{}, item.fieldResult});
                }
            }
        },
        value);
}

// Links and fields nest without a bound of their own; an explicit stack
// keeps hostile nesting off the call stack.
void walk_nested(std::vector<Frame>& stack, std::vector<ShownRun>& runs) {
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (!top.runs.empty()) {
            runs.push_back({&top.runs.front(), false});
            top.runs = top.runs.subspan(1);
        } else if (!top.nodes.empty()) {
            const InlineNode& node = top.nodes.front();
            // The node is consumed before enter because a push can reallocate the stack and leave
            // `top` dangling.
            top.nodes = top.nodes.subspan(1);
            if (const Run* run = std::get_if<Run>(&node.value))
                runs.push_back({run, false});
            else
                enter(node.value, stack);  // `top` is not used past this point
        } else {
            stack.pop_back();
        }
    }
}

}  // namespace

std::vector<ShownRun> shown_runs(std::span<const ParagraphContent> content) {
    std::vector<ShownRun> runs;
    std::vector<Frame> stack;
    for (const ParagraphContent& item : content) {
        if (const Run* run = std::get_if<Run>(&item.value)) {
            runs.push_back({run, true});
            continue;
        }
        enter(item.value, stack);
        // Each nested item is walked to the end before the next top-level item, keeping runs in
        // document order.
        walk_nested(stack, runs);
    }
    return runs;
}

void append_shown_text(const ShownRun& shown, std::string& out) {
    for (const RunContent& item : shown.run->content) {
        if (const auto* text = std::get_if<RunText>(&item)) {
            out += text->text;
        } else if (!shown.direct) {
            continue;
        } else if (std::holds_alternative<RunTab>(item)) {
            out += '\t';
        } else if (const auto* brk = std::get_if<RunBreak>(&item)) {
            // Page breaks become form feeds; every other break type becomes a newline.
            out += brk->breakType == "page" ? '\f' : '\n';
        }
    }
}

std::string paragraph_plain_text(std::span<const ParagraphContent> content) {
    std::string out;
    for (const ShownRun& shown : shown_runs(content)) append_shown_text(shown, out);
    return out;
}

}  // namespace docx_parse
