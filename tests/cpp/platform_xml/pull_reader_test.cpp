/*
 * Tests a pull reader that turns an XML string into events one `next()` call at a time, plus its
 * `unescape` and `find_tag_close` helpers. Attributes are not part of an event: after `next()`
 * returns a tag, `attributes(tag)` gives a cursor whose `next()` yields a fault, an empty result
 * at the end, or one attribute. The tests check event order, the byte offset of each fault, event
 * and attribute offsets, and attribute syntax rules. A mutation test requires the plain and
 * checked reading paths to report exactly the same thing.
 */
#include "platform/xml/pull_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::xml {
namespace {

// Reduces an event to one short string so whole event sequences compare with a single EXPECT_EQ;
// declarations and doctypes are reduced to their kind alone.
std::string describe(const XmlEvent& e) {
    switch (e.kind) {
        case XmlEventKind::StartTag:
            return "start " + std::string(e.name);
        case XmlEventKind::EndTag:
            return "end " + std::string(e.name);
        case XmlEventKind::EmptyTag:
            return "empty " + std::string(e.name);
        case XmlEventKind::Text:
            return "text " + std::string(e.content);
        case XmlEventKind::CData:
            return "cdata " + std::string(e.content);
        case XmlEventKind::Comment:
            return "comment " + std::string(e.content);
        case XmlEventKind::Declaration:
            return "decl";
        case XmlEventKind::ProcessingInstruction:
            return "pi " + std::string(e.name);
        case XmlEventKind::DocType:
            return "doctype";
        case XmlEventKind::Reference:
            return "ref " + std::string(e.name);
        case XmlEventKind::EndOfInput:
            return "eof";
    }
    return "?";
}

// All events up to the end, or the error message prefixed with "error@offset".
std::vector<std::string> events(std::string_view xml) {
    PullReader reader(xml);
    std::vector<std::string> out;
    for (;;) {
        auto e = reader.next();
        // A failed `next()` ends the list with the fault's byte offset, so a test can check only
        // the last entry.
        if (!e) {
            out.push_back("error@" + std::to_string(e.error().offset));
            return out;
        }
        out.push_back(describe(*e));
        // "eof" is appended before returning, so every sequence that reads without a fault ends
        // with it.
        if (e->kind == XmlEventKind::EndOfInput) return out;
    }
}

TEST(PullReader, EventsInDocumentOrder) {
    using V = std::vector<std::string>;
    // The three leading bytes produce no event of their own. The expected list shows that `&amp;`
    // is reported as its own reference event that splits the text into "t" and "u", not expanded
    // into it.
    EXPECT_EQ(events("\xEF\xBB\xBF<?xml version=\"1.0\"?><a "
                     "x='1'>t&amp;u<b/><![CDATA[<c>]]><!--k--><?p d?></a>"),
              (V{"decl", "start a", "text t", "ref amp", "text u", "empty b", "cdata <c>",
                 "comment k", "pi p", "end a", "eof"}));
    // The whole DOCTYPE, including the bracketed ENTITY declaration, comes back as one event.
    EXPECT_EQ(events("<!DOCTYPE x [<!ENTITY e 'v'>]><x/>"), (V{"doctype", "empty x", "eof"}));
}

TEST(PullReader, MarkupFaultsCarryPosition) {
    struct Case {
        std::string_view xml;
        std::string last;
    };
    // Each offset is traced by hand. "<a></b>" faults at 7, the end of the bad end tag. "&amp"
    // faults at 7, the '<' found where ';' was due. "<!ELEMENT" faults at 5, the byte after "<!"
    // that starts neither a comment nor CDATA. The unclosed cases fault at the input's length.
    const Case cases[] = {
        {"<a></b>", "error@7"},        // mismatched end tag
        {"<a><!-- open", "error@12"},  // unclosed comment
        {"<a><![CDATA[x", "error@13"},
        {"<a x='1", "error@7"},      // unclosed tag
        {"<a>&amp</a>", "error@7"},  // unterminated reference
        {"<>", "error@2"},
        {"<a><!ELEMENT a></a>", "error@5"},
    };
    // Only the final entry is compared, so the events read before each fault go unchecked.
    for (const Case& c : cases) EXPECT_EQ(events(c.xml).back(), c.last) << c.xml;
}

TEST(PullReader, ByteOffsetsOfEvents) {
    std::string_view xml = "<a k=\"v\">hi</a>";
    PullReader reader(xml);
    auto start = reader.next();
    ASSERT_TRUE(start);
    // A tag's span is half-open: it runs from its '<' up to just past its '>', and `position()`
    // then sits at that end.
    EXPECT_EQ(start->begin, 0u);
    EXPECT_EQ(start->end, 9u);
    EXPECT_EQ(reader.position(), 9u);
    auto cursor = reader.attributes(*start);
    auto attr = cursor.next();
    // The outer check fails on a fault and the inner one at the end of the attributes, so both
    // must hold for the first attribute.
    ASSERT_TRUE(attr && *attr);
    EXPECT_EQ((*attr)->name, "k");
    EXPECT_EQ((*attr)->value, "v");
    // value_begin points past the opening quote: '<' is at 0, 'k' at 3, '=' at 4, '"' at 5, and
    // 'v' at 6.
    EXPECT_EQ((*attr)->value_begin, 6u);
    auto text = reader.next();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->begin, 9u);
    EXPECT_EQ(text->end, 11u);

    // Reading can start at any offset, e.g. at a tag found by another scan.
    PullReader from_middle(xml, 9);
    // Started at offset 9, the reader reports the text "hi" without having seen the start tag that
    // encloses it.
    auto t = from_middle.next();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->content, "hi");
}

TEST(PullReader, AttributeSyntax) {
    struct Case {
        std::string_view tag;
        bool ok;
    };
    // White space around '=' is accepted. Missing white space between attributes, a repeated name,
    // a value left out, an unquoted value and a name that starts with a digit are each refused.
    const Case cases[] = {
        {"<a x = '1'  y=\"2\"/>", true},
        {"<a x='1'y='2'/>", false},   // no white space between
        {"<a x='1' x='2'/>", false},  // repeated
        {"<a x/>", false},
        {"<a x=1/>", false},
        {"<a 1x='1'/>", false},
    };
    for (const Case& c : cases) {
        PullReader reader(c.tag);
        auto tag = reader.next();
        // The tag event itself is read without fault even when its attributes are bad; faults show
        // only through the cursor.
        ASSERT_TRUE(tag) << c.tag;
        auto cursor = reader.attributes(*tag);
        bool ok = true;
        for (;;) {
            auto a = cursor.next();
            if (!a) {
                ok = false;
                break;
            }
            if (!*a) break;
        }
        EXPECT_EQ(ok, c.ok) << c.tag;
    }
}

TEST(PullReader, ManyAttributesDuplicateFoundByHash) {
    std::string xml = "<a";
    for (int i = 0; i < 100; ++i) xml += " n" + std::to_string(i) + "='x'";
    xml += " n57='y'/>";
    PullReader reader(xml);
    auto tag = reader.next();
    ASSERT_TRUE(tag);
    auto cursor = reader.attributes(*tag);
    int read = 0;
    for (;;) {
        auto a = cursor.next();
        if (!a) {
            // All 100 distinct attributes read cleanly, and the 101st, a second n57, faults with a
            // message that names it.
            EXPECT_EQ(a.error().message, "duplicate attribute n57");
            break;
        }
        ASSERT_TRUE(*a);
        ++read;
    }
    EXPECT_EQ(read, 100);
}

// Everything one reader reports: events with their offsets and, for tags,
// each attribute as read (or the fault that ends them).
std::vector<std::string> full_report(std::string_view xml, bool plain_path) {
    PullReader reader(xml);
    // This is the only difference between the two reports compared by the mutation test, so any
    // mismatch comes from the path alone.
    reader.set_plain_path(plain_path);
    std::vector<std::string> out;
    for (;;) {
        auto e = reader.next();
        if (!e) {
            out.push_back("error@" + std::to_string(e.error().offset) + " " + e.error().message);
            return out;
        }
        // Offsets and content are included, so a span that differs between the two paths shows up,
        // not only a different kind or name.
        out.push_back(describe(*e) + "@" + std::to_string(e->begin) + "-" + std::to_string(e->end) +
                      "|" + std::string(e->content));
        if (e->kind == XmlEventKind::StartTag || e->kind == XmlEventKind::EmptyTag) {
            auto cursor = reader.attributes(*e);
            // A fault ends this tag's attributes, but the loop goes on reading events, so both
            // paths must also agree on what follows a bad tag.
            while (cursor.has_more()) {
                auto a = cursor.next();
                if (!a) {
                    out.push_back("  fault " + a.error().message);
                    break;
                }
                if (!*a) break;
                const RawXmlAttribute& r = **a;
                // The two value flags are printed too, so both paths must agree on whether a value
                // holds a reference or a '<'.
                out.push_back("  " + std::string(r.name) + "=" + std::string(r.value) + " " +
                              std::to_string(r.name_begin) + " " + std::to_string(r.value_begin) +
                              (r.value_has_reference ? " &" : "") +
                              (r.value_has_less_than ? " <" : ""));
            }
        }
        if (e->kind == XmlEventKind::EndOfInput) return out;
    }
}

// The plain path reads common markup in one pass; anything else falls to the
// checked path. Both must report the same, so documents are mangled a byte
// at a time around every construct the plain path takes and each result is
// compared with the checked path's.
TEST(PullReader, PlainPathReportsWhatTheCheckedPathReports) {
    // The seeds hold a namespaced document with a reference in an attribute, odd spacing and
    // quoted '<' and '>', and a set of attribute faults.
    const std::string seeds[] = {
        "<w:document xmlns:w=\"u\"><w:body><w:p w:a=\"1\" b='x&amp;y'><w:r><w:t "
        "xml:space=\"preserve\">a b</w:t></w:r></w:p><w:p/></w:body></w:document>",
        "<a x = '1'\ty=\"2\" z='>'/><b></b >< c/><d e='<'/></a>",
        "<r><s a='1' a='2'/><t a='1'b='2'/><u a=1/><v a/></r>",
    };
    // Only bytes that matter to markup are inserted or written over, so most edits land on the
    // syntax.
    const std::string alphabet = "<>/='\" &;a:!?\t x";
    std::uint32_t state = 12345;
    // A fixed-seed linear congruential generator makes every run mutate the same way. The low 8
    // bits are dropped because this generator's low bits repeat with short periods.
    auto random = [&](std::uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    for (const std::string& seed : seeds) {
        // Each seed must agree unmodified before any mutation is tried.
        EXPECT_EQ(full_report(seed, true), full_report(seed, false)) << seed;
        for (int round = 0; round < 3000; ++round) {
            std::string xml = seed;
            // Each round makes 1 to 3 single-byte edits, each chosen at random: overwrite, insert
            // or erase.
            for (std::uint32_t edits = 1 + random(3); edits > 0; --edits) {
                const std::size_t at = random(static_cast<std::uint32_t>(xml.size()));
                const char c = alphabet[random(static_cast<std::uint32_t>(alphabet.size()))];
                switch (random(3)) {
                    case 0:
                        xml[at] = c;
                        break;
                    case 1:
                        xml.insert(xml.begin() + static_cast<std::ptrdiff_t>(at), c);
                        break;
                    default:
                        xml.erase(at, 1);
                }
            }
            // ASSERT stops at the first mismatch and prints the mutated document that caused it.
            ASSERT_EQ(full_report(xml, true), full_report(xml, false)) << xml;
        }
    }
}

TEST(Unescape, PredefinedAndCharacterReferences) {
    std::string scratch;
    struct Case {
        std::string_view raw;
        std::optional<std::string_view> out;
    };
    // The five predefined entities are accepted, as are decimal and lowercase-x hex character
    // references, written out as UTF-8 (the U+1F600 reference becomes four bytes). Uppercase X,
    // other named entities, code points 0 and 1, a surrogate, values above 0x10FFFF and a missing
    // ';' are all refused.
    const Case cases[] = {
        {"plain", "plain"},
        {"a&lt;b&gt;&amp;&apos;&quot;", "a<b>&'\""},
        {"&#65;&#x42;&#x1F600;", "AB\xF0\x9F\x98\x80"},
        {"&#X41;", std::nullopt},
        {"&nbsp;", std::nullopt},
        {"&#0;", std::nullopt},
        {"&#1;", std::nullopt},
        {"&#xD800;", std::nullopt},
        {"&#x110000;", std::nullopt},
        {"&amp", std::nullopt},
    };
    for (const Case& c : cases) {
        auto r = unescape(c.raw, scratch);
        if (c.out) {
            ASSERT_TRUE(r) << c.raw;
            EXPECT_EQ(*r, *c.out);
        } else {
            EXPECT_FALSE(r) << c.raw;
        }
    }
}

TEST(FindTagClose, SkipsQuotedRuns) {
    // The '>' inside the quoted value, at 7, is skipped and the one at 10 is returned. An unclosed
    // quote gives npos.
    EXPECT_EQ(find_tag_close("<a v='1>2'>", 1), 10u);
    EXPECT_EQ(find_tag_close("<a v=\"x>", 1), std::string_view::npos);
}

}  // namespace
}  // namespace platform::xml
