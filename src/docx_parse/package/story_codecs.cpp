#include "docx_parse/package/story_codecs.hpp"

#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model_json/chart_json.hpp"
#include "docx_parse/model_json/comment_json.hpp"
#include "docx_parse/model_json/story_json.hpp"

namespace docx_parse {

namespace json = platform::json;

namespace {

// Stands in for a record codec not built yet: written as an empty list or
// object, never read.
template <class T>
class PendingCodec final : public json::Codec<T> {
  public:
    constexpr explicit PendingCodec(std::string_view name) : name_(name) {}
    std::expected<void, json::Error> read(json::Source& source, T&) const override {
        return std::unexpected(
            source.locate(json::Error{.detail = std::string(name_) + " cannot be read yet"}));
    }
    json::Value to_value(const T&) const override {
        if constexpr (requires { typename T::value_type; }) return json::Value(json::Array{});
        return json::Value(json::Object{});
    }
    void write(json::TextWriter& writer, const T&) const override {
        if constexpr (requires { typename T::value_type; }) {
            writer.begin_array().end_array();
        } else {
            writer.begin_object().end_object();
        }
    }

  private:
    std::string_view name_;
};

constexpr PendingCodec<DocumentBody> PENDING_DOCUMENT_BODY{"DocumentBody"};
constexpr auto BLOCK_LIST = json::list_of(BLOCK_CONTENT);

}  // namespace

const json::Codec<std::vector<BlockContent>>& block_list_codec() {
    return BLOCK_LIST;
}
const json::Codec<Comment>& comment_codec() {
    return COMMENT;
}
const json::Codec<HeaderFooter>& header_footer_codec() {
    return HEADER_FOOTER;
}
const json::Codec<Note>& note_codec() {
    return NOTE;
}
const json::Codec<Chart>& chart_codec() {
    return CHART;
}

const json::Codec<DocumentBody>& document_body_codec() {
    return PENDING_DOCUMENT_BODY;
}

bool story_codecs_complete() {
    return false;
}

}  // namespace docx_parse
