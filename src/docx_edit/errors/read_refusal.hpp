#pragma once
// Why the engine declines a read: a refused option or a limit of the
// export and content-control reads.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace docx_edit {

enum class RefusalCode : std::uint8_t {
    InvalidOptions = 0,
    LimitExceeded = 1,
    Unsupported = 2,
    StaleDocument = 3,
    StaleLayout = 4,
    LayoutUnavailable = 5,
    UnsupportedRevisionLayout = 6,
    LayoutNotConverged = 7,
};

inline constexpr std::array<std::string_view, 8> REFUSAL_CODE_TEXTS{
    "invalid-options",
    "limit-exceeded",
    "unsupported",
    "stale-document",
    "stale-layout",
    "layout-unavailable",
    "unsupported-revision-layout",
    "layout-not-converged",
};

std::string_view refusal_code_text(RefusalCode code);

struct ReadRefusal {
    RefusalCode code = RefusalCode::InvalidOptions;
    // What the refusal points at, already written in the anchor's JSON form.
    // The anchor type lives with the export schema, above this layer; holding
    // its text keeps the error types free of that dependency.
    std::optional<std::string> target;
    std::string detail;

    // "{code}: {detail}".
    std::string message() const;
};

}  // namespace docx_edit
