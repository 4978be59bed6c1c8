/*
 * Turns the source of an edit into the origin bytes stamped on its transactions.
 */
#include "docx_edit/editing_doc/edit_origin.hpp"

#include <string_view>

namespace docx_edit {

platform::crdt::Origin transaction_origin(EditOrigin origin, std::uint64_t client_id) {
    auto bytes_of = [](std::string_view name) {
        return platform::crdt::Origin(name.begin(), name.end());
    };
    switch (origin) {
        case EditOrigin::Agent:
            return bytes_of("agent");
        case EditOrigin::Remote:
            return bytes_of("remote");
        case EditOrigin::System:
            return bytes_of("system");
        case EditOrigin::Local:
            break;
    }
    // Most significant byte first: client ID 1 gives seven zero bytes followed by 0x01.
    platform::crdt::Origin out(8);
    for (int i = 0; i < 8; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(client_id >> (56 - 8 * i));
    return out;
}

}  // namespace docx_edit
