/*
 * Turns a stored entry name into a relative '/'-separated path, or none, and tells directory names
 * by their last character.
 */
#include "platform/zip/entry_path.hpp"

#include <vector>

namespace platform::zip {

std::optional<std::string> normalize_zip_entry_path(std::string_view name) {
    std::string copy(name);
    for (char& c : copy) {
        if (c == '\\') c = '/';
    }
    // Checked after conversion, so a leading backslash counts as absolute too. Any ':' as second
    // character counts as a drive letter.
    if (copy.starts_with('/') || (copy.size() >= 2 && copy[1] == ':')) return std::nullopt;
    std::string out;
    out.reserve(copy.size());
    std::string_view rest = copy;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") return std::nullopt;
        if (!out.empty()) out.push_back('/');
        out.append(segment);
    }
    // For example, 'a//./b\c' gives 'a/b/c', while './' leaves nothing and gives none.
    if (out.empty()) return std::nullopt;
    return out;
}

bool is_directory_entry_name(std::string_view name) {
    return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

}  // namespace platform::zip
