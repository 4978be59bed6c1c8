// The model's shared handles as record members: a Shared<T> is always
// present, a SharedOptionalList<T> is optional and copies share its storage.

#include <gtest/gtest.h>

#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/shared_holders.hpp"
#include "support/json_flavours.hpp"

namespace docx_parse {
namespace {

namespace json = platform::json;

// stamp starts as a fresh handle to an empty TrackedChangeInfo, while attributes starts absent.
struct Holder {
    Shared<TrackedChangeInfo> stamp = Shared<TrackedChangeInfo>::make({});
    SharedOptionalList<RawAttribute> attributes;
};
constinit const json::RecordCodec<Holder, 2> HOLDER =
    json::record<Holder>("Holder", json::field<&Holder::stamp>("stamp", TRACKED_CHANGE_INFO),
                         json::field<&Holder::attributes>("attributes", RAW_ATTRIBUTE));

// Reading must put fresh storage into the stamp handle, and writing must go out through the handle
// to its content.
TEST(SharedHolders, ReadFreshStorageAndWriteThroughTheHandle) {
    for (const json_test::Via via : json_test::ALL_VIAS) {
        Holder holder;
        ASSERT_EQ(json_test::read_via(via, R"({"stamp":{"id":1,"author":"A"},"attributes":null})",
                                      HOLDER, &holder),
                  "ok");
        EXPECT_EQ(holder.stamp->author, "A");
        // A null attributes value leaves the optional list absent.
        EXPECT_FALSE(holder.attributes);
        // The stamp is required on read, even though a default-built Holder already has one.
        EXPECT_EQ(json_test::read_via(via, R"({"attributes":[]})", HOLDER),
                  "missing field `stamp`");
    }
    Holder holder;
    holder.attributes = std::vector<RawAttribute>{{"w:x", "1"}};
    const Holder copy = holder;
    // The copied holder points at the same list storage as the original.
    EXPECT_EQ(&*copy.attributes, &*holder.attributes);
    // The default stamp writes id 0 as 0.0 with an empty author.
    EXPECT_EQ(json::to_text(copy, HOLDER),
              R"({"stamp":{"id":0.0,"author":""},"attributes":[{"name":"w:x","value":"1"}]})");
}

}  // namespace
}  // namespace docx_parse
