// What the package harnesses share: the small limits every fuzzed open runs
// under, and the structure-aware mutator that keeps the archive valid.
#pragma once

#include <cstddef>
#include <cstdint>

#include "docx_parse/xml/parse_limits.hpp"

namespace tdx_fuzz {

// Small enough that a bomb which slips past a cap shows in time and memory.
docx_parse::ParseLimits small_limits();

// One time in four the archive's bytes change as they stand, so the
// container's own checks keep their share; otherwise one part's text does,
// and the package is zipped again.
std::size_t mutate_package(std::uint8_t* data, std::size_t size, std::size_t max_size,
                           unsigned int seed);

}  // namespace tdx_fuzz
