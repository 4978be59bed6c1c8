#pragma once
// Which vocabulary an element of a properties list belongs to, for the few
// local names that two vocabularies share (the legacy `shadow` toggle and
// the Word 2010 shadow effect). The tree keeps names as written, so the
// prefix is resolved from the declarations within reach (the element and
// its parent), then from the prefix's conventional binding.

#include "platform/xml/element.hpp"

namespace docx_parse::properties {

// True for the WordprocessingML main namespace (transitional or strict),
// and for an unprefixed element with no default namespace in reach.
bool in_main_namespace(const platform::xml::XmlElement& element,
                       const platform::xml::XmlElement& parent);

}  // namespace docx_parse::properties
