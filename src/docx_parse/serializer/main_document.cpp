/*
 * Builds the main document part and the footnote and endnote parts as XML text from the model,
 * along with their root attributes. The main root's start tag joins the shared block declarations,
 * the source root's kept attributes and one rebuilt `mc:Ignorable`. Each ignorable list found in
 * the source is merged into that one attribute and never copied as read. The body's blocks and
 * final section sit between the kept root children placed before and after the body. A notes part
 * uses the full root declarations, and each note drops whatever that root already binds or
 * ignores.
 */
#include "docx_parse/serializer/main_document.hpp"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <vector>

#include "docx_parse/properties/unicode_text.hpp"
#include "docx_parse/serializer/block.hpp"
#include "docx_parse/serializer/fragments.hpp"
#include "docx_parse/serializer/namespaces.hpp"
#include "docx_parse/serializer/section_properties.hpp"
#include "docx_parse/serializer/xml_writer.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_parse::serializer {

namespace {

// Always the head of a rebuilt ignorable list. Every one of these also appears in
// FULL_ROOT_IGNORABLE, so defaults alone never make a note repeat the attribute.
constexpr std::array<std::string_view, 8> DEFAULT_IGNORABLE = {
    "w14", "w15", "w16se", "w16cid", "w16", "w16cex", "w16sdtdh", "wp14"};
// A source ignorable token naming one of these is kept even when the source root declares no such
// prefix.
constexpr std::array<std::string_view, 21> KNOWN_PREFIXES = {
    "o",   "r",   "m",   "v",   "w",   "mc",   "wp",    "xml",    "wpc",    "w10",     "w14",
    "w15", "w16", "wne", "wpg", "wps", "wp14", "w16se", "w16cid", "w16cex", "w16sdtdh"};
// The token list of `mc:Ignorable`, split at Unicode white space.
std::vector<std::string_view> split_white_space(std::string_view text) {
    // Tokens are views into `text`, so they live only as long as the caller's string does.
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t scalar_at = at;
        // `next_scalar` moves `at` past one whole scalar, so a multi-byte space is skipped as one
        // unit; anything other than a space just extends the current token.
        if (!platform::unicode::is_unicode_space(properties::next_scalar(text, at))) continue;
        if (scalar_at > start) tokens.push_back(text.substr(start, scalar_at - start));
        start = at;
    }
    // The last token has no space after it, so it is taken here. Empty or all-space input yields
    // no tokens.
    if (start < text.size()) tokens.push_back(text.substr(start));
    return tokens;
}

// Whether the notes root's own ignorable list already names every prefix of
// ` mc:Ignorable="..."`; a note repeats the attribute only to add one.
bool notes_root_ignores_all(std::string_view ignorable) {
    // The text between the first and the last quote, or empty when there are fewer than two
    // quotes.
    const auto inner = [](std::string_view attribute) {
        const std::size_t open = attribute.find('"');
        const std::size_t close = attribute.rfind('"');
        return close > open ? attribute.substr(open + 1, close - open - 1) : std::string_view{};
    };
    // Both the root list and each needle are padded with blanks so only whole tokens match. For
    // example, " w16 " is not found inside " w16se ".
    std::string root(" ");
    root += inner(FULL_ROOT_IGNORABLE);
    root += ' ';
    for (std::string_view token : split_white_space(inner(ignorable))) {
        std::string needle(" ");
        needle += token;
        needle += ' ';
        if (root.find(needle) == std::string::npos) return false;
    }
    return true;
}

}  // namespace

// Matches the exact name, so a list under another prefix bound to the compatibility namespace does
// not count as "mc:Ignorable".
bool has_binding_named(std::span<const RawAttribute> bindings, std::string_view name) {
    return std::any_of(bindings.begin(), bindings.end(),
                       [&](const RawAttribute& a) { return a.name == name; });
}

namespace {

bool is_ignorable_list(const RawAttribute& attribute, std::span<const RawAttribute> bindings) {
    if (attribute.name == "mc:Ignorable") return true;
    const std::string_view name = attribute.name;
    // Any other `p:Ignorable` counts only when `xmlns:p` binds the compatibility namespace.
    // Declarations themselves are excluded.
    if (!name.ends_with(":Ignorable") || name.starts_with("xmlns")) return false;
    // The list under a prefix of the package's own for the compatibility
    // namespace ("ve" in older writers) is the same attribute as the save's
    // mc:Ignorable: written beside it, the root would hold one attribute
    // twice and no XML reader would open the part.
    const std::string declaration = "xmlns:" + std::string(name.substr(0, name.size() - 10));
    return std::any_of(bindings.begin(), bindings.end(), [&](const RawAttribute& binding) {
        return binding.name == declaration && binding.value == namespace_uri("mc");
    });
}

}  // namespace

std::string write_custom_root_bindings(std::span<const RawAttribute> bindings) {
    std::string out;
    for (const RawAttribute& binding : bindings) {
        // Ignorable lists are left out here because build_mc_ignorable writes their merged tokens
        // as one attribute.
        if (binding.name.empty() || is_ignorable_list(binding, bindings)) continue;
        if (!is_writable_attribute_name(binding.name)) continue;
        out.append(" ").append(binding.name).append("=\"");
        write_escaped_attribute(binding.value, out);
        out.push_back('"');
    }
    return out;
}

// Worked example with `xmlns:ve` bound to the compatibility namespace, `xmlns:x` declared, and
// `ve:Ignorable="w14 foo x w14"`. Here w14 is already listed, foo is neither known nor declared,
// and x is declared, so the result is the eight defaults followed by " x".
std::string build_mc_ignorable(std::span<const RawAttribute> bindings) {
    // Sets, not list scans: a source list may repeat one token millions of
    // times within the attribute-size limit.
    std::unordered_set<std::string_view> declared;
    // Views into the binding names, valid while `bindings` is.
    for (const RawAttribute& binding : bindings)
        if (binding.name.starts_with("xmlns:"))
            declared.insert(std::string_view(binding.name).substr(6));
    std::vector<std::string_view> prefixes(DEFAULT_IGNORABLE.begin(), DEFAULT_IGNORABLE.end());
    std::unordered_set<std::string_view> listed(prefixes.begin(), prefixes.end());
    for (const RawAttribute& binding : bindings) {
        if (!is_ignorable_list(binding, bindings)) continue;
        for (std::string_view token : split_white_space(binding.value)) {
            if (listed.contains(token)) continue;
            const bool known = std::find(KNOWN_PREFIXES.begin(), KNOWN_PREFIXES.end(), token) !=
                               KNOWN_PREFIXES.end();
            // A token for a prefix nobody declares is dropped, since a reader would have nothing
            // to resolve it against.
            if (!known && !declared.contains(token)) continue;
            prefixes.push_back(token);
            listed.insert(token);
        }
    }
    std::string joined;
    for (std::string_view prefix : prefixes) {
        if (!joined.empty()) joined.push_back(' ');
        joined += prefix;
    }
    // Tokens are escaped as a whole so that a value kept from the source cannot break the quoted
    // attribute.
    return " mc:Ignorable=\"" + escape_xml(joined) + "\"";
}

CheckResult write_main_document_part(const MainDocumentContent& document,
                                     SerializerContext& context, std::string& out,
                                     TextProgress* progress) {
    // Writes the kept root children whose `before` equals the argument: 0 goes before `w:body` and
    // 1 after it. Each one is validated before it is appended, and the first failure stops the
    // part.
    const auto write_root_elements = [&](std::uint32_t before) -> CheckResult {
        for (const PlacedRawXml& kept : document.root_elements) {
            if (kept.before != before) continue;
            TDX_TRY_VOID(validate_replayed_fragment(kept.xml));
            out += kept.xml;
        }
        return {};
    };
    // One buffer for the whole part, sized from the part it replaces, so a
    // large body is neither regrown nor copied once more at the end.
    out.reserve(out.size() + document.size_hint + document.size_hint / 8 + 4096);
    out.append(XML_DECLARATION)
        .append("<w:document")
        .append(block_root_declarations_beside(document.root_bindings));
    out.append(write_custom_root_bindings(document.root_bindings))
        .append(build_mc_ignorable(document.root_bindings));
    out.push_back('>');
    TDX_TRY_VOID(write_root_elements(0));
    out.append("<w:body>");
    // `progress` travels with the sink, so it sees the text as each block is appended.
    TDX_TRY_VOID(write_blocks(document.content, document.wrappers, context, {out, progress}));
    // The final section properties are the last child inside `w:body`.
    if (document.final_section) out += TDX_TRY(write_section_properties(*document.final_section));
    out.append("</w:body>");
    TDX_TRY_VOID(write_root_elements(1));
    out.append("</w:document>");
    return {};
}

WriteResult write_main_document_part(std::span<const BlockContent> content,
                                     const SectionProperties* final_section,
                                     std::span<const RawAttribute> root_bindings,
                                     SerializerContext& context, std::size_t size_hint,
                                     std::span<const WrapperSpan> wrappers,
                                     std::span<const PlacedRawXml> root_elements) {
    // Builds into a fresh string. The hint still sizes its reserve, and `progress` stays null.
    std::string out;
    TDX_TRY_VOID(write_main_document_part({.content = content,
                                           .final_section = final_section,
                                           .root_bindings = root_bindings,
                                           .wrappers = wrappers,
                                           .root_elements = root_elements,
                                           .size_hint = size_hint},
                                          context, out));
    return out;
}

WriteResult write_notes_part(std::span<const Note> notes, std::string_view element,
                             std::string_view root, SerializerContext& context) {
    std::string out;
    out.append(XML_DECLARATION).append("<w:").append(root).append(full_root_declarations());
    // Every note starts from these declarations and this ignorable list, which the per-note
    // trimming below compares against.
    out.append(FULL_ROOT_IGNORABLE).append(">");
    for (const Note& note : notes) {
        // A note kept verbatim must validate as one `w:<element>` fragment; it is then copied
        // unchanged, and none of the attributes below are added.
        if (note.verbatimXml) {
            TDX_TRY_VOID(validate_raw_fragment(*note.verbatimXml, "w", element));
            out += *note.verbatimXml;
            continue;
        }
        out.append("<w:").append(element);
        // "normal" is not written as a type.
        if (note.noteType != "normal") {
            out.append(" w:type=\"");
            write_escaped_attribute(note.noteType, out);
            out.push_back('"');
        }
        out.append(" w:id=\"").append(format_number(note.id)).append("\"");
        // What the notes root already binds the same way is not repeated, so
        // a note read back from a save carries what it carried before.
        std::vector<RawAttribute> bindings;
        // A declaration is dropped only when the notes root binds the same prefix to exactly the
        // same URI; a differing binding is written on the note.
        for (const RawAttribute& binding : note.customRootBindings) {
            const std::string_view name = binding.name;
            if (name.starts_with("xmlns:") && full_root_declares(name.substr(6), binding.value))
                continue;
            bindings.push_back(binding);
        }
        out += write_custom_root_bindings(bindings);
        // The list is rebuilt only when the note carried "mc:Ignorable". It is written only when
        // it adds a token beyond the root's list, because the defaults it starts with are already
        // there.
        if (has_binding_named(bindings, "mc:Ignorable")) {
            std::string ignorable = build_mc_ignorable(bindings);
            if (!notes_root_ignores_all(ignorable)) out += ignorable;
        }
        out.push_back('>');
        TDX_TRY_VOID(write_blocks(note.content, note.wrappers, context, BlockSink{out}));
        out.append("</w:").append(element).append(">");
    }
    out.append("</w:").append(root).append(">");
    return out;
}

// Turns the resolver's result into an optional. The error detail is dropped and only the absence
// is kept.
std::optional<std::string> resolve_part_target_opt(std::string_view source_part,
                                                   std::string_view target) {
    auto resolved = resolve_part_target(source_part, target);
    if (!resolved) return std::nullopt;
    return std::move(resolved).value();
}

}  // namespace docx_parse::serializer
