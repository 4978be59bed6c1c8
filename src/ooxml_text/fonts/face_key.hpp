#pragma once

#include <string>
#include <string_view>

namespace ooxml_text {

// How registered faces are found: the family trimmed of white space and
// lowercased, then "|", the bold flag and "|", the italic flag, each as 0 or
// 1: "dejavu sans|1|0".
std::string make_face_key(std::string_view family, bool bold, bool italic);

}  // namespace ooxml_text
