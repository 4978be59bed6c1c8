#pragma once
// Wide searches for the few bytes that end a stretch of markup or text:
// sixteen bytes compared at a time. A search stops at `end` but may read up
// to `readable_end` (the end of the buffer), so a short stretch near the
// middle of a large text is one comparison, not a byte loop.

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::xml::byte_scan {

#if defined(__SSE2__)
// The bits of a 16-byte mask that lie before `end`.
inline unsigned within(unsigned mask, const char* p, const char* end) {
    if (end - p < 16) mask &= (1u << (end - p)) - 1;
    return mask;
}
#endif

// The first byte equal to a or b in [p, end), or end.
inline const char* find_either(const char* p, const char* end, const char* readable_end, char a,
                               char b) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    while (p < end && readable_end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned mask = within(static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                                         _mm_cmpeq_epi8(chunk, va), _mm_cmpeq_epi8(chunk, vb)))),
                                     p, end);
        if (mask != 0) return p + __builtin_ctz(mask);
        p += 16;
    }
    if (p >= end) return end;
#endif
    for (; p != end; ++p) {
        if (*p == a || *p == b) return p;
    }
    return end;
}

// The first byte equal to a, b or c in [p, end), or end.
inline const char* find_any_of3(const char* p, const char* end, const char* readable_end, char a,
                                char b, char c) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c);
    while (p < end && readable_end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, va), _mm_cmpeq_epi8(chunk, vb)),
                         _mm_cmpeq_epi8(chunk, vc));
        const unsigned mask = within(static_cast<unsigned>(_mm_movemask_epi8(hits)), p, end);
        if (mask != 0) return p + __builtin_ctz(mask);
        p += 16;
    }
    if (p >= end) return end;
#endif
    for (; p != end; ++p) {
        if (*p == a || *p == b || *p == c) return p;
    }
    return end;
}

// Whether every byte of [p, end) is below 0x80.
inline bool all_ascii(const char* p, const char* end) {
#if defined(__SSE2__)
    while (end - p >= 32) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        if (_mm_movemask_epi8(_mm_or_si128(first, second)) != 0) return false;
        p += 32;
    }
#endif
    for (; p != end; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80) return false;
    }
    return true;
}

// Upper bounds of what a tree of the text can hold, counted in one pass.
struct MarkupCounts {
    std::size_t start_tags = 0;   // '<' not followed by '/', '?' or '!'
    std::size_t bang_tags = 0;    // '<' followed by '!': comments, CDATA, DOCTYPE
    std::size_t equals = 0;       // every '=': at least one per attribute
    std::size_t text_starts = 0;  // '>' not followed by '<': where text may begin
};

inline void count_markup_byte(MarkupCounts& counts, char c, char next) {
    if (c == '<') {
        if (next == '!') {
            ++counts.bang_tags;
        } else if (next != '/' && next != '?') {
            ++counts.start_tags;
        }
    } else if (c == '=') {
        ++counts.equals;
    } else if (c == '>' && next != '<') {
        ++counts.text_starts;
    }
}

#if defined(__SSE2__)
// The sum of the sixteen byte counters.
inline std::size_t sum_bytes(__m128i counters) {
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
           static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}
#endif

inline MarkupCounts count_markup(const char* p, const char* end) {
    MarkupCounts counts;
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i gt = _mm_set1_epi8('>');
    const __m128i eq = _mm_set1_epi8('=');
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i question = _mm_set1_epi8('?');
    const __m128i bang = _mm_set1_epi8('!');
    // Each block is compared with the block one byte further on, which
    // holds every byte's successor. A match is -1 in its byte, so
    // subtracting it counts; byte counters are summed before they can wrap.
    while (end - p > 16) {
        __m128i starts = _mm_setzero_si128();
        __m128i bangs = _mm_setzero_si128();
        __m128i equals = _mm_setzero_si128();
        __m128i texts = _mm_setzero_si128();
        for (int round = 0; round < 255 && end - p > 16; ++round, p += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
            const __m128i opens = _mm_cmpeq_epi8(here, lt);
            const __m128i then_bang = _mm_cmpeq_epi8(next, bang);
            const __m128i not_start = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(next, slash), _mm_cmpeq_epi8(next, question)),
                then_bang);
            starts = _mm_sub_epi8(starts, _mm_andnot_si128(not_start, opens));
            bangs = _mm_sub_epi8(bangs, _mm_and_si128(opens, then_bang));
            equals = _mm_sub_epi8(equals, _mm_cmpeq_epi8(here, eq));
            texts = _mm_sub_epi8(
                texts, _mm_andnot_si128(_mm_cmpeq_epi8(next, lt), _mm_cmpeq_epi8(here, gt)));
        }
        counts.start_tags += sum_bytes(starts);
        counts.bang_tags += sum_bytes(bangs);
        counts.equals += sum_bytes(equals);
        counts.text_starts += sum_bytes(texts);
    }
#endif
    for (; p < end; ++p) count_markup_byte(counts, *p, p + 1 < end ? p[1] : '\0');
    return counts;
}

}  // namespace platform::xml::byte_scan
