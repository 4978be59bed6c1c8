/*
 * Turns doubles and integers into the decimal texts of the JSON writers. Each float formatter
 * first asks shortest_digits for the fewest significant digits that read back as the same double,
 * together with the exponent of the first digit. few_decimal_digits finds those digits with
 * integer arithmetic for values with up to eight decimals, and std::to_chars in scientific form
 * handles the rest. The public formatters then only lay out those digits with zeros, a point and
 * an exponent, writing into caller buffers or returning strings.
 */
#include "platform/json/number_format.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace platform::json {
namespace {

// Shortest round-trip digits of |value| (no trailing zeros) and the decimal
// exponent of the first digit, so that |value| = d1.d2...dn x 10^exponent.
struct Digits {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

// Indexed by the decimal count k, so the fast path covers at most eight decimals.
constexpr double POW10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
// Integers below 2^53 are exact in a double, so m and its neighbours m - 1 and m + 1 convert
// without rounding.
constexpr double TWO_POW_53 = 9007199254740992.0;

// Most numbers in documents have a few decimals (12.5, 0.25, 816). For
// those, m / 10^k with the fewest decimals k that reads back as the value,
// and whose neighbours m - 1 and m + 1 do not, is the shortest round-trip
// digit string; it is found with integer arithmetic. Anything else takes
// the general conversion.
bool few_decimal_digits(double magnitude, Digits& d) {
    // The negated comparison also turns away infinity.
    if (!(magnitude < TWO_POW_53)) return false;
    for (int k = 0; k < 9; ++k) {
        const double scaled = magnitude * POW10[k];
        if (scaled >= TWO_POW_53) return false;
        // Rounds scaled to the nearest integer: 12.5 at k = 1 gives 125.
        const auto m = static_cast<std::uint64_t>(scaled + 0.5);
        // A k that works leaves scaled within a few units in the last place
        // of m; far-off ones are skipped without the division.
        if (std::fabs(scaled - static_cast<double>(m)) > scaled * 1e-12) continue;
        // m / 10^k must give back exactly the value, else a larger k is tried.
        if (static_cast<double>(m) / POW10[k] != magnitude) continue;
        // If a neighbour of m also reads back as the value, m is not the only candidate at this k,
        // so the general conversion decides the digits.
        if (k > 0 && (static_cast<double>(m - 1) / POW10[k] == magnitude ||
                      static_cast<double>(m + 1) / POW10[k] == magnitude))
            return false;
        // This only happens for a zero magnitude, since any other scaled value below one half
        // fails the closeness test; zero is left to the general path.
        if (m == 0) return false;
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, m).ptr;
        int count = static_cast<int>(end - text);
        // For 12.5: m = 125, count = 3, k = 1, so the exponent is 1 (1.25 x 10^1); trimming zeros
        // then turns 1000 into the single digit 1 with exponent 3.
        const int exponent = count - 1 - k;
        while (count > 1 && text[count - 1] == '0') --count;
        std::memcpy(d.digits, text, static_cast<std::size_t>(count));
        d.count = count;
        d.exponent = exponent;
        return true;
    }
    return false;
}

Digits shortest_digits(double magnitude) {
    Digits fast;
    if (few_decimal_digits(magnitude, fast)) return fast;
    // Without a precision, to_chars gives the shortest round-trip form, such as 1.2345e+20 or
    // 5e-07; its digits are copied without the point, and trailing zeros are trimmed.
    char text[40];
    const auto result =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    Digits d;
    const char* p = text;
    const char* end = result.ptr;
    while (p < end && *p != 'e') {
        if (*p != '.') d.digits[d.count++] = *p;
        ++p;
    }
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    // Steps over the 'e' and then over the sign character that to_chars always writes; leading
    // zeros of the exponent add nothing.
    ++p;  // 'e'
    const bool negative = *p == '-';
    ++p;
    int exponent = 0;
    while (p < end) exponent = exponent * 10 + (*p++ - '0');
    d.exponent = negative ? -exponent : exponent;
    return d;
}

char* put(char* out, const char* text, std::size_t n) {
    std::memcpy(out, text, n);
    return out + n;
}

char* put_zeros(char* out, int n) {
    for (int i = 0; i < n; ++i) *out++ = '0';
    return out;
}

char* put_exponent(char* out, int exponent) {
    const auto result = std::to_chars(out, out + 8, exponent < 0 ? -exponent : exponent);
    return result.ptr;
}

}  // namespace

std::size_t format_json_float(double value, char* out) {
    if (!std::isfinite(value)) return static_cast<std::size_t>(put(out, "null", 4) - out);
    char* p = out;
    // signbit rather than a comparison, so -0.0 is written -0.0.
    if (std::signbit(value)) *p++ = '-';
    if (value == 0) return static_cast<std::size_t>(put(p, "0.0", 3) - out);
    const Digits d = shortest_digits(std::fabs(value));
    const int n = d.count;
    const int e = d.exponent;
    if (e >= -5 && e <= 15) {
        // Integral values, such as digits 15 with e = 3, are padded: 15, 00, .0 gives 1500.0.
        if (e >= n - 1) {
            p = put(p, d.digits, n);
            p = put_zeros(p, e - n + 1);
            p = put(p, ".0", 2);
        } else if (e >= 0) {
            p = put(p, d.digits, e + 1);
            *p++ = '.';
            p = put(p, d.digits + e + 1, n - e - 1);
        } else {
            p = put(p, "0.", 2);
            p = put_zeros(p, -e - 1);
            p = put(p, d.digits, n);
        }
        return static_cast<std::size_t>(p - out);
    }
    *p++ = d.digits[0];
    if (n >= 2) {
        *p++ = '.';
        p = put(p, d.digits + 1, n - 1);
    }
    *p++ = 'e';
    *p++ = e > 0 ? '+' : '-';
    p = put_exponent(p, e);
    return static_cast<std::size_t>(p - out);
}

std::size_t format_ecmascript_number(double value, char* out) {
    char* p = out;
    // Both zeros compare equal to 0, so -0.0 is also written 0.
    if (value == 0) {
        *p++ = '0';
        return 1;
    }
    if (value < 0) *p++ = '-';
    const Digits d = shortest_digits(std::fabs(value));
    const int k = d.count;
    // n counts digits before the point: 1e21 has k = 1 and n = 22, which fails both n <= 21 tests
    // and goes to exponent form 1e+21.
    const int n = d.exponent + 1;  // the point sits after n digits
    if (k <= n && n <= 21) {
        p = put(p, d.digits, k);
        p = put_zeros(p, n - k);
    } else if (0 < n && n <= 21) {
        p = put(p, d.digits, n);
        *p++ = '.';
        p = put(p, d.digits + n, k - n);
    } else if (-6 < n && n <= 0) {
        p = put(p, "0.", 2);
        p = put_zeros(p, -n);
        p = put(p, d.digits, k);
    } else {
        *p++ = d.digits[0];
        if (k > 1) {
            *p++ = '.';
            p = put(p, d.digits + 1, k - 1);
        }
        *p++ = 'e';
        *p++ = n - 1 >= 0 ? '+' : '-';
        p = put_exponent(p, n - 1);
    }
    return static_cast<std::size_t>(p - out);
}

std::string format_integral_digits(double value) {
    if (value == 0) return "0";
    // The largest double has 309 integral digits.
    char text[320];
    // Fixed form with zero precision writes every integral digit exactly, with to_chars putting
    // the '-' in front of negative values.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 0);
    return std::string(text, result.ptr);
}

std::string format_plain_shortest(double value) {
    // Unlike format_ecmascript_number, this keeps the sign of a negative zero.
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    std::string out;
    if (value < 0) out.push_back('-');
    const Digits d = shortest_digits(std::fabs(value));
    const std::string_view digits(d.digits, static_cast<std::size_t>(d.count));
    const int point = d.exponent + 1;  // digits before the point
    // 1e-7 has exponent -7, so point = -6: 0., six zeros and 1 give 0.0000001.
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else if (point >= d.count) {
        out += digits;
        out.append(static_cast<std::size_t>(point - d.count), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(point));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(point));
    }
    return out;
}

std::size_t format_unsigned(std::uint64_t value, char* out) {
    // Any uint64 has at most 20 digits, and an int64 has at most 19 digits and a sign, so the
    // 24-byte window always fits.
    return static_cast<std::size_t>(std::to_chars(out, out + 24, value).ptr - out);
}

std::size_t format_signed(std::int64_t value, char* out) {
    return static_cast<std::size_t>(std::to_chars(out, out + 24, value).ptr - out);
}

}  // namespace platform::json
