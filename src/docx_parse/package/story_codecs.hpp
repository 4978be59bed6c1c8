#pragma once
// The codecs of the story records the whole-document forms reach through:
// block lists, comments, headers and footers, notes and charts. They are
// defined with those records; this header is the one place the envelope,
// the canonical document and the save's rebuild take them from.

#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/model/comment.hpp"
#include "docx_parse/model/header_footer.hpp"
#include "docx_parse/model/note.hpp"
#include "docx_parse/package/parsed_document.hpp"
#include "platform/json/codec.hpp"

namespace docx_parse {

const platform::json::Codec<std::vector<BlockContent>>& block_list_codec();
const platform::json::Codec<Comment>& comment_codec();
const platform::json::Codec<HeaderFooter>& header_footer_codec();
const platform::json::Codec<Note>& note_codec();
const platform::json::Codec<Chart>& chart_codec();
// The body as a stored story: sections with their own blocks.
const platform::json::Codec<DocumentBody>& document_body_codec();

// Whether a story read back through the codecs above, with the drawing
// markup and section ranges their forms leave out carried over from the
// stored story, saves as the stored one does; the save's rebuild refuses to
// run through codecs that would drop content.
bool story_codecs_complete();

// A codec that hands every call to one of the codecs above, so constant
// tables can name them.
template <class T>
class ForwardCodec final : public platform::json::Codec<T> {
  public:
    using Target = const platform::json::Codec<T>& (*)();
    constexpr explicit ForwardCodec(Target target) : target_(target) {}
    std::expected<void, platform::json::Error> read(platform::json::Source& source,
                                                    T& out) const override {
        return target_().read(source, out);
    }
    platform::json::Value to_value(const T& value) const override {
        return target_().to_value(value);
    }
    void write(platform::json::TextWriter& writer, const T& value) const override {
        target_().write(writer, value);
    }

  private:
    Target target_;
};

inline constexpr ForwardCodec<std::vector<BlockContent>> BLOCK_LIST_FORWARD{&block_list_codec};
inline constexpr ForwardCodec<Comment> COMMENT_FORWARD{&comment_codec};
inline constexpr ForwardCodec<HeaderFooter> HEADER_FOOTER_FORWARD{&header_footer_codec};
inline constexpr ForwardCodec<Note> NOTE_FORWARD{&note_codec};
inline constexpr ForwardCodec<Chart> CHART_FORWARD{&chart_codec};
inline constexpr ForwardCodec<DocumentBody> DOCUMENT_BODY_FORWARD{&document_body_codec};

}  // namespace docx_parse
