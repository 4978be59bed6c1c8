// Counts equal written lengths: worked counts, and a generator of random
// records of every kind whose counts, texts and read-backs must agree.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "docx_edit/structured/byte_counters.hpp"
#include "docx_edit/structured/content_control_records.hpp"
#include "docx_edit/structured/record_codecs.hpp"

using namespace docx_edit;

namespace {

// Counts the bytes the text would take as a JSON string, quotes included, without building that
// string.
std::size_t counted_string(std::string_view text) {
    JsonByteCounter counter;
    counter.sink().string(text);
    return counter.count();
}

// Random records of every kind, nested a few levels.
class RecordGenerator {
  public:
    // Every draw comes from one mt19937_64 seeded here. A given seed yields the same records on
    // every run, so a failing round can be replayed.
    explicit RecordGenerator(std::uint64_t seed) : rng_(seed) {}

    // Loops that count down from below(n) give 0 to n-1 items, so empty lists are generated too.
    DocxStructuredContent document() {
        DocxStructuredContent d;
        d.revision_view = pick<RevisionView>(3);
        d.anchor_scope = pick<AnchorScope>(2);
        // pick<E>(n) casts an index in [0, n) to E, so n sets how many E values can be drawn. An
        // added enum value needs a larger n before it is ever generated.
        for (int i = below(4); i > 0; --i) d.included_stories.push_back(pick<StoryCategory>(6));
        d.include_formatting = coin();
        for (int i = below(3); i > 0; --i) d.stories.push_back(story());
        for (int i = below(3); i > 0; --i) d.diagnostics.push_back(diagnostic());
        d.truncated = coin();
        return d;
    }

    ExportStory story() {
        ExportStory s{text(), pick<StoryKind>(6), maybe_text(), maybe_text()};
        // Comment metadata, with its two anchors, is attached only on a coin flip, so stories both
        // with and without it are covered.
        if (coin())
            s.comment = CommentMetadata{text(),       maybe_text(), maybe_text(),
                                        maybe_text(), coin(),       {anchor(), anchor()}};
        for (int i = below(3); i > 0; --i)
            s.uses.push_back({number(), pick<HeaderFooterVariant>(3)});
        for (int i = below(4); i > 0; --i) s.blocks.push_back(block(0));
        return s;
    }

    Diagnostic diagnostic() {
        // The anchor is absent half the time, which covers its null form.
        return {pick<DiagnosticCode>(18), pick<DiagnosticSeverity>(3),
                coin() ? std::optional<Anchor>(anchor()) : std::nullopt, text()};
    }

    // Picks one of the six anchor kinds with equal odds. Source-part anchors get 0 to 3 path
    // steps.
    Anchor anchor() {
        switch (below(6)) {
            case 0:
                return {ParagraphAnchor{text(), text()}};
            case 1:
                return {
                    TextRange{text(), {text(), number()}, {text(), number()}, pick<RangeView>(2)}};
            case 2:
                return {TableAnchor{text(), number()}};
            case 3:
                return {ControlAnchor{text(), text()}};
            case 4: {
                SourcePartAnchor part{text(), text(), {}};
                for (int i = below(4); i > 0; --i) part.path.push_back(number());
                return {part};
            }
            default:
                return {UnlocatedAnchor{text(), pick<UnlocatedReason>(4)}};
        }
    }

    ControlMetadata control() {
        return {text(),       maybe_text(), text(), maybe_text(),
                maybe_text(), maybe_text(), coin(), coin()};
    }

    Block block(int depth) {
        Block b{text(), anchor(), {}};
        // Depth bounds the recursion. Tables and content controls recurse with depth + 1, and past
        // depth 2 only kinds 5 to 7 are drawn (section break, break, unsupported), none of which
        // holds blocks. Paragraph-based kinds pass the same depth on to their inlines.
        const int kind = depth > 2 ? 5 + below(3) : below(8);
        switch (kind) {
            case 0:
                b.kind = ParagraphBlock{paragraph(depth)};
                break;
            case 1:
                b.kind = HeadingBlock{paragraph(depth), heading()};
                break;
            case 2:
                b.kind = ListItemBlock{paragraph(depth), list(),
                                       coin() ? std::optional(heading()) : std::nullopt};
                break;
            case 3: {
                TableData table{number(), {}};
                for (int r = below(3); r > 0; --r) {
                    TableRow row{coin(), number(), number(), {}};
                    for (int c = below(3); c > 0; --c) {
                        TableCell cell{anchor(), maybe_text(), number(),
                                       number(), number(),     pick<VerticalMerge>(3)};
                        if (coin()) cell.merge_origin = CellPosition{number(), number()};
                        for (int i = below(2); i > 0; --i) cell.blocks.push_back(block(depth + 1));
                        row.cells.push_back(std::move(cell));
                    }
                    table.rows.push_back(std::move(row));
                }
                b.kind = TableBlock{std::move(table)};
                break;
            }
            case 4: {
                ContentControlBlock control_block{control(), maybe_text(), {}};
                for (int i = below(3); i > 0; --i) control_block.blocks.push_back(block(depth + 1));
                b.kind = std::move(control_block);
                break;
            }
            case 5:
                b.kind = SectionBreakBlock{number(), pick<SectionBreakKind>(5)};
                break;
            case 6:
                b.kind = BreakBlock{pick<BreakKind>(3)};
                break;
            default:
                b.kind = UnsupportedBlock{text()};
        }
        return b;
    }

    Inline inline_item(int depth) {
        Inline item{text(), anchor()};
        if (coin()) {
            // emplace makes the marks present even when the loop adds none, so both an empty list
            // and an absent one are produced.
            item.marks.emplace();
            for (int i = below(4); i > 0; --i) item.marks->push_back(mark());
        }
        if (coin()) item.link = Link{text(), maybe_text()};
        for (int i = below(3); i > 0; --i)
            item.revisions.push_back(
                {pick<RevisionKind>(4), maybe_text(), maybe_text(), maybe_text()});
        // Past depth 2 only kinds 0 to 4 are drawn. None of them holds nested inlines or blocks,
        // which ends the recursion.
        const int kind = depth > 2 ? below(5) : below(9);
        switch (kind) {
            case 0:
                item.kind = TextInline{text()};
                break;
            case 1:
                item.kind = TabInline{};
                break;
            case 2:
                item.kind = BreakInline{pick<BreakKind>(3)};
                break;
            case 3:
                item.kind = NoteReferenceInline{pick<NoteKind>(2), text(), maybe_text()};
                break;
            case 4:
                item.kind = CommentReferenceInline{text(), maybe_text()};
                break;
            case 5: {
                // The field result is inline on the first coin, blocks on the second coin, and
                // missing otherwise. That gives odds of about a half, a quarter and a quarter.
                CachedResult result = MissingResult{};
                if (coin()) {
                    InlineResult inlines;
                    for (int i = below(3); i > 0; --i)
                        inlines.inlines.push_back(inline_item(depth + 1));
                    result = std::move(inlines);
                } else if (coin()) {
                    BlocksResult blocks;
                    for (int i = below(3); i > 0; --i) blocks.blocks.push_back(block(depth + 1));
                    result = std::move(blocks);
                }
                item.kind = FieldInline{text(), text(), std::move(result), coin(), coin()};
                break;
            }
            case 6:
                item.kind = ImageInline{maybe_text(), maybe_text(), maybe_text(), maybe_text()};
                break;
            case 7: {
                ContentControlInline control_inline{control(), {}};
                for (int i = below(3); i > 0; --i)
                    control_inline.inlines.push_back(inline_item(depth + 1));
                item.kind = std::move(control_inline);
                break;
            }
            default:
                item.kind = UnsupportedInline{text(), maybe_text()};
        }
        return item;
    }

    ContentControlInfo control_info() {
        ContentControlInfo info{text(),       maybe_text(), text(),
                                maybe_text(), maybe_text(), maybe_text(),
                                coin(),       coin(),       pick<ControlPlacement>(2),
                                anchor(),     maybe_text()};
        // The value is either text or an unavailable reason. multi_line is set only on a coin
        // flip, so both its set and unset forms occur.
        if (coin())
            info.value = TextControlValue{text()};
        else
            info.value = UnavailableControlValue{pick<ValueUnavailableReason>(4)};
        if (coin()) info.multi_line = coin();
        info.effective_lock = {coin(), coin(), coin()};
        return info;
    }

  private:
    ParagraphData paragraph(int depth) {
        ParagraphData p{maybe_text(), {}};
        for (int i = below(4); i > 0; --i) p.inlines.push_back(inline_item(depth));
        return p;
    }
    HeadingInfo heading() {
        switch (below(4)) {
            case 0:
                return {number8(), DirectOutline{}};
            case 1:
                return {number8(), StyleOutline{text()}};
            case 2:
                return {number8(), DocumentDefaultOutline{}};
            default:
                return {number8(), BuiltinStyleIdOutline{text()}};
        }
    }
    ListInfo list() {
        return {text(), maybe_text(), number8(), text(), maybe_text(), pick<ListSuffix>(3), coin()};
    }
    FormattingMark mark() {
        switch (below(7)) {
            case 0:
                return BoldMark{};
            case 1:
                return ItalicMark{};
            case 2:
                return UnderlineMark{text()};
            case 3:
                return StrikeMark{};
            case 4:
                return SubscriptMark{};
            case 5:
                return SuperscriptMark{};
            default:
                return HiddenMark{};
        }
    }

    // Reduces a 64-bit draw modulo n, so n must be positive.
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    bool coin() { return rng_() % 2 == 0; }
    template <class E>
    E pick(int n) {
        return static_cast<E>(below(n));
    }
    std::uint32_t number() {
        // Half the numbers come from edge values: the points where the decimal width changes (9/10
        // and 99/100), the byte and 16-bit maxima, and the u32 maximum. The other half are a
        // random draw truncated to 32 bits.
        const std::uint32_t edges[] = {0, 9, 10, 99, 100, 255, 65535, 4294967295u};
        return coin() ? edges[below(8)] : static_cast<std::uint32_t>(rng_());
    }
    // Keeps the low byte of a draw.
    std::uint8_t number8() { return static_cast<std::uint8_t>(rng_()); }
    // Pieces that cover every escape, non-ASCII text and plain runs past
    // eight bytes.
    std::string text() {
        static const char* pieces[] = {"a",
                                       "body",
                                       "\"",
                                       "\\",
                                       "\b",
                                       "\t",
                                       "\n",
                                       "\f",
                                       "\r",
                                       "\x01",
                                       "\x1f",
                                       "\x7f",
                                       "/",
                                       "caf\xc3\xa9",
                                       "\xe2\x82\xac",
                                       "\xf0\x9f\x98\x80",
                                       "plain text run"};
        std::string out;
        // Joins zero to five of the seventeen pieces, so empty strings occur as well. below(17)
        // can reach every piece.
        for (int i = below(6); i > 0; --i) out += pieces[below(17)];
        return out;
    }
    std::optional<std::string> maybe_text() {
        return coin() ? std::optional<std::string>(text()) : std::nullopt;
    }

    std::mt19937_64 rng_;
};

}  // namespace

// The first message is 75 bytes and its record 143, so the record adds 68 bytes around the
// message. The 101-byte message gives 169, the same 68 more, because neither message has anything
// to escape.
TEST(ByteCounts, WorkedCounts) {
    Diagnostic truncated{DiagnosticCode::Truncated, DiagnosticSeverity::Warning, std::nullopt,
                         "The export stopped at its limits; content after this point is not "
                         "included."};
    EXPECT_EQ(truncated.message.size(), 75u);
    EXPECT_EQ(truncated.json_size(), 143u);
    truncated.message =
        "The export stopped before a story too large to project within maxBytes; raise maxBytes "
        "to include it.";
    EXPECT_EQ(truncated.message.size(), 101u);
    EXPECT_EQ(truncated.json_size(), 169u);

    struct Case {
        std::string_view text;
        std::size_t count;
    };
    const Case strings[] = {
        {"a\"b\\c\td\x01\xc3\xa9", 20},
        {"", 2},
        {"\t", 4},
        {"\x1f", 8},
        {"\x7f", 3},
        {"\xe2\x82\xac", 5},
    };
    for (const auto& c : strings) EXPECT_EQ(counted_string(c.text), c.count) << c.text;

    // "path":[] is 9 bytes and its comma 1.
    const Anchor empty_path{SourcePartAnchor{"p", "h", {}}};
    const Anchor one_step{SourcePartAnchor{"p", "h", {7}}};
    EXPECT_EQ(empty_path.json_size(),
              std::string(R"({"kind":"sourcePart","part":"p","partSha256":"h"})").size() + 10);
    // The single path step 7 adds one digit inside the brackets.
    EXPECT_EQ(one_step.json_size(), empty_path.json_size() + 1);

    const ControlMetadata control{"c"};
    // The metadata record's count includes its own "control" key. The defaults that follow from
    // {"c"} are null optionals, richText, and two false flags.
    EXPECT_EQ(control.json_size(),
              std::string(R"("control":{"controlId":"c","ooxmlId":null,"controlType":"richText",)"
                          R"("tag":null,"alias":null,"lock":null,"showingPlaceholder":false,)"
                          R"("dataBound":false})")
                  .size());
    // Footnotes is written as the quoted name footnotes: 9 letters plus 2 quotes.
    EXPECT_EQ(story_category_json_size(StoryCategory::Footnotes), 11u);
}

TEST(ByteCounts, CappedCountPassesAtTheCap) {
    const Diagnostic diagnostic{DiagnosticCode::Truncated, DiagnosticSeverity::Warning,
                                std::nullopt, "m"};
    // A cap equal to the exact size passes, and one byte less fails with the detail limit, so the
    // cap is inclusive.
    const std::size_t size = diagnostic.json_size();
    for (const auto& [cap, passes] : {std::pair{size, true}, std::pair{size - 1, false}}) {
        CappedByteCounter counter(cap);
        diagnostic.write_json(counter.sink());
        EXPECT_EQ(counter.status().has_value(), passes) << cap;
        if (!passes) {
            EXPECT_EQ(counter.status().error().detail, "limit");
        }
    }
}

TEST(ByteCounts, GeneratedRecordsCountWhatIsWrittenAndReadBack) {
    // The fixed seed keeps all 200 rounds reproducible.
    RecordGenerator generate(20240611);
    for (int round = 0; round < 200; ++round) {
        const DocxStructuredContent document = generate.document();
        const std::string text = document.to_json();
        // json_size must match to_json, and reading the text back must give an equal document.
        // Together these keep counting, writing and reading in agreement.
        ASSERT_EQ(document.json_size(), text.size()) << text;
        auto back = DocxStructuredContent::deserialize(text);
        ASSERT_TRUE(back.has_value()) << back.error().message() << "\n" << text;
        ASSERT_EQ(*back, document) << text;
        // Each nested record is also checked on its own through platform::json::to_text with its
        // record descriptor.
        for (const ExportStory& story : document.stories) {
            EXPECT_EQ(story.json_size(),
                      platform::json::to_text(story, records::EXPORT_STORY).size());
            for (const Block& block : story.blocks)
                EXPECT_EQ(block.json_size(), platform::json::to_text(block, records::BLOCK).size());
        }
        for (const Diagnostic& diagnostic : document.diagnostics)
            EXPECT_EQ(diagnostic.json_size(),
                      platform::json::to_text(diagnostic, records::DIAGNOSTIC).size());

        // An inline drawn at depth 0 is checked directly as well.
        const Inline item = generate.inline_item(0);
        EXPECT_EQ(item.json_size(), platform::json::to_text(item, records::INLINE).size());

        ContentControlSnapshot snapshot;
        snapshot.included_stories = document.included_stories;
        // round % 3 gives 0, 1 or 2 controls, and round % 2 alternates the complete flag, so empty
        // and non-empty snapshots both occur.
        for (int i = round % 3; i > 0; --i) snapshot.controls.push_back(generate.control_info());
        snapshot.diagnostics = document.diagnostics;
        snapshot.complete = round % 2 == 0;
        const std::string snapshot_text = snapshot.to_json();
        // With the cap at the exact text size, the counter must neither trip the limit nor count
        // differently from the written text.
        CappedByteCounter capped(snapshot_text.size());
        snapshot.write_json(capped.sink());
        EXPECT_EQ(capped.count(), snapshot_text.size());
        EXPECT_TRUE(capped.status().has_value());
    }
}
