#pragma once
// A relationships part during one pass of the save, held as text: the
// relationships already there are located as byte ranges, new ones are
// appended as element texts, and the commit inserts them before the first
// "</Relationships>". No byte that was in the part moves or changes.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "docx_parse/xml/relationships.hpp"

namespace docx_parse::save {

// An attribute value's raw text (entities not decoded): a byte range of the
// loaded text or of one added element.
struct ValueSpan {
    enum class Source : std::uint8_t { Absent, Text, Added };
    Source source = Source::Absent;
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t element = 0;  // for Source::Added
    bool present() const { return source != Source::Absent; }
};

struct RelationshipSpans {
    ValueSpan id;
    ValueSpan type;
    ValueSpan target;
    ValueSpan target_mode;
};

// A relationships part's text as a pass starts from it, as UTF-8
// (`editable_part_text`); `utf8` is false when the bytes could not be
// decoded and were read leniently, so the part must not be stored again.
struct RelsText {
    std::string text;
    bool utf8 = true;
};

class RelsDocument {
  public:
    // Locates the relationships of `text` and the next free number.
    explicit RelsDocument(std::string text, bool utf8 = true);
    explicit RelsDocument(RelsText loaded) : RelsDocument(std::move(loaded.text), loaded.utf8) {}

    bool utf8() const { return utf8_; }

    const std::string& text() const { return text_; }
    const std::vector<RelationshipSpans>& relationships() const { return relationships_; }
    const std::vector<std::string>& added_elements() const { return added_; }
    std::size_t source_count() const { return source_count_; }
    std::uint64_t next_number() const { return next_number_; }
    // "rId" and the next number: the ID the next new relationship gets.
    std::string next_id() const;
    std::string_view value(const ValueSpan& span) const;

    // `target` must already be escaped for an attribute value.
    void add_relationship(std::string id, std::string_view type, std::string_view target,
                          bool external);
    // A relationship of a kind the save adds: written in its transitional
    // form, whatever form the package's own relationships take.
    void add_relationship(std::string id, const RelationshipType& type, std::string_view target,
                          bool external) {
        add_relationship(std::move(id), type.transitional(), target, external);
    }

    // The position of the first relationship with this `Id`, only when it
    // was in the loaded text.
    std::optional<std::size_t> relationship_index_by_id(std::string_view id);

    // True when an added element holds `needle`.
    bool added_contains(std::string_view needle) const;

    // True when some relationship, found or added, has this raw `Id`.
    bool has_id(std::string_view id);

    // The `Id` of the first external hyperlink relationship found in the
    // loaded text whose unescaped target is `address`.
    std::optional<std::string> find_external_hyperlink_id(std::string_view address);

    // The `Id` of the first relationship, found or added, whose target names
    // the same media part (`media_target_key`).
    std::optional<std::string> find_media_target_id(std::string_view target);

  private:
    void ensure_id_index();

    std::string text_;
    bool utf8_ = true;
    std::vector<RelationshipSpans> relationships_;
    std::vector<std::string> added_;
    std::size_t source_count_ = 0;
    std::uint64_t next_number_ = 1;
    std::optional<std::unordered_map<std::string, std::size_t>> id_index_;
    // Built on first use; the hyperlink index covers found relationships
    // only, the media index added ones too.
    std::optional<std::unordered_map<std::string, std::string>> hyperlink_targets_;
    std::optional<std::unordered_map<std::string, std::string>> media_targets_;
};

// The key under which media targets compare: "./" or "/" dropped, then
// "word/", so media/a.png, ./media/a.png, /word/media/a.png and
// word/media/a.png are one part.
std::string_view media_target_key(std::string_view target);

// The text a pass starts from: the part's current text, the empty
// relationships part when there is none, and a self-closing root opened so
// that elements can be added.
RelsText load_rels_document(const serializer::PartStore& store, std::string_view part_name);
// The part's text as it stands: nothing for a missing part, a self-closing
// root left closed.
std::optional<RelsText> current_rels_text(const serializer::PartStore& store,
                                          std::string_view part_name);

// Stores the part with the added elements inserted as one run; stores
// nothing when nothing was added. A part that cannot take them (no
// "</Relationships>", or bytes that cannot be decoded) fails the save naming
// it: hyperlinks and pictures would otherwise point at relationships that
// were never written.
serializer::CheckResult commit_rels_document(serializer::PartStore& store,
                                             std::string_view part_name,
                                             const RelsDocument& document);

// The text with every added element inserted before its first
// "</Relationships>", or the save failure naming the part.
serializer::WriteResult rels_text_with_additions(std::string_view part_name,
                                                 const RelsDocument& document);

// The relationships part of the part a main-part relationship targets.
std::expected<std::string, DocxReadError> story_rels_path(std::string_view main_part_name,
                                                          std::string_view target);

}  // namespace docx_parse::save
