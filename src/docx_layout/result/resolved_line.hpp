#pragma once
// The text of one laid-out line of a paragraph fragment, piece by piece,
// each piece naming the run it shows.

#include <memory>
#include <string>
#include <vector>

#include "docx_layout/input/run.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct ResolvedLineSegment {
    // Shared with the paragraph's runs rather than copied: pagination points
    // into the input it was given (an aliasing pointer keeps that alive).
    std::shared_ptr<const Run> run;
    std::string text;
    bool operator==(const ResolvedLineSegment& other) const;
};

struct ResolvedLine {
    std::vector<ResolvedLineSegment> segments;
    bool operator==(const ResolvedLine&) const = default;
};

extern const platform::json::RecordCodec<ResolvedLineSegment, 2> RESOLVED_LINE_SEGMENT;
extern const platform::json::RecordCodec<ResolvedLine, 1> RESOLVED_LINE;

}  // namespace docx_layout
