#include "docx_layout/result/resolved_line.hpp"

namespace docx_layout {

namespace json = platform::json;

// Two segments are equal when they show equal runs, wherever each run lives.
bool ResolvedLineSegment::operator==(const ResolvedLineSegment& other) const {
    if (text != other.text) return false;
    if (!run || !other.run) return !run && !other.run;
    return *run == *other.run;
}

// The run is always written; a segment always has one.
constinit const json::RecordCodec<ResolvedLineSegment, 2> RESOLVED_LINE_SEGMENT =
    json::record<ResolvedLineSegment>("ResolvedLineSegment",
                                      json::field<&ResolvedLineSegment::run>("run", RUN).required(),
                                      json::field<&ResolvedLineSegment::text>("text", json::STR));

constinit const json::RecordCodec<ResolvedLine, 1> RESOLVED_LINE = json::record<ResolvedLine>(
    "ResolvedLine", json::field<&ResolvedLine::segments>("segments", RESOLVED_LINE_SEGMENT));

}  // namespace docx_layout
