#pragma once
// A closed set's word that keeps any other word (platform/core/open_name.hpp)
// read and written as a plain string: every text reads, refusals are those
// of a string, and the word goes back out as it came in.
//
//     inline constexpr json::OpenNameCodec<SideName> SIDE_NAME;

#include <string>
#include <utility>

#include "platform/json/codec.hpp"

namespace platform::json {

template <class Name>
class OpenNameCodec final : public Codec<Name> {
  public:
    constexpr OpenNameCodec() = default;

    std::expected<void, Error> read(Source& source, Name& out) const override {
        std::string word;
        TDX_TRY_VOID(STR.read(source, word));
        out = Name(std::move(word));
        return {};
    }
    Value to_value(const Name& value) const override { return Value(value.text()); }
    void write(TextWriter& writer, const Name& value) const override {
        writer.string(value.text());
    }
};

}  // namespace platform::json
