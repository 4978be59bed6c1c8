// Which link targets pass, and the destination written for those that do.

#include <gtest/gtest.h>

#include "docx_edit/markdown/link_target.hpp"

using docx_edit::markdown::safe_link_target;

TEST(LinkTargets, DecidedAfterEveryLayerIsUndone) {
    struct Case {
        std::string href;
        std::optional<std::string> destination;
    };
    // The two strings differ by one "25". Each percent decode turns "%25" into "%", so the first
    // reaches "#x" after seven decodes and passes unchanged, while the second needs one more
    // decode and is refused.
    const std::string twenty_five_five = "%25" + std::string("2525252525") + "23x";
    const std::string twenty_five_six = "%25" + std::string("252525252525") + "23x";
    const Case cases[] = {
        {"#bookmark", "#bookmark"},
        {"HTTP:x", "HTTP:x"},
        {"http:", "http:"},
        {"mailto:a@b", "mailto:a@b"},
        {"", std::nullopt},
        {"ftp:x", std::nullopt},
        {"file:x", std::nullopt},
        {"a/b", std::nullopt},
        {" https:x", "%20https:x"},
        {"jav&#x41;script:x", std::nullopt},
        {"jav&#97;script:x", std::nullopt},
        {"jav%61script:x", std::nullopt},
        {"jav&Tab;ascript:x", std::nullopt},
        {"java\tscript:x", std::nullopt},
        {"data:text/html,x", std::nullopt},
        {"&#x68;ttp:x", "&#x68;ttp:x"},
        {"&COLON;", std::nullopt},
        {"%2523x", "%2523x"},
        {twenty_five_five, twenty_five_five},
        {twenty_five_six, std::nullopt},
        {"https:x(y)", "https:x%28y%29"},
        {"https:a b", "https:a%20b"},
        {"https:a\tb", "https:a%09b"},
        {"https:<a>|\\", "https:%3Ca%3E%7C%5C"},
        {"https:a\xc2\xa0"
         "b\xe3\x80\x80",
         "https:a%C2%A0b%E3%80%80"},
        {"https:x?a=1&b=\"2\"#f", "https:x?a=1&b=\"2\"#f"},
        // Named references are a closed table, longest name first.
        {"&num;x", "&num;x"},
        {"&numx", "&numx"},
        {"&copy;x", std::nullopt},
        {"&#0;#x", "&#0;#x"},
        {"&#99999999999;x", std::nullopt},
        {"&#xD800;#x", std::nullopt},
    };
    // Comparing optionals checks both whether a value is there and what it is; the href is printed
    // on failure.
    for (const auto& c : cases) EXPECT_EQ(safe_link_target(c.href), c.destination) << c.href;
}
