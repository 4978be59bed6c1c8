/*
 * Rewrites chosen paragraphs of the main document part and leaves every other byte of it as it
 * was. patch_source_paragraphs first checks the part against the record's SHA-256 digest, UTF-8
 * validity, the w prefix binding and the presence of a body. For each address, it then confirms
 * that the flattened body child at that block index sits at the addressed path, is a w:p, and
 * matches a paragraph in the model. The model paragraph is serialized, and
 * splice_paragraph_content keeps the source start tag and leading w:pPr while taking only the
 * written content. All splices are collected first, sorted by descending start, checked for
 * overlap and applied together by apply_text_edits.
 */
#include "docx_parse/save/source_paragraph_patch.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "docx_parse/content/block_children.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/paragraph_identity/raw_tag_scanner.hpp"
#include "docx_parse/save/markup_tokens.hpp"
#include "docx_parse/serializer/namespaces.hpp"
#include "docx_parse/serializer/paragraph.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/parse_limits.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/hash/sha256.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace docx_parse::save {

namespace {

using serializer::save_error;

// The closing tag that every non-empty paragraph must end with; content ranges stop before it and
// splices append it.
constexpr std::string_view END_TAG = "</w:p>";

// Wraps a message as a save error so that each check can return it directly as the call's failure.
std::unexpected<DocxReadError> failure(std::string_view message) {
    return std::unexpected(save_error(message));
}

// "<w:p" or "<w:pPr" followed by what may end an element name.
bool starts_element(std::string_view text, std::string_view open) {
    // At least one character must follow the name, and it must be whitespace, '/' or '>'. So for
    // "<w:pPr>" with open "<w:p" the next character is 'P' and the test is false.
    if (!text.starts_with(open) || text.size() == open.size()) return false;
    const char next = text[open.size()];
    return next == '\t' || next == '\n' || next == '\r' || next == ' ' || next == '/' ||
           next == '>';
}

// Lowercases only ASCII letters, so a recorded digest written with upper-case hex letters still
// compares equal, e.g. "AB12" becomes "ab12"; other bytes pass unchanged.
std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

std::optional<std::pair<const platform::xml::XmlElement*, std::uint32_t>> find_body_element(
    const platform::xml::XmlElement& root) {
    // Counts every element child, not only matches, so the index is the body's position among the
    // root's element children, the first step of an element path.
    std::uint32_t index = 0;
    for (const platform::xml::XmlElement& child : root.elements()) {
        if (child.local_name() == "body") return std::pair{&child, index};
        ++index;
    }
    return std::nullopt;
}

std::optional<ParagraphContentRange> paragraph_content_range(std::string_view paragraph) {
    if (!starts_element(paragraph, "<w:p")) return std::nullopt;
    const auto start_tag = next_markup_token(paragraph, 0);
    // The first token must be the paragraph's own tag at offset 0; anything before it is refused.
    if (!start_tag || start_tag->start != 0) return std::nullopt;
    // A self-closing paragraph spanning the whole text has no content: start and end both sit at
    // the text's size, and empty tells the splice to rebuild an open tag.
    if (start_tag->kind == MarkupTokenKind::EmptyTag && start_tag->end == paragraph.size())
        return ParagraphContentRange{paragraph.size(), paragraph.size(), true};
    // Otherwise the text must run from one start tag to a final </w:p>; anything else is refused.
    if (start_tag->kind != MarkupTokenKind::StartTag || !paragraph.ends_with(END_TAG))
        return std::nullopt;
    // Content begins after the start tag and ends before the end tag, e.g. for "<w:p><w:r/></w:p>"
    // it runs from 5 to 11.
    ParagraphContentRange range{start_tag->end, paragraph.size() - END_TAG.size(), false};
    // Tokens of kind Other are skipped, so the first tag-like child decides whether properties
    // lead the content.
    auto first = next_markup_token(paragraph, start_tag->end);
    while (first && first->kind == MarkupTokenKind::Other)
        first = next_markup_token(paragraph, first->end);
    // When that first child is a w:pPr, the content begins after its whole element, found at path
    // {0} in the paragraph, so the source properties are never part of the replaced content.
    if (first && first->kind != MarkupTokenKind::EndTag &&
        starts_element(paragraph.substr(first->start), "<w:pPr")) {
        constexpr std::array<std::uint32_t, 1> FIRST_CHILD = {0};
        const auto properties = element_span_by_path(paragraph, FIRST_CHILD);
        if (!properties) return std::nullopt;
        range.start = properties->end;
    }
    // A properties span ending past the end tag's start would invert the range, so that input is
    // refused.
    if (range.start > range.end) return std::nullopt;
    return range;
}

std::optional<std::string> splice_paragraph_content(std::string_view source,
                                                    std::string_view written) {
    // Both texts must parse as paragraphs: the source supplies the prefix and the written text
    // supplies only the content.
    const auto kept = paragraph_content_range(source);
    const auto fresh = paragraph_content_range(written);
    if (!kept || !fresh) return std::nullopt;
    std::string out;
    // A self-closing source such as "<w:p w:x="1"/>" loses its trailing '>', '/' and whitespace
    // and gains a '>', becoming a start tag that the appended end tag closes.
    if (kept->empty) {
        std::string_view tag = source;
        while (tag.ends_with('>')) tag.remove_suffix(1);
        while (tag.ends_with('/')) tag.remove_suffix(1);
        while (!tag.empty() && (tag.back() == ' ' || tag.back() == '\t' || tag.back() == '\n' ||
                                tag.back() == '\r'))
            tag.remove_suffix(1);
        out.append(tag).push_back('>');
    } else {
        // kept->start is the offset after the start tag and any w:pPr, so those source bytes are
        // kept as they were.
        out.append(source.substr(0, kept->start));
    }
    // A self-closing written paragraph contributes no content, giving an open tag directly
    // followed by </w:p>.
    if (!fresh->empty) out.append(written.substr(fresh->start, fresh->end - fresh->start));
    out.append(END_TAG);
    return out;
}

serializer::WriteResult patch_source_paragraphs(std::string_view main_part,
                                                const std::vector<BlockContent>& body,
                                                const SourceParagraphRecord& record,
                                                serializer::SerializerContext& context) {
    // The digest is checked first, so addresses recorded for one part are never applied to
    // different bytes; the recorded digest is lowercased before the comparison.
    if (platform::hash::sha256_hex(main_part) != lower_ascii(record.main_part_digest))
        return failure("the main document part is not the one the source paragraphs address");
    if (!platform::unicode::is_valid_utf8(main_part))
        return failure("the main document part is not UTF-8");
    const ParseLimits limits;
    ParseBudget budget(limits);
    const XmlTree tree = TDX_TRY(read_part_tree(main_part, DEFAULT_MAIN_DOCUMENT_PART, budget));
    const XmlElement* root = tree.root();
    if (root == nullptr) return failure("the main document part has no root element");
    // The element checks below compare the literal name "w:p", so the root must bind xmlns:w to
    // the WordprocessingML namespace URI.
    if (root->attribute_named("xmlns:w") != serializer::namespace_uri("w"))
        return failure("the main document part does not bind the w prefix to WordprocessingML");
    const auto found = find_body_element(*root);
    if (!found) return failure("the main document part has no body");
    const auto [body_element, body_index] = *found;
    // Blocks are numbered over the body's children after wrappers are flattened; each entry
    // carries its path below the body, which the address must extend.
    const std::vector<PathedElement> children = flatten_wrapper_children(*body_element);

    // The locator finds element spans in the raw text by path, separately from the parsed tree.
    ElementLocator locator(main_part);
    std::vector<TextEdit> replacements;
    replacements.reserve(record.paragraphs.size());
    // Every address is validated and spliced before any edit is applied, so a failure on any
    // address leaves the part unpatched.
    for (const SourceParagraphAddress& address : record.paragraphs) {
        const std::size_t block = address.block_index;
        if (block >= children.size())
            return failure(fmt::format("body block {} does not exist", block));
        const auto& [child_path, element] = children[block];
        // The address path must be the body's index followed by exactly the child's path, e.g.
        // body index 1 and child path {3} require address path {1, 3}.
        const bool same_path =
            address.path.size() == child_path.size() + 1 && address.path.front() == body_index &&
            std::equal(child_path.begin(), child_path.end(), address.path.begin() + 1);
        if (!same_path || element->name() != "w:p")
            return failure(
                fmt::format("body block {} is not the paragraph at the addressed path", block));
        // The model body is indexed with the same block number; a shorter model body or a
        // non-paragraph block fails instead of patching from the wrong content.
        const Paragraph* paragraph = block < body.size() ? as_paragraph(body[block]) : nullptr;
        if (paragraph == nullptr)
            return failure(fmt::format("model block {} is not a paragraph", block));
        const auto span = locator.span(address.path);
        if (!span) return failure("an addressed paragraph has no lexical span");
        const std::string written = TDX_TRY(serializer::write_paragraph(*paragraph, context));
        auto spliced = splice_paragraph_content(
            main_part.substr(span->start, span->end - span->start), written);
        if (!spliced) return failure("an addressed paragraph cannot be patched");
        // Each edit replaces exactly the located source span with the spliced paragraph.
        replacements.push_back({span->start, span->end, std::move(*spliced)});
    }

    // Two spans that overlap, or one paragraph addressed twice, would cut
    // the text at offsets that no longer name the source bytes.
    std::sort(replacements.begin(), replacements.end(),
              [](const TextEdit& a, const TextEdit& b) { return a.start > b.start; });
    // After the sort, each edit must end at or before the start of the edit listed before it.
    // Spans 15-30 and 10-20 sort in that order, and 20 > 15 fails; a paragraph addressed twice
    // fails the same way.
    for (std::size_t i = 1; i < replacements.size(); ++i)
        if (replacements[i].end > replacements[i - 1].start)
            return failure("source paragraphs overlap");
    auto patched = apply_text_edits(main_part, std::move(replacements));
    // apply_text_edits may still refuse the edits, and that refusal is reported as the same
    // overlap failure.
    if (!patched) return failure("source paragraphs overlap");
    return std::move(*patched);
}

}  // namespace docx_parse::save
