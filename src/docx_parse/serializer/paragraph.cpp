/*
 * Writes one `w:p` element: its identity attributes, under a prefix that does not clash with
 * preserved declarations, its kept attributes and properties, then each content item between the
 * kept wrappers. Runs and other inline kinds go to their writers, while tracked changes, move
 * ranges and comment ranges are written here. Two fields of the shared context are scoped to the
 * paragraph: a flag pushed onto `pending_page_breaks` and `deleted_text`. Both are restored on
 * every exit, including early error returns. A comment range end whose comment is not referenced
 * in the paragraph gets a reference written right after it.
 */
#include "docx_parse/serializer/paragraph.hpp"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include <fmt/format.h>

#include "docx_parse/model_json/paragraph_json.hpp"
#include "docx_parse/serializer/hyperlink.hpp"
#include "docx_parse/serializer/inline.hpp"
#include "docx_parse/serializer/namespaces.hpp"
#include "docx_parse/serializer/paragraph_properties.hpp"
#include "docx_parse/serializer/run.hpp"
#include "docx_parse/serializer/wrappers.hpp"
#include "docx_parse/serializer/xml_writer.hpp"
#include "docx_parse/xml/namespaces.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_parse::serializer {

namespace {

// The prefix under which the paragraph's identity is written: w14 unless a
// preserved declaration binds w14 elsewhere, then the prefix bound to the
// w14 namespace, else a fresh one that no preserved attribute uses.
std::string identity_prefix(const std::vector<RawAttribute>& attributes) {
    // Only a `xmlns:w14` whose trimmed value differs from the w14 namespace forces another prefix.
    bool w14_elsewhere = false;
    for (const RawAttribute& a : attributes)
        if (a.name == "xmlns:w14" &&
            platform::unicode::trim_unicode_space(a.value) != W14_NAMESPACE)
            w14_elsewhere = true;
    if (attributes.empty() || !w14_elsewhere) return "w14";
    // Reuses a prefix the paragraph already binds to the w14 namespace, so no new declaration is
    // needed.
    for (const RawAttribute& a : attributes)
        if (a.name.starts_with("xmlns:") &&
            platform::unicode::trim_unicode_space(a.value) == W14_NAMESPACE)
            return a.name.substr(6);
    // Tries w14p0, w14p1 and so on. A candidate is taken when no attribute uses it as a prefix and
    // none declares it. Example: `xmlns:w14="urn:other"` together with `w14p0:x` gives w14p1.
    for (unsigned n = 0;; ++n) {
        std::string candidate = fmt::format("w14p{}", n);
        bool used = false;
        for (const RawAttribute& a : attributes) {
            std::string_view name = a.name;
            // A name with no colon is compared whole, so an attribute named exactly like the
            // candidate also blocks it.
            if (name.substr(0, name.find(':')) == candidate || name == "xmlns:" + candidate) {
                used = true;
                break;
            }
        }
        if (!used) return candidate;
    }
}

// Gathers the ids of the comment references an inline kind holds, looking
// where a reader of the written paragraph would find them.
struct CommentReferenceCollector {
    // Ids are appended in visiting order and may repeat; callers either search the vector or turn
    // it into a set.
    std::vector<double>& ids;

    void operator()(const Run& run) const {
        for (const RunContent& item : run.content)
            if (const auto* reference = std::get_if<CommentReference>(&item))
                if (reference->id) ids.push_back(*reference->id);
    }
    void operator()(const std::vector<Run>& runs) const {
        for (const Run& run : runs) (*this)(run);
    }
    // `visit_unboxed` hands each node's value to the matching overload, whether it is stored
    // inline or boxed.
    void operator()(const std::vector<InlineNode>& nodes) const {
        for (const InlineNode& node : nodes) platform::visit_unboxed(*this, node.value);
    }
    void operator()(const Hyperlink& hyperlink) const {
        // Only runs that are direct children of the hyperlink are searched.
        for (const InlineNode& child : hyperlink.children)
            if (const auto* run = std::get_if<Run>(&child.value)) (*this)(*run);
    }
    void operator()(const SimpleField& field) const { (*this)(field.content); }
    // The field code always counts. The result counts through the structured inline list when
    // there is one and no blocks, otherwise through the plain result runs, which are the same
    // items the field writer emits.
    void operator()(const ComplexField& field) const {
        (*this)(field.fieldCode);
        const auto& structured = field.structuredResult;
        if (structured && structured->inline_ && !structured->blocks)
            (*this)(*structured->inline_);
        else
            (*this)(field.fieldResult);
    }
    void operator()(const InlineSdt& control) const { (*this)(control.content); }
    void operator()(const BookmarkStart&) const {}
    void operator()(const BookmarkEnd&) const {}
    void operator()(const MathEquation&) const {}
    void operator()(const RawInlineXml&) const {}
    // Paragraph level: a tracked change counts through its runs and
    // hyperlinks only; range marks hold no reference.
    void operator()(const TrackedInline& change) const {
        for (const InlineNode& node : change.content) {
            if (const auto* run = std::get_if<Run>(&node.value))
                (*this)(*run);
            else if (const auto* link = platform::get_if_unboxed<Hyperlink>(&node.value))
                (*this)(*link);
        }
    }
    void operator()(const RangeStart&) const {}
    void operator()(const RangeEnd&) const {}
    void operator()(const CommentRange&) const {}
};

// The comment ids a paragraph's own content references, gathered once so
// that many range ends in one paragraph cost one walk.
std::unordered_set<double> referenced_comments(const Paragraph& paragraph) {
    std::vector<double> ids;
    CommentReferenceCollector collect{ids};
    for (const ParagraphContent& item : paragraph.content)
        platform::visit_unboxed(collect, item.value);
    return std::unordered_set<double>(ids.begin(), ids.end());
}

// The inline kinds of a paragraph item go to the inline writer; the
// paragraph-level kinds are written by the paragraph itself.
struct ParagraphInlineWriter {
    InlineWriter inline_writer;

    // `write_paragraph` handles these four kinds before it reaches this visitor. The empty result
    // exists only so that every alternative compiles.
    template <class T>
    WriteResult operator()(const T& value) const {
        if constexpr (std::is_same_v<T, TrackedInline> || std::is_same_v<T, RangeStart> ||
                      std::is_same_v<T, RangeEnd> || std::is_same_v<T, CommentRange>)
            return std::string();
        else
            return inline_writer(value);
    }
};

// Sets whether the text written now is deleted text, until the scope ends.
class DeletedTextScope {
  public:
    // Saves the previous flag before overwriting it, so nested scopes unwind in reverse order.
    DeletedTextScope(SerializerContext& context, bool deleted)
        : context_(context), was_(context.deleted_text) {
        context.deleted_text = deleted;
    }
    ~DeletedTextScope() { context_.deleted_text = was_; }
    // Copying is deleted because a copy would restore the saved flag a second time.
    DeletedTextScope(const DeletedTextScope&) = delete;
    DeletedTextScope& operator=(const DeletedTextScope&) = delete;

  private:
    SerializerContext& context_;
    bool was_;
};

bool holds_picture(const Run& run) {
    return std::any_of(run.content.begin(), run.content.end(), [](const RunContent& item) {
        return std::holds_alternative<RunDrawing>(item);
    });
}

CheckResult write_tracked_change(const TrackedInline& change, SerializerContext& context,
                                 std::string& out) {
    const std::string_view element = tracked_inline_element(change.type);
    // Only deletions and moves away mark their text as deleted.
    const bool deleted =
        change.type == TrackedInlineKind::Deletion || change.type == TrackedInlineKind::MoveFrom;

    XmlWriter w(out);
    w.start_element(element);
    w.attribute("w:id", revision_id_text(change.info.id));
    w.attribute("w:author", trimmed_author(change.info.author));
    // The date is written only when it is not empty after trimming; the id and author are always
    // written.
    if (auto date = trimmed_date(change.info.date); !date.empty()) w.attribute("w:date", date);
    if (change.keptAttributes) write_attributes(w, *change.keptAttributes);
    WrapperWriter wrappers(change.wrappers, change.content.size());
    // Runs `size + 1` times so that wrappers placed after the last item are written; at `i ==
    // size` only the wrappers are written.
    for (std::size_t i = 0;; ++i) {
        TDX_TRY_VOID(wrappers.before(i, w));
        if (i == change.content.size()) break;
        const InlineNode& node = change.content[i];
        // Hyperlinks and markup kept raw (a change inside the change, whose
        // text is as its own kind says) are written as read; runs, fields
        // and content controls write their text as deleted text.
        const auto* run = std::get_if<Run>(&node.value);
        const bool as_read = platform::holds_unboxed<Hyperlink>(node.value) ||
                             std::holds_alternative<RawInlineXml>(node.value) ||
                             (run && holds_picture(*run));
        // A fresh scope for each node, so one node's flag never carries over to the next, and the
        // flag is restored even when writing fails.
        DeletedTextScope scope(context, deleted && !as_read);
        const std::string text = TDX_TRY(write_inline_node(node, context));
        if (!text.empty()) w.write_raw(text);
    }
    w.end_element();
    w.close();
    return {};
}

void write_range_start(const RangeStart& range, std::string& out) {
    // Indexed by the numeric value of the type: 0 is the move-from element and 1 the move-to
    // element.
    static constexpr std::string_view ELEMENTS[] = {"w:moveFromRangeStart", "w:moveToRangeStart"};
    XmlWriter w(out);
    w.start_element(ELEMENTS[static_cast<std::size_t>(range.type)]);
    w.attribute("w:id", format_number(range.id));
    w.attribute("w:name", range.name);
    write_attributes(w, range.extraAttributes);
    w.end_element();
}

void write_range_end(const RangeEnd& range, std::string& out) {
    static constexpr std::string_view ELEMENTS[] = {"w:moveFromRangeEnd", "w:moveToRangeEnd"};
    XmlWriter w(out);
    w.start_element(ELEMENTS[static_cast<std::size_t>(range.type)]);
    w.attribute("w:id", format_number(range.id));
    write_attributes(w, range.extraAttributes);
    w.end_element();
}

void write_comment_range(const CommentRange& range, std::string& out) {
    // Written by hand into `out`; the element name comes from COMMENT_RANGE_KIND for the range's
    // type.
    out.append("<w:").append(COMMENT_RANGE_KIND.name(range.type)).append(" w:id=\"");
    out.append(format_number(range.id)).append("\"");
    if (range.keptAttributes) write_kept_attributes(*range.keptAttributes, out);
    out.append("/>");
}

// The reference a range end needs when its paragraph holds none.
void write_comment_reference(double id, std::string& out) {
    // A run styled "CommentReference" that holds only the reference.
    out.append("<w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr>"
               "<w:commentReference w:id=\"");
    out.append(format_number(id)).append("\"/></w:r>");
}

// Pops the paragraph's page-break flag on every way out.
struct PendingBreakScope {
    SerializerContext& context;
    // Pushed on entry and popped in the destructor, so an early return through TDX_TRY still
    // leaves the stack as it found it.
    explicit PendingBreakScope(SerializerContext& c, bool flag) : context(c) {
        context.pending_page_breaks.push_back(flag);
    }
    ~PendingBreakScope() { context.pending_page_breaks.pop_back(); }
};

}  // namespace

// Collects every id the node holds, then searches them linearly.
bool inline_references_comment(const InlineNode& node, double comment_id) {
    std::vector<double> ids;
    platform::visit_unboxed(CommentReferenceCollector{ids}, node.value);
    return std::find(ids.begin(), ids.end(), comment_id) != ids.end();
}

CheckResult write_paragraph(const Paragraph& paragraph, SerializerContext& context,
                            std::string& out) {
    // An absent flag is pushed as false. `deleted_text` is cleared so that a paragraph nested in
    // deleted content starts from plain text.
    PendingBreakScope pending(context, paragraph.renderedPageBreakBefore.value_or(false));
    const DeletedTextScope own_text(context, false);

    XmlWriter w(out);
    w.start_element("w:p");
    const std::string prefix = identity_prefix(paragraph.extraAttributes);
    if (prefix == "w14") {
        // The usual prefix, declared on the root: its names are constants.
        if (paragraph.paraId) w.attribute("w14:paraId", *paragraph.paraId);
        if (paragraph.textId) w.attribute("w14:textId", *paragraph.textId);
    } else if (paragraph.paraId || paragraph.textId) {
        const std::string declaration = "xmlns:" + prefix;
        const bool declared =
            std::any_of(paragraph.extraAttributes.begin(), paragraph.extraAttributes.end(),
                        [&](const RawAttribute& a) { return a.name == declaration; });
        if (!declared) w.attribute(declaration, W14_NAMESPACE);
        if (paragraph.paraId) w.attribute(prefix + ":paraId", *paragraph.paraId);
        if (paragraph.textId) w.attribute(prefix + ":textId", *paragraph.textId);
    }
    for (const RawAttribute& a : paragraph.extraAttributes) {
        if (!is_writable_attribute_name(a.name)) continue;
        // A kept attribute is skipped when it would repeat the paraId written above: `w:paraId`,
        // `w14:paraId` under the usual prefix, or the name recorded in `paraIdAttribute`.
        // `w14:paraId` under a rebound w14 names something else, so it is kept.
        if (paragraph.paraId &&
            (a.name == "w:paraId" || (a.name == "w14:paraId" && prefix == "w14") ||
             (paragraph.paraIdAttribute && a.name == *paragraph.paraIdAttribute)))
            continue;
        w.attribute(a.name, a.value);
    }

    // Properties come after every attribute of the start tag.
    TDX_TRY_VOID(write_paragraph_properties(paragraph, w.raw_output()));

    std::unordered_set<double> referenced;
    std::optional<std::unordered_set<double>> in_content;
    WrapperWriter wrappers(paragraph.wrappers, paragraph.content.size());
    // Runs `size + 1` times so that wrappers after the last item are written.
    for (std::size_t index = 0;; ++index) {
        TDX_TRY_VOID(wrappers.before(index, out));
        if (index == paragraph.content.size()) break;
        const ParagraphContent& item = paragraph.content[index];
        if (const auto* change = platform::get_if_unboxed<TrackedInline>(&item.value)) {
            TDX_TRY_VOID(write_tracked_change(*change, context, out));
        } else if (const auto* start = platform::get_if_unboxed<RangeStart>(&item.value)) {
            write_range_start(*start, out);
        } else if (const auto* end = std::get_if<RangeEnd>(&item.value)) {
            write_range_end(*end, out);
        } else if (const auto* range = std::get_if<CommentRange>(&item.value)) {
            write_comment_range(*range, out);
            if (range->type != CommentRangeKind::End) continue;
            // A range end needs a reference to its comment in the same
            // paragraph; add one when the paragraph has none.
            if (referenced.contains(range->id)) continue;
            // The paragraph's own references are gathered once, and only when a range end first
            // needs them.
            if (!in_content) in_content = referenced_comments(paragraph);
            if (in_content->contains(range->id)) continue;
            write_comment_reference(range->id, out);
            referenced.insert(range->id);
        } else if (const auto* run = std::get_if<Run>(&item.value)) {
            TDX_TRY_VOID(write_run(*run, context, out));
        } else {
            out += TDX_TRY(
                platform::visit_unboxed(ParagraphInlineWriter{InlineWriter{context}}, item.value));
        }
    }
    w.end_element();
    w.close();
    return {};
}

WriteResult write_paragraph(const Paragraph& paragraph, SerializerContext& context) {
    std::string out;
    // A starting guess so that small paragraphs are written without regrowing the buffer.
    out.reserve(512);
    TDX_TRY_VOID(write_paragraph(paragraph, context, out));
    return out;
}

}  // namespace docx_parse::serializer
