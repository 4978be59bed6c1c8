#pragma once
// Field counts of the model records that are no aggregates (they declare
// their own special members), so the generic walks still visit each field.

#include <cstddef>

#include "docx_parse/model/body.hpp"
#include "support/aggregate_fields.hpp"

// The body drops its blocks itself.
template <>
inline constexpr std::size_t testing_support::field_count_v<docx_parse::DocumentBody> = 7;
