/*
 * Serializes the model's comments into the four comment parts and registers them with the package.
 * write_comments_parts puts root comments before replies and asks IdSource for each comment's
 * paragraph ID and durable ID. It writes each w:comment through write_comment, which emits
 * paragraphs through write_comment_paragraph and interleaves other blocks when the block list
 * agrees with the paragraph list. The collected Records then drive the commentsExtended,
 * commentsIds and commentsExtensible bodies. Those bodies link back to comments only through the
 * last paragraph's ID and the durable ID. register_comments_parts then adds content-type overrides
 * and any missing relationships from the main part.
 */
#include "docx_parse/save/comments_parts.hpp"

#include <array>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include <fmt/format.h>

#include "docx_parse/model/run.hpp"
#include "docx_parse/paragraph_identity/paragraph_id_derivation.hpp"
#include "docx_parse/save/attribute_scan.hpp"
#include "docx_parse/save/rels_document.hpp"
#include "docx_parse/save/text_patch.hpp"
#include "docx_parse/serializer/block.hpp"
#include "docx_parse/serializer/main_document.hpp"
#include "docx_parse/serializer/namespaces.hpp"
#include "docx_parse/serializer/paragraph.hpp"
#include "docx_parse/serializer/paragraph_properties.hpp"
#include "docx_parse/serializer/run.hpp"
#include "docx_parse/serializer/wrappers.hpp"
#include "docx_parse/serializer/xml_writer.hpp"
#include "docx_parse/xml/para_id.hpp"
#include "docx_parse/xml/part_names.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/core/expected.hpp"

namespace docx_parse::save {

namespace {

using serializer::escape_xml;
using serializer::format_number;

// This serialized run is used when no empty run can take the mark, and for comments that have no
// paragraphs.
constexpr std::string_view ANNOTATION_REFERENCE_RUN =
    "<w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr><w:annotationRef/></w:r>";

struct CommentsPart {
    std::string_view name;
    std::string_view content_type;
    std::string_view target;
    std::string_view relationship_type;
};

// Order matters: write_comments_parts stores the parts by index 0 to 3 under the root elements
// comments, commentsEx, commentsIds and commentsExtensible. Each target is relative to the main
// part and is resolved against it before a relationship is added.
constexpr std::array<CommentsPart, 4> COMMENTS_PARTS = {{
    {COMMENTS_PART, "application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml",
     "comments.xml",
     "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments"},
    {COMMENTS_EXTENDED_PART,
     "application/vnd.openxmlformats-officedocument.wordprocessingml.commentsExtended+xml",
     "commentsExtended.xml",
     "http://schemas.microsoft.com/office/2011/relationships/commentsExtended"},
    {COMMENTS_IDS_PART,
     "application/vnd.openxmlformats-officedocument.wordprocessingml.commentsIds+xml",
     "commentsIds.xml", "http://schemas.microsoft.com/office/2016/09/relationships/commentsIds"},
    {COMMENTS_EXTENSIBLE_PART,
     "application/vnd.openxmlformats-officedocument.wordprocessingml.commentsExtensible+xml",
     "commentsExtensible.xml",
     "http://schemas.microsoft.com/office/2018/08/relationships/commentsExtensible"},
}};

// The root element takes the serializer's full set of namespace declarations and its ignorable
// attribute, then the body, then the closing tag.
std::string part_text(std::string_view root, std::string_view body) {
    std::string out;
    out.reserve(body.size() + 4096);
    out.append(serializer::XML_DECLARATION).append("<").append(root);
    out.append(serializer::full_root_declarations())
        .append(serializer::FULL_ROOT_IGNORABLE)
        .append(">");
    out.append(body).append("</").append(root).append(">");
    return out;
}

// The value is written raw; callers pass escaped text, or values such as numbers and "0"/"1" that
// need no escaping.
void attribute(std::string& out, std::string_view name, std::string_view value) {
    out.append(" ").append(name).append("=\"").append(value).append("\"");
}

// "…:SS.mmmZ" becomes "…:SSZ"; other dates stay as they are.
std::string without_milliseconds(std::string date) {
    const std::size_t n = date.size();
    // Example: for a value ending ".123Z", the '.' sits at n-5 and the digits at n-4 to n-2, so
    // the four characters ".123" are erased and the 'Z' stays. A fraction of any other length, or
    // no trailing 'Z', leaves the string untouched.
    if (n >= 5 && date[n - 1] == 'Z' && date[n - 5] == '.') {
        bool digits = true;
        for (std::size_t i = n - 4; i < n - 1; ++i)
            digits = digits && platform::is_ascii_digit(date[i]);
        if (digits) date.erase(n - 5, 4);
    }
    return date;
}

bool is_valid_id(const std::optional<std::string>& id) {
    return id && parse_hex_para_id(*id).has_value();
}

struct Record {
    const Comment* comment;
    std::string para_id;
    std::string durable_id;
};

class IdSource {
  public:
    // The used IDs are copied so derivation can avoid them locally; each fresh ID is also recorded
    // in the context for later writers.
    explicit IdSource(serializer::SerializerContext& context)
        : context_(context),
          used_(context.used_paragraph_ids.begin(), context.used_paragraph_ids.end()) {}

    // The preference order is the last paragraph's own valid ID, because write_comment stamps the
    // record's ID on that paragraph, then the comment's stored paraId, then an ID derived from the
    // seed "comment:<id>" that avoids every used ID, formatted as eight uppercase hex digits.
    std::string paragraph_id(const Comment& comment) {
        if (!comment.content.empty() && is_valid_id(comment.content.back().paraId))
            return *comment.content.back().paraId;
        if (is_valid_id(comment.paraId)) return *comment.paraId;
        auto fresh =
            derive_paragraph_id(fmt::format("comment:{}", format_number(comment.id)), used_);
        // Every value of the ID space would have to be taken.
        if (!fresh) throw std::logic_error("parse budgets keep packages far below 2^31 paragraphs");
        used_.insert(*fresh);
        context_.used_paragraph_ids.insert(*fresh);
        return fmt::format("{:08X}", *fresh);
    }

    // A stored durable ID is reused as it is; otherwise the context supplies the next hex ID.
    std::string durable_id(const Comment& comment) {
        if (comment.durableId) return *comment.durableId;
        return context_.ids.next_hex_id();
    }

  private:
    serializer::SerializerContext& context_;
    std::set<std::uint32_t> used_;
};

// The first paragraph's first run with no content is where the comment's
// annotation reference stood (the reader keeps that run without the mark):
// the mark goes back into it, under the run's own properties.
const docx_parse::Run* annotation_reference_run(const Paragraph& paragraph) {
    // Only the paragraph's direct runs are checked; a run nested inside another content item is
    // not found here.
    for (const ParagraphContent& item : paragraph.content)
        if (const auto* run = std::get_if<docx_parse::Run>(&item.value);
            run && run->content.empty())
            return run;
    return nullptr;
}

// A comment paragraph is written whole, formatting, hyperlinks, fields and
// pictures included, so a save never loses what a comment says. The first
// paragraph also carries the annotation reference: in the run it was read
// from, or, when there is none, in a run of its own right after the
// properties.
serializer::CheckResult write_comment_paragraph(std::string& out, const Paragraph& source,
                                                std::optional<std::string> para_id, bool first,
                                                serializer::SerializerContext& context) {
    // `first`: the paragraph that carries the annotation reference.
    Paragraph paragraph = source;
    // The copy's paraId is replaced, and an empty optional removes any ID the source paragraph
    // had.
    paragraph.paraId = std::move(para_id);
    std::string text = TDX_TRY(serializer::write_paragraph(paragraph, context));
    if (!first) {
        out += text;
        return {};
    }
    if (const docx_parse::Run* run = annotation_reference_run(paragraph)) {
        const std::string empty = TDX_TRY(serializer::write_run(*run, context));
        // The empty run is found by its serialized text, and 6 is the length of "</w:r>", so the
        // mark lands just before the run closes, after its properties. A run that does not
        // serialize with that closing tag falls through to inserting a run of its own.
        const std::size_t at = text.find(empty);
        if (at != std::string::npos && empty.ends_with("</w:r>")) {
            text.insert(at + empty.size() - 6, "<w:annotationRef/>");
            out += text;
            return {};
        }
    }
    // The first '>' ends the paragraph's start tag; when that tag is self-closing it is reopened
    // so the annotation run has a place.
    const std::size_t start_end = text.find('>');
    if (start_end != std::string::npos && start_end > 0 && text[start_end - 1] == '/') {
        // "<w:p …/>": nothing inside yet.
        out.append(text, 0, start_end - 1).append(">");
        out.append(ANNOTATION_REFERENCE_RUN).append("</w:p>");
        return {};
    }
    const std::string properties = TDX_TRY(serializer::write_paragraph_properties(paragraph));
    std::size_t insert_at = start_end + 1;
    // The run goes after w:pPr only when the serialized properties sit right after the start tag;
    // otherwise it becomes the paragraph's first child.
    if (text.compare(insert_at, properties.size(), properties) == 0) insert_at += properties.size();
    text.insert(insert_at, ANNOTATION_REFERENCE_RUN);
    out += text;
    return {};
}

std::size_t comment_paragraph_count(const std::vector<BlockContent>& blocks) {
    std::size_t count = 0;
    for (const BlockContent& block : blocks)
        count += std::holds_alternative<Shared<Paragraph>>(block.value) ? 1 : 0;
    return count;
}

serializer::CheckResult write_comment(std::string& out, const Record& record,
                                      serializer::SerializerContext& context) {
    const Comment& comment = *record.comment;
    out += "<w:comment";
    attribute(out, "w:id", format_number(comment.id));
    // Written even when empty: a missing author reads back as "Unknown", so
    // leaving an empty one out would change it on the next open.
    attribute(out, "w:author", escape_xml(comment.author));
    // Initials go back as read: a comment written without them keeps none.
    if (comment.initials) attribute(out, "w:initials", escape_xml(*comment.initials));
    if (serializer::has_text(comment.date))
        attribute(out, "w:date", escape_xml(without_milliseconds(*comment.date)));
    out += ">";
    // A comment without paragraphs still gets one, carrying the annotation run and the ID that the
    // companion parts use; only an explicit false for annotationReference skips it.
    if (comment.content.empty() && comment.annotationReference != false) {
        out += "<w:p";
        attribute(out, "w14:paraId", escape_xml(record.para_id));
        out += ">";
        out += ANNOTATION_REFERENCE_RUN;
        out += "</w:p>";
    }
    // Tables and other blocks between the paragraphs are written in their
    // places, so a comment keeps them too; the block list is followed only
    // while its paragraphs are the comment's paragraphs.
    const bool blocks_match =
        comment_paragraph_count(comment.blockContent) == comment.content.size();
    // `next` walks comment.content in order. In the interleaved path each paragraph block is
    // written from the next entry of content, not from the block itself, which is why both lists
    // must hold the same number of paragraphs.
    std::size_t next = 0;
    auto write_next_paragraph = [&]() -> serializer::CheckResult {
        const std::size_t i = next++;
        const Paragraph& paragraph = comment.content[i];
        std::optional<std::string> para_id;
        // The last paragraph takes the record's ID, the one that commentsExtended and commentsIds
        // refer to; earlier paragraphs keep a valid ID of their own or are written without one.
        if (i + 1 == comment.content.size())
            para_id = record.para_id;
        else if (is_valid_id(paragraph.paraId))
            para_id = paragraph.paraId;
        return write_comment_paragraph(out, paragraph, std::move(para_id),
                                       i == 0 && comment.annotationReference != false, context);
    };
    // Example: two paragraphs in content but three paragraph blocks make the lists disagree, so
    // only the two paragraphs are written and the other blocks are dropped.
    if (!blocks_match) {
        while (next < comment.content.size()) TDX_TRY_VOID(write_next_paragraph());
    } else {
        serializer::WrapperWriter wrappers(comment.wrappers, comment.blockContent.size());
        // The loop runs i from 0 up to the block count inclusive, so the wrapper writer is called
        // once more after the last block before the break.
        for (std::size_t i = 0;; ++i) {
            TDX_TRY_VOID(wrappers.before(i, out));
            if (i == comment.blockContent.size()) break;
            const BlockContent& block = comment.blockContent[i];
            if (std::holds_alternative<Shared<Paragraph>>(block.value))
                TDX_TRY_VOID(write_next_paragraph());
            else
                out += TDX_TRY(serializer::write_block(block, context));
        }
    }
    out += "</w:comment>";
    return {};
}

std::string extended_body(const std::vector<Record>& records) {
    std::string body;
    for (const Record& record : records) {
        body += "<w15:commentEx";
        attribute(body, "w15:paraId", escape_xml(record.para_id));
        // "1" is written only for an explicit true; an absent value writes "0".
        attribute(body, "w15:done", record.comment->done == true ? "1" : "0");
        // The parent is looked up among the written records by comment ID. A parent that is not
        // among them leaves paraIdParent out, and with duplicate IDs the last match wins.
        if (const auto parent = record.comment->parentId) {
            const Record* found = nullptr;
            for (const Record& other : records)
                if (other.comment->id == *parent) found = &other;
            if (found) attribute(body, "w15:paraIdParent", escape_xml(found->para_id));
        }
        body += " />";
    }
    return body;
}

std::string ids_body(const std::vector<Record>& records) {
    std::string body;
    for (const Record& record : records) {
        body += "<w16cid:commentId";
        attribute(body, "w16cid:paraId", escape_xml(record.para_id));
        attribute(body, "w16cid:durableId", escape_xml(record.durable_id));
        body += " />";
    }
    return body;
}

std::string extensible_body(const std::vector<Record>& records,
                            const std::vector<Comment>& comments) {
    std::string body;
    for (const Record& record : records) {
        const Comment* match = nullptr;
        for (const Comment& comment : comments)
            if (comment.id == record.comment->id) match = &comment;
        // Each record looks up its comment again by ID in the caller's list; a comment without
        // date text gets no commentExtensible entry.
        if (match == nullptr || !serializer::has_text(match->date)) continue;
        std::string date = *match->date;
        // A date without a trailing 'Z' gets one, which also lets without_milliseconds match a
        // three-digit fraction.
        if (!date.ends_with('Z')) date += 'Z';
        body += "<w16cex:commentExtensible";
        attribute(body, "w16cex:durableId", escape_xml(record.durable_id));
        attribute(body, "w16cex:dateUtc", escape_xml(without_milliseconds(std::move(date))));
        body += "/>";
    }
    return body;
}

serializer::CheckResult register_comments_parts(serializer::PartStore& store) {
    std::vector<ContentTypeOverride> overrides;
    // Overrides use absolute part names, hence the leading slash.
    for (const CommentsPart& part : COMMENTS_PARTS) {
        // Appended, not concatenated: GCC 12 warns of a false overlap.
        std::string name = "/";
        name += part.name;
        overrides.push_back({std::move(name), part.content_type, true});
    }
    register_content_type_overrides(store, overrides);

    // Unlike the other registrations, a package without document
    // relationships gets none, and a self-closing root is left closed.
    auto text = current_rels_text(store, DEFAULT_MAIN_RELATIONSHIPS_PART);
    // Without a relationships text, the content types stay registered, no relationship is added,
    // and the call still succeeds.
    if (!text) return {};
    RelsDocument document(std::move(*text));
    // A part counts as related when some relationship's target resolves to
    // it; the bare name occurring elsewhere in the text proves nothing.
    const std::string& main_part = store.main_part_name();
    std::unordered_set<std::string> related;
    // Relationships without a target are skipped, and a target that does not resolve adds nothing
    // to the set.
    for (const RelationshipSpans& relationship : document.relationships()) {
        if (!relationship.target.present()) continue;
        auto part = resolve_part_target(
            main_part, unescape_attribute_value(document.value(relationship.target)));
        if (part) related.insert(std::move(*part));
    }
    for (const CommentsPart& part : COMMENTS_PARTS) {
        auto resolved = resolve_part_target(main_part, part.target);
        // The insert fails for a part that is already related, so no existing relationship is
        // duplicated; a target that does not resolve is skipped.
        if (!resolved || !related.insert(std::move(*resolved)).second) continue;
        document.add_relationship(document.next_id(), part.relationship_type, part.target, false);
    }
    return commit_rels_document(store, DEFAULT_MAIN_RELATIONSHIPS_PART, document);
}

}  // namespace

serializer::CheckResult write_comments_parts(const std::optional<std::vector<Comment>>& comments,
                                             serializer::PartStore& store,
                                             serializer::SerializerContext& context) {
    if (!comments || comments->empty()) return {};
    // Replies follow every comment they may answer.
    std::vector<const Comment*> ordered;
    // Two passes keep input order within roots and within replies: every comment without a
    // parentId comes first, then every reply.
    for (const Comment& comment : *comments)
        if (!comment.parentId) ordered.push_back(&comment);
    for (const Comment& comment : *comments)
        if (comment.parentId) ordered.push_back(&comment);

    IdSource ids(context);
    std::vector<Record> records;
    records.reserve(ordered.size());
    std::string body;
    for (const Comment* comment : ordered) {
        // The paragraph ID is chosen before writing because write_comment stamps it on the last
        // paragraph; the durable ID is drawn only after the comment has been written.
        Record record{comment, ids.paragraph_id(*comment), {}};
        TDX_TRY_VOID(write_comment(body, record, context));
        record.durable_id = ids.durable_id(*comment);
        records.push_back(std::move(record));
    }
    // Parts are stored only after every comment has been written, so a failing comment returns
    // before any comment part is put into the store.
    store.put_part(COMMENTS_PARTS[0].name, part_text("w:comments", body));
    store.put_part(COMMENTS_PARTS[1].name, part_text("w15:commentsEx", extended_body(records)));
    store.put_part(COMMENTS_PARTS[2].name, part_text("w16cid:commentsIds", ids_body(records)));
    store.put_part(COMMENTS_PARTS[3].name,
                   part_text("w16cex:commentsExtensible", extensible_body(records, *comments)));
    return register_comments_parts(store);
}

}  // namespace docx_parse::save
