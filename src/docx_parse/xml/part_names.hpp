#pragma once
// The fixed names of the main document's companion parts, as this system
// looks them up and writes them (the main part itself is named by the
// package relationships; see DEFAULT_MAIN_DOCUMENT_PART).

#include <string_view>

namespace docx_parse {

inline constexpr std::string_view FOOTNOTES_PART = "word/footnotes.xml";
inline constexpr std::string_view ENDNOTES_PART = "word/endnotes.xml";
inline constexpr std::string_view COMMENTS_PART = "word/comments.xml";
inline constexpr std::string_view COMMENTS_EXTENSIBLE_PART = "word/commentsExtensible.xml";
inline constexpr std::string_view COMMENTS_EXTENDED_PART = "word/commentsExtended.xml";
inline constexpr std::string_view COMMENTS_IDS_PART = "word/commentsIds.xml";
inline constexpr std::string_view NUMBERING_PART_NAME = "word/numbering.xml";

}  // namespace docx_parse
