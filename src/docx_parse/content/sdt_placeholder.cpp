/*
 * Removes `showingPlcHdr` flags from a stored content-control properties fragment by cutting bytes
 * rather than rewriting the markup. strip_showing_placeholder wraps the fragment in WRAPPER_START
 * and WRAPPER_END so the common prefixes resolve. PlaceholderScanner then pulls events from the
 * wrapped text, keeping a stack of open elements and a flat list of namespace declarations that
 * each element trims back when it closes. Each flagged child of the fragment's root yields a byte
 * range. The caller copies everything between the wrapper tags except those ranges, so all other
 * markup keeps its exact bytes. Any well-formedness or namespace problem the scanner finds fails
 * the whole call.
 */
#include "docx_parse/content/sdt_placeholder.hpp"

#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/core/expected.hpp"
#include "platform/xml/pull_reader.hpp"
#include "platform/xml/queries.hpp"

namespace docx_parse {

using platform::xml::PullReader;
using platform::xml::XmlEvent;
using platform::xml::XmlEventKind;

namespace {

// Namespace a `showingPlcHdr` element must resolve to for it to be removed.
constexpr std::string_view WORDML_MAIN =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// Reserved namespaces that declare() refuses to bind to any prefix other than xml.
constexpr std::string_view XML_NAMESPACE = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view XMLNS_NAMESPACE = "http://www.w3.org/2000/xmlns/";

// The prefixes declared here are the ones a fragment may use without declaring them itself.
// fragment_wrapper_start_tag returns this same text, so other code that wraps fragments declares
// the same set.
constexpr std::string_view WRAPPER_START =
    "<s11:root"
    " xmlns:s11=\"urn:frondelix:serializer-fragment\""
    " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\""
    " xmlns:v=\"urn:schemas-microsoft-com:vml\""
    " xmlns:o=\"urn:schemas-microsoft-com:office:office\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\""
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:w10=\"urn:schemas-microsoft-com:office:word\""
    " xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\""
    " xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\""
    " xmlns:w16=\"http://schemas.microsoft.com/office/word/2018/wordml\""
    " xmlns:w16cex=\"http://schemas.microsoft.com/office/word/2018/wordml/cex\""
    " xmlns:w16cid=\"http://schemas.microsoft.com/office/word/2016/wordml/cid\""
    " xmlns:w16du=\"http://schemas.microsoft.com/office/word/2023/wordml/word16du\""
    " xmlns:w16sdtdh=\"http://schemas.microsoft.com/office/word/2020/wordml/sdtdatahash\""
    " xmlns:w16sdtfl=\"http://schemas.microsoft.com/office/word/2024/wordml/sdtformatlock\""
    " xmlns:w16se=\"http://schemas.microsoft.com/office/word/2015/wordml/symex\""
    " xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\""
    " xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\""
    " xmlns:wpi=\"http://schemas.microsoft.com/office/word/2010/wordprocessingInk\""
    " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">";
constexpr std::string_view WRAPPER_END = "</s11:root>";

struct Declaration {
    std::string prefix;  // empty for the default namespace
    std::string uri;
};

// One entry of the open-element stack. first_declaration is the size of the declaration list
// before this element's own xmlns attributes, so close() drops exactly those. begin is the byte
// offset of its start tag in the wrapped text, and removed marks a flag child to be cut.
struct OpenElement {
    std::string_view name;
    std::size_t first_declaration;  // index into the declaration list
    std::size_t begin;
    bool removed;
};

DocxReadError encoding_error(std::string message) {
    return DocxReadError::canonical_encoding(std::move(message));
}

class PlaceholderScanner {
  public:
    explicit PlaceholderScanner(std::string_view text) : reader_(text) {}

    // Returns the byte ranges of flagged elements in the order they close. Only depth-3 elements
    // are flagged and none can contain another, so the ranges never nest and come out in
    // increasing order; the splice in strip_showing_placeholder depends on that.
    std::expected<std::vector<std::pair<std::size_t, std::size_t>>, DocxReadError> scan() {
        // Set once the wrapper's end tag empties the stack; any start tag after that is refused.
        bool root_done = false;
        while (true) {
            auto event = reader_.next();
            if (!event)
                return std::unexpected(encoding_error(
                    fmt::format("{} at byte {}", event.error().message, event.error().offset)));
            switch (event->kind) {
                case XmlEventKind::StartTag:
                case XmlEventKind::EmptyTag: {
                    if (root_done) return std::unexpected(encoding_error("content after the root"));
                    TDX_TRY_VOID(open(*event));
                    // A self-closing tag is opened and closed at once. Its declarations are then
                    // dropped straight away, and if it is flagged its range spans just that one
                    // tag.
                    if (event->kind == XmlEventKind::EmptyTag) close(event->end);
                    break;
                }
                case XmlEventKind::EndTag:
                    close(event->end);
                    root_done = open_.empty();
                    break;
                case XmlEventKind::Text:
                    // Only white space may stand outside the wrapper.
                    if (open_.empty() && !platform::xml::is_white_space_only(event->content))
                        return std::unexpected(encoding_error("text outside the root"));
                    break;
                case XmlEventKind::Reference:
                    // Only the five predefined entities and character references are allowed.
                    // Document type declarations are refused, so no other entity can be defined.
                    TDX_TRY_VOID(check_reference(event->name));
                    break;
                case XmlEventKind::DocType:
                    return std::unexpected(
                        encoding_error("document type declarations are refused"));
                case XmlEventKind::EndOfInput:
                    if (!open_.empty())
                        return std::unexpected(encoding_error(
                            fmt::format("element {} is not closed", open_.back().name)));
                    return std::move(ranges_);
                default:
                    break;
            }
        }
    }

  private:
    std::expected<void, DocxReadError> check_reference(std::string_view name) {
        if (name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot")
            return {};
        if (platform::xml::parse_char_reference(name)) return {};
        return std::unexpected(encoding_error(fmt::format("undefined entity &{};", name)));
    }

    std::expected<void, DocxReadError> open(const XmlEvent& tag) {
        // This tag's declarations are pushed before the flag test, so a prefix declared on the
        // flag element itself is honoured.
        std::size_t first = declarations_.size();
        auto cursor = reader_.attributes(tag);
        while (cursor.has_more()) {
            auto attribute = cursor.next();
            if (!attribute) return std::unexpected(encoding_error(attribute.error().message));
            if (!*attribute) break;
            TDX_TRY_VOID(declare(**attribute));
        }
        // Depth 1 is the wrapper, 2 the fragment's root and 3 its direct children; a showingPlcHdr
        // nested deeper is left in place.
        std::size_t depth = open_.size() + 1;  // the wrapper is at depth 1
        bool removed = depth == 3 && is_placeholder_flag(tag.name);
        open_.push_back({tag.name, first, tag.begin, removed});
        return {};
    }

    std::expected<void, DocxReadError> declare(const platform::xml::RawXmlAttribute& attribute) {
        std::string_view name = attribute.name;
        std::string_view prefix;
        // Only xmlns and xmlns:* attributes are declarations; other attributes are ignored here.
        if (name == "xmlns")
            prefix = "";
        else if (name.starts_with("xmlns:"))
            prefix = name.substr(6);
        else
            return {};
        std::string scratch;
        // The URI is unescaped into scratch when needed and then copied into the declaration, so
        // nothing points at scratch after return.
        auto uri = platform::xml::unescape(attribute.value, scratch);
        if (!uri) return std::unexpected(encoding_error(uri.error()));
        if (prefix == "xmlns")
            return std::unexpected(encoding_error("the prefix xmlns cannot be declared"));
        if (prefix == "xml" && *uri != XML_NAMESPACE)
            return std::unexpected(encoding_error("the prefix xml cannot be rebound"));
        if (prefix != "xml" && (*uri == XML_NAMESPACE || *uri == XMLNS_NAMESPACE))
            return std::unexpected(encoding_error(fmt::format("{} cannot be bound", *uri)));
        // An empty URI is accepted only for the default namespace.
        if (!prefix.empty() && uri->empty())
            return std::unexpected(
                encoding_error(fmt::format("prefix {} bound to an empty namespace", prefix)));
        declarations_.push_back({std::string(prefix), std::string(*uri)});
        return {};
    }

    // The namespace a prefix resolves to, innermost declaration first.
    const std::string* resolve(std::string_view prefix) const {
        for (auto it = declarations_.rbegin(); it != declarations_.rend(); ++it)
            if (it->prefix == prefix) return &it->uri;
        return nullptr;
    }

    bool is_placeholder_flag(std::string_view name) const {
        if (platform::xml::local_name(name) != "showingPlcHdr") return false;
        std::string_view prefix = platform::xml::prefix_of(name).value_or("");
        // A declared prefix, including the w bound by the wrapper, counts only when it resolves to
        // WORDML_MAIN. An unprefixed name with no default namespace declared never counts.
        if (const std::string* uri = resolve(prefix)) return *uri == WORDML_MAIN;
        if (prefix.empty()) return false;
        // An undeclared prefix counts when the parent uses the same one.
        return platform::xml::prefix_of(open_.back().name) == prefix;
    }

    // Records the range from the element's start tag to the given end offset if the element was
    // flagged, then forgets its declarations and pops it. An end tag with nothing open is ignored
    // here.
    void close(std::size_t end) {
        if (open_.empty()) return;
        const OpenElement& element = open_.back();
        if (element.removed) ranges_.emplace_back(element.begin, end);
        declarations_.resize(element.first_declaration);
        open_.pop_back();
    }

    PullReader reader_;
    std::vector<Declaration> declarations_;
    std::vector<OpenElement> open_;
    std::vector<std::pair<std::size_t, std::size_t>> ranges_;
};

}  // namespace

std::string_view fragment_wrapper_start_tag() {
    return WRAPPER_START;
}

std::expected<std::optional<std::string>, DocxReadError> strip_showing_placeholder(
    std::string_view fragment) {
    // The scanner's offsets are into this wrapped string, not into the fragment.
    std::string wrapped;
    wrapped.reserve(WRAPPER_START.size() + fragment.size() + WRAPPER_END.size());
    wrapped += WRAPPER_START;
    wrapped += fragment;
    wrapped += WRAPPER_END;
    auto ranges = TDX_TRY(PlaceholderScanner(wrapped).scan());
    // No flag found: an empty optional tells the caller the stored XML needs no rewrite.
    if (ranges.empty()) return std::optional<std::string>();
    std::string out;
    out.reserve(fragment.size());
    // Copying starts just after the wrapper start tag. For each range the bytes up to its begin
    // are kept and pos jumps to its end. Example: fragment
    // `<w:sdtPr><w:showingPlcHdr/></w:sdtPr>`, with S the wrapper length, gives the range [S+9,
    // S+27). The loop keeps `<w:sdtPr>` and the tail keeps `</w:sdtPr>`.
    std::size_t pos = WRAPPER_START.size();
    for (const auto& [begin, end] : ranges) {
        out.append(wrapped, pos, begin - pos);
        pos = end;
    }
    // The tail stops before WRAPPER_END, so only fragment bytes reach the output.
    out.append(wrapped, pos, wrapped.size() - WRAPPER_END.size() - pos);
    return std::optional<std::string>(std::move(out));
}

}  // namespace docx_parse
