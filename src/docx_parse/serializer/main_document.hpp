#pragma once
// The main document part and the notes parts, written anew from the model.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/note.hpp"
#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/model/section.hpp"
#include "docx_parse/serializer/block.hpp"
#include "docx_parse/serializer/context.hpp"

namespace docx_parse::serializer {

inline constexpr std::string_view XML_DECLARATION =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

// What the main part is written from: the body's blocks with the wrappers
// kept around them, its final section, the kept attributes of the source
// `w:document` element and its other children, before and after the body.
// `size_hint` is the size of the part it replaces.
struct MainDocumentContent {
    std::span<const BlockContent> content;
    const SectionProperties* final_section = nullptr;
    std::span<const RawAttribute> root_bindings;
    std::span<const WrapperSpan> wrappers;
    std::span<const PlacedRawXml> root_elements;
    std::size_t size_hint = 0;
};

// Appends the part to `out`; `progress`, when set, is shown the text after
// each block of the body, so the part can be deflated while it is written.
CheckResult write_main_document_part(const MainDocumentContent& document,
                                     SerializerContext& context, std::string& out,
                                     TextProgress* progress = nullptr);

// The part as a text of its own.
WriteResult write_main_document_part(std::span<const BlockContent> content,
                                     const SectionProperties* final_section,
                                     std::span<const RawAttribute> root_bindings,
                                     SerializerContext& context, std::size_t size_hint = 0,
                                     std::span<const WrapperSpan> wrappers = {},
                                     std::span<const PlacedRawXml> root_elements = {});

// `element` is "footnote" or "endnote", `root` "footnotes" or "endnotes".
WriteResult write_notes_part(std::span<const Note> notes, std::string_view element,
                             std::string_view root, SerializerContext& context);

// Whether the kept root attributes hold one named `name`.
bool has_binding_named(std::span<const RawAttribute> bindings, std::string_view name);

// Kept root attributes, each with a leading blank; unusable names dropped.
std::string write_custom_root_bindings(std::span<const RawAttribute> bindings);
// " mc:Ignorable=\"…\"": the default prefixes, then the source's own tokens
// that name a known or declared prefix.
std::string build_mc_ignorable(std::span<const RawAttribute> bindings);

// The package path a relationship target names, or nothing when it names
// none.
std::optional<std::string> resolve_part_target_opt(std::string_view source_part,
                                                   std::string_view target);

}  // namespace docx_parse::serializer
