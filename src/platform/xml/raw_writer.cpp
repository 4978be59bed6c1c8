/*
 * Serialises an element subtree by appending XML text to a caller's string. write_tree walks the
 * tree with an explicit stack and calls write_start for each element. write_start escapes
 * attribute values through escape_xml. Text nodes get only "&", "<" and ">" escaped, and CDATA
 * nodes are written again as CDATA sections. escape_xml finds each character to replace with
 * next_special, which uses the ESCAPE_CLASS table or SSE2 compares, and it appends the clean
 * stretches between those characters unchanged.
 */
#include "platform/xml/raw_writer.hpp"

#include <array>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::xml {

namespace {

// Which flag asks for each character's replacement; "&", "<" and ">" are
// always replaced.
constexpr unsigned ESCAPE_ALWAYS = 8;
// ESCAPE_ALWAYS must use a bit none of the public flags use, so OR-ing it into a caller's flags
// cannot be mistaken for any of them.
static_assert((ESCAPE_ALWAYS & (ESCAPE_QUOTE | ESCAPE_APOSTROPHE | ESCAPE_WHITE_SPACE)) == 0);
// Each byte maps to the flag that asks for its replacement. Every other byte, including each byte
// of a multi-byte UTF-8 character, maps to 0 and is never replaced.
constexpr std::array<unsigned char, 256> ESCAPE_CLASS = [] {
    std::array<unsigned char, 256> classes{};
    classes['&'] = classes['<'] = classes['>'] = ESCAPE_ALWAYS;
    classes['"'] = ESCAPE_QUOTE;
    classes['\''] = ESCAPE_APOSTROPHE;
    classes['\t'] = classes['\n'] = classes['\r'] = ESCAPE_WHITE_SPACE;
    return classes;
}();

// Only called on characters next_special reported, and those are all in the table. The default
// case therefore serves '\r'.
std::string_view replacement(char c) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        case '\'':
            return "&apos;";
        case '\t':
            return "&#x9;";
        case '\n':
            return "&#xA;";
        default:  // '\r', the last character the table names
            return "&#xD;";
    }
}

// The first character in [at, end) that `mask` asks to replace, or `end`.
const char* next_special(const char* at, const char* end, unsigned mask) {
    // `at` is captured by reference, so scan resumes from wherever the caller left it.
    const auto scan = [&] {
        for (; at != end; ++at)
            if (ESCAPE_CLASS[static_cast<unsigned char>(*at)] & mask) return at;
        return end;
    };
#if defined(__SSE2__)
    // Attribute values are mostly a few bytes: they are scanned byte by byte.
    if (end - at < 16) return scan();
    // Sixteen bytes at a time against each character asked for; one not
    // asked for is compared as "&", which is always asked for.
    const auto wanted = [mask](char c, unsigned flag) {
        // Comparing an unwanted lane as '&' duplicates the amp test, so it adds no hits of its
        // own.
        return _mm_set1_epi8(mask & flag ? c : '&');
    };
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i gt = _mm_set1_epi8('>');
    const __m128i quote = wanted('"', ESCAPE_QUOTE);
    const __m128i apos = wanted('\'', ESCAPE_APOSTROPHE);
    const __m128i tab = wanted('\t', ESCAPE_WHITE_SPACE);
    const __m128i lf = wanted('\n', ESCAPE_WHITE_SPACE);
    const __m128i cr = wanted('\r', ESCAPE_WHITE_SPACE);
    const auto hits_in = [&](const char* from) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, amp), _mm_cmpeq_epi8(bytes, lt));
        hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, gt));
        hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, quote));
        hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, apos));
        hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, tab));
        hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, lf));
        hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, cr));
        // Bit i of the result is set when byte i matched anything, so __builtin_ctz below gives
        // the first match.
        return _mm_movemask_epi8(hits);
    };
    // With 40 bytes, the loop checks blocks 0..15 and 16..31 and stops at 32 with 8 bytes left.
    // The final load then covers 24..39. Bytes 24..31 are already known to be clean, so any hit it
    // finds is at 32 or later.
    for (; end - at >= 16; at += 16)
        if (const int found = hits_in(at)) return at + __builtin_ctz(found);
    // The last sixteen bytes, overlapping those found clean already.
    if (at == end) return end;
    const int found = hits_in(end - 16);
    return found ? end - 16 + __builtin_ctz(found) : end;
#else
    return scan();
#endif
}

// "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>". That is two sections, which read back as "a]]"
// and ">b".
void write_cdata(std::string_view text, std::string& out) {
    out.append("<![CDATA[");
    std::size_t pos = 0;
    for (std::size_t hit = text.find("]]>"); hit != std::string_view::npos;
         hit = text.find("]]>", pos)) {
        out.append(text.substr(pos, hit - pos));
        out.append("]]]]><![CDATA[>");
        // Resuming after the whole "]]>" keeps a match from overlapping the one just split.
        pos = hit + 3;
    }
    out.append(text.substr(pos));
    out.append("]]>");
}

// Leaves the start tag unclosed, so the caller can append "/>" or ">". Element and attribute names
// are appended unescaped.
void write_start(const XmlElement& element, bool escape_apos, std::string& out) {
    out.push_back('<');
    out.append(element.name());
    for (const XmlAttribute& attribute : element.attributes()) {
        out.push_back(' ');
        out.append(attribute.name);
        out.append("=\"");
        escape_xml(attribute.value,
                   ESCAPE_QUOTE | ESCAPE_WHITE_SPACE | (escape_apos ? ESCAPE_APOSTROPHE : 0u), out);
        out.push_back('"');
    }
}

void write_tree(const XmlElement& root, bool escape_apos, std::string& out) {
    struct Frame {
        const XmlElement* element;
        std::size_t next_child;
    };
    // Explicit stack: the depth of a tree is whatever the reader accepted.
    std::vector<Frame> stack;
    auto open = [&](const XmlElement& element) {
        write_start(element, escape_apos, out);
        // An element with no children is self-closed and never gets a frame, so every frame on the
        // stack has at least one child to write.
        if (element.children().empty()) {
            out.append("/>");
            return;
        }
        out.push_back('>');
        stack.push_back(Frame{&element, 0});
    };
    open(root);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        auto children = frame.element->children();
        // Once every child has been written, the end tag closes this frame's element and control
        // returns to its parent's frame.
        if (frame.next_child == children.size()) {
            out.append("</");
            out.append(frame.element->name());
            out.push_back('>');
            stack.pop_back();
            continue;
        }
        // The index advances before open can push to the stack, so the frame is never touched
        // after a possible reallocation.
        const XmlNode& node = children[frame.next_child++];
        switch (node.kind()) {
            case XmlNodeKind::Element:
                open(node.as_element());  // may reallocate: `frame` is not used after
                break;
            case XmlNodeKind::Text:
                escape_xml_text(node.text(), out);
                break;
            case XmlNodeKind::CData:
                write_cdata(node.text(), out);
                break;
        }
    }
}

}  // namespace

void write_raw_xml(const XmlElement& element, std::string& out) {
    write_tree(element, false, out);
}

void write_raw_xml_with_apos(const XmlElement& element, std::string& out) {
    write_tree(element, true, out);
}

// An empty text appends nothing. next_special returns `end` immediately, and the loop exits after
// one empty append.
void escape_xml(std::string_view text, unsigned flags, std::string& out) {
    const unsigned mask = flags | ESCAPE_ALWAYS;
    const char* run = text.data();
    const char* const end = run + text.size();
    // Clean stretches go out whole, one append each.
    for (;;) {
        const char* const special = next_special(run, end, mask);
        out.append(run, static_cast<std::size_t>(special - run));
        if (special == end) return;
        out.append(replacement(*special));
        // Each replaced character is a single byte, so scanning resumes right after it.
        run = special + 1;
    }
}

}  // namespace platform::xml
