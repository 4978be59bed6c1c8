/*
 * Renders each error variant as one English sentence through a visitor with one overload per
 * alternative, naming the part and, for malformed XML, the byte offset.
 */
#include "docx_parse/xml/read_error.hpp"

namespace docx_parse {

std::string DocxReadError::message() const {
    struct Display {
        std::string operator()(const Container& e) const {
            return ::fmt::format("container error: {}", e.message);
        }
        std::string operator()(const UnsafeXml& e) const {
            return ::fmt::format("unsafe XML in {}: {}", e.part, e.reason);
        }
        std::string operator()(const ResourceLimit& e) const {
            return ::fmt::format("resource limit {} exceeded in {}", e.limit, e.part);
        }
        std::string operator()(const MalformedXml& e) const {
            return ::fmt::format("malformed XML in {} at byte {}: {}", e.part, e.offset, e.message);
        }
        std::string operator()(const InvalidRelationship& e) const {
            return ::fmt::format("invalid relationship in {}: {}", e.part, e.message);
        }
        std::string operator()(const CanonicalEncoding& e) const {
            return ::fmt::format("canonical encoding failed: {}", e.message);
        }
    };
    // std::visit needs an overload for every alternative of the variant, so a new error kind will
    // not compile here until it is given its text.
    return std::visit(Display{}, value_);
}

}  // namespace docx_parse
