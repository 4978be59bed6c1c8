#include "platform/json/flat_kind.hpp"

#include <bitset>

namespace platform::json {

std::expected<void, Error> read_own_entries(Source& source, const RecordShape& shape, void* record,
                                            Content::Map& rest) {
    std::bitset<MAX_RECORD_FIELDS> seen;
    for (;;) {
        auto key = source.next_key();
        if (!key) return std::unexpected(std::move(key).error());
        if (!*key) break;
        std::size_t index = shape.count;
        for (std::size_t i = 0; i < shape.count; ++i)
            if (shape.fields[i].key == **key) index = i;
        if (index == shape.count) {
            std::string owned_key(**key);
            auto content = source.take_content();
            if (!content) return std::unexpected(std::move(content).error());
            rest.push_back(ContentEntry{std::move(owned_key), std::move(*content)});
            continue;
        }
        if (seen[index]) return fail(source, duplicate_field(**key));
        seen[index] = true;
        const FieldDesc& f = shape.fields[index];
        if (auto ok = f.read(f.codec, source, record); !ok) return ok;
    }
    for (std::size_t i = 0; i < shape.count; ++i)
        if (!seen[i] && shape.fields[i].presence == Presence::Required)
            return fail(source, missing_field(shape.fields[i].key));
    return {};
}

}  // namespace platform::json
