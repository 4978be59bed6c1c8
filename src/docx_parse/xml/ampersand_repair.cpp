// Producers in the wild write bare "&" in text and attribute values. Such an
// ampersand is escaped before reading, so the part still reads; CDATA
// content is copied as written, since an "&" there is already literal.

#include <algorithm>
#include <cstring>
#include <functional>

#include "docx_parse/xml/limited_xml_reader.hpp"
#include "platform/core/ascii_case.hpp"

namespace docx_parse {

namespace {

constexpr std::size_t NPOS = std::string_view::npos;

// Whether the "&" at `pos` begins a well-formed reference: a name, "#" and
// digits, or "#x"/"#X" and hex digits, closed by the first ";".
bool begins_reference(std::string_view s, std::size_t pos) {
    if (s.size() - pos < 3) return false;
    std::size_t p = pos + 1;
    if (platform::is_ascii_letter(s[p])) {
        ++p;
        while (p < s.size() && (platform::is_ascii_letter(s[p]) || platform::is_ascii_digit(s[p]) ||
                                s[p] == '-' || s[p] == '.' || s[p] == ':' || s[p] == '_')) {
            ++p;
        }
        return p < s.size() && s[p] == ';';
    }
    if (s[p] != '#') return false;
    ++p;
    bool hex = p < s.size() && (s[p] == 'x' || s[p] == 'X');
    if (hex) ++p;
    std::size_t digits_begin = p;
    while (p < s.size() &&
           (hex ? platform::is_ascii_hex_digit(s[p]) : platform::is_ascii_digit(s[p])))
        ++p;
    return p > digits_begin && p < s.size() && s[p] == ';';
}

class Repairer {
  public:
    Repairer(std::string_view input, std::string& out) : input_(input), out_(out) {}

    // Repairs [from, to); returns nothing, records whether anything changed.
    void repair_range(std::size_t from, std::size_t to) {
        std::size_t pos = from;
        while (pos < to) {
            const void* hit = std::memchr(input_.data() + pos, '&', to - pos);
            if (hit == nullptr) break;
            std::size_t amp = static_cast<const char*>(hit) - input_.data();
            if (!begins_reference(input_, amp)) {
                start_output();
                out_.append(input_.substr(copied_, amp - copied_));
                out_.append("&amp;");
                copied_ = amp + 1;
            }
            pos = amp + 1;
        }
    }

    bool finish() {
        if (!changed_) return false;
        out_.append(input_.substr(copied_));
        return true;
    }

  private:
    void start_output() {
        if (changed_) return;
        changed_ = true;
        out_.clear();
        out_.reserve(input_.size() + input_.size() / 16 + 16);
    }

    std::string_view input_;
    std::string& out_;
    std::size_t copied_ = 0;
    bool changed_ = false;
};

// Whether `bytes` holds a CDATA section opener. One skipping search: a
// plain find stops at every '<' of the markup.
bool has_cdata_opener(std::string_view bytes) {
    static constexpr std::string_view OPENER = "<![CDATA[";
    const std::boyer_moore_horspool_searcher searcher(OPENER.begin(), OPENER.end());
    return std::search(bytes.begin(), bytes.end(), searcher) != bytes.end();
}

}  // namespace

bool repair_bare_ampersands(std::string_view bytes, std::string& out) {
    // Without an '&' there is nothing to repair, and most parts hold none.
    if (bytes.find('&') == NPOS) return false;
    std::string result;
    Repairer repairer(bytes, result);
    if (!has_cdata_opener(bytes)) {
        repairer.repair_range(0, bytes.size());
    } else {
        // Walk markup just enough to know where CDATA sections are: comments
        // and processing instructions are skipped whole (a "<![CDATA[" inside
        // them is not a section), but still repaired.
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            std::size_t lt = bytes.find('<', pos);
            if (lt == NPOS) {
                repairer.repair_range(pos, bytes.size());
                break;
            }
            repairer.repair_range(pos, lt);
            std::string_view rest = bytes.substr(lt);
            std::string_view close;
            bool verbatim = false;
            if (rest.starts_with("<![CDATA[")) {
                close = "]]>";
                verbatim = true;
            } else if (rest.starts_with("<!--")) {
                close = "-->";
            } else if (rest.starts_with("<?")) {
                close = "?>";
            } else {
                repairer.repair_range(lt, lt + 1);
                pos = lt + 1;
                continue;
            }
            std::size_t end = bytes.find(close, lt + 2);
            end = end == NPOS ? bytes.size() : end + close.size();
            if (!verbatim) repairer.repair_range(lt, end);
            pos = end;
        }
    }
    if (!repairer.finish()) return false;
    out = std::move(result);
    return true;
}

}  // namespace docx_parse
