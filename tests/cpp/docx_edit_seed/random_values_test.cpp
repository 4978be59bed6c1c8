// Random JSON fed to every formatting seed: none fails, and no returned map
// holds a null member except the keys written after the pruning.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "docx_edit/seed/content_tests.hpp"
#include "docx_edit/seed/declaration_order.hpp"
#include "docx_edit/seed/formatting_merge.hpp"
#include "docx_edit/seed/inline_content.hpp"
#include "docx_edit/seed/paragraph_attributes.hpp"
#include "docx_edit/seed/run_marks.hpp"
#include "docx_edit/seed/table_cells.hpp"
#include "docx_edit/seed/value_texts.hpp"
#include "platform/json/text_writer.hpp"
#include "seed_fixture.hpp"

namespace docx_edit::seed {
namespace {

// Keys and words the seeds look for, so random values reach deep branches.
const char* const WORDS[] = {"bold",
                             "italic",
                             "color",
                             "rgb",
                             "auto",
                             "themeColor",
                             "fontFamily",
                             "ascii",
                             "asciiTheme",
                             "underline",
                             "style",
                             "none",
                             "shading",
                             "fill",
                             "pattern",
                             "clear",
                             "highlight",
                             "fontSize",
                             "formatting",
                             "content",
                             "type",
                             "run",
                             "text",
                             "break",
                             "breakType",
                             "page",
                             "column",
                             "listRendering",
                             "markerFontSize",
                             "numPr",
                             "numId",
                             "indentFirstLine",
                             "hangingIndent",
                             "indentLeft",
                             "styleId",
                             "sectionProperties",
                             "sectionStart",
                             "nextPage",
                             "pPrIns",
                             "pPrDel",
                             "propertyChanges",
                             "bookmarkStart",
                             "bookmarkEnd",
                             "id",
                             "name",
                             "colFirst",
                             "hyperlink",
                             "children",
                             "inlineSdt",
                             "complexField",
                             "fieldCode",
                             "fieldResult",
                             "mathEquation",
                             "shape",
                             "chart",
                             "blockSdt",
                             "properties",
                             "docDefaults",
                             "pPr",
                             "rPr",
                             "styles",
                             "default",
                             "paragraph",
                             "character",
                             "runProperties",
                             "sourceOrdinal",
                             "",
                             "snapToGrid"};

// Builds random JSON values from one mt19937. Every choice goes through below, so a seed fixes the
// whole sequence, and a failing round repeats on every run.
class RandomJson {
  public:
    explicit RandomJson(unsigned seed) : rng_(seed) {}

    // Picks one of 11 kinds, or one of the 8 scalar kinds once depth reaches 4. Containers
    // therefore appear only at depths 0 to 3, and a tree built from depth 0 has at most five
    // levels. Picks 9 and 10 both make objects, and 6 and 7 both make words, so those two kinds
    // are twice as likely.
    JsonValue value(int depth = 0) {
        const int pick = below(depth >= 4 ? 8 : 11);
        switch (pick) {
            case 0:
                return JsonValue();
            case 1:
                return JsonValue(below(2) == 0);
            case 2:
                // 0, 1000000007 or 2000000014, as unsigned 64-bit integers.
                return JsonValue(std::uint64_t{1000000007} * std::uint64_t(below(3)));
            case 3:
                // -1 to -5, as signed 64-bit integers.
                return JsonValue(std::int64_t{-1} - below(5));
            case 4:
                return JsonValue(special_float());
            case 5:
                // The largest unsigned 64-bit value or one less, both above every signed 64-bit
                // value.
                return JsonValue(std::numeric_limits<std::uint64_t>::max() - below(2));
            case 6:
            case 7:
                return JsonValue(word());
            case 8: {
                platform::json::Array a;
                // Zero to three elements, each one level deeper.
                for (int i = below(4); i > 0; --i) a.push_back(value(depth + 1));
                return JsonValue(std::move(a));
            }
            default: {
                JsonObject o;
                // Up to five members. insert_or_assign lets a repeated word overwrite an earlier
                // member, so an object can hold fewer members than were drawn.
                for (int i = below(6); i > 0; --i) o.insert_or_assign(word(), value(depth + 1));
                return JsonValue(std::move(o));
            }
        }
    }

    // One entry of WORDS, each equally likely.
    std::string word() { return WORDS[below(std::size(WORDS))]; }
    // A number in [0, n) by modulo; n must be non-zero.
    int below(std::size_t n) { return static_cast<int>(rng_() % n); }

  private:
    // Edge doubles: both signed zeros, a huge and a tiny magnitude, plain values, a NaN and both
    // infinities.
    double special_float() {
        const double values[] = {0.0,
                                 -0.0,
                                 1.5,
                                 -2.5,
                                 1e300,
                                 1e-300,
                                 24.0,
                                 std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()};
        return values[below(std::size(values))];
    }
    std::mt19937 rng_;
};

// True when any array element or object member, at any depth, is null. A null passed in at the top
// is not counted; only nulls held in containers are.
bool holds_null_member(const JsonValue& value) {
    if (value.is_array()) {
        for (const JsonValue& e : value.as_array())
            if (holds_null_member(e)) return true;
    } else if (value.is_object()) {
        for (const auto& m : value.as_object())
            if (m.value.is_null() || holds_null_member(m.value)) return true;
    }
    return false;
}

// Keys the paragraph seed writes after its pruning, nulls kept.
const std::set<std::string> UNPRUNED_KEYS = {"alignment",
                                             "spaceBefore",
                                             "spaceAfter",
                                             "spaceBeforeLines",
                                             "spaceAfterLines",
                                             "beforeAutospacing",
                                             "afterAutospacing",
                                             "lineSpacing",
                                             "lineSpacingRule",
                                             "indentRight",
                                             "borders",
                                             "shading",
                                             "tabs",
                                             "pageBreakBefore",
                                             "keepNext",
                                             "keepLines",
                                             "widowControl",
                                             "contextualSpacing",
                                             "snapToGrid",
                                             "autoSpaceDE",
                                             "autoSpaceDN",
                                             "outlineLevel",
                                             "bidi",
                                             "spacingExplicit",
                                             "indentLeft",
                                             "indentFirstLine",
                                             "hangingIndent",
                                             "defaultTextFormatting",
                                             "numPr",
                                             "numPrFromStyle",
                                             "_sectionProperties",
                                             "pPrIns",
                                             "pPrDel",
                                             "pPrChange",
                                             "bookmarks",
                                             "_originalRunBoundaries"};

TEST(RandomValues, EverySeedIsTotalAndPrunes) {
    // A fixed seed, so all 3000 rounds draw the same values on every run.
    RandomJson random(20240611);
    for (int round = 0; round < 3000; ++round) {
        // a is the main input; b serves as the second argument, the styles source, the original
        // run boundary and the table input.
        const JsonValue a = random.value();
        const JsonValue b = random.value();
        // Both inputs are printed with any failure in the round.
        SCOPED_TRACE(platform::json::to_text(a) + " / " + platform::json::to_text(b));

        // Neither attribute conversion may leave a null nested in its result.
        EXPECT_FALSE(holds_null_member(json_to_attribute_value(a)));
        EXPECT_FALSE(holds_null_member(JsonValue(attribute_value_of(a))));
        (void)truthy(&a);

        // Mark attributes made from run formatting must hold no nulls, except under highlight,
        // which is erased before the check.
        AttributeMap marks = run_mark_attributes(run_formatting_attributes(&a));
        marks.erase("highlight");
        EXPECT_FALSE(holds_null_member(JsonValue(std::move(marks))));

        (void)merge_object_members(&a, &b);
        (void)merge_run_formatting(&a, &b);
        (void)merge_paragraph_properties(&a, &b);
        // b serves as the styles input, and the context is then resolved under a random word.
        const StyleContext styles = StyleContext::from_styles(&b);
        (void)resolve_style_properties(styles, random.word());

        // Zero to three pieces, each of the largest 32-bit length, so offsets pass the 32-bit
        // range as soon as two pieces are spanned. The counts ask for four pieces in all, more
        // than ever exist.
        std::vector<SeedItem> pieces(random.below(4));
        for (SeedItem& piece : pieces) piece.length = std::numeric_limits<std::uint32_t>::max();
        const std::vector<std::uint32_t> counts = {1, 3, 0};
        // Each round runs once with the styles from b and once with an empty context; a null
        // pointer stands for the empty one.
        for (const StyleContext* context : {&styles, static_cast<const StyleContext*>(nullptr)}) {
            // empty lives for the whole loop body, outliving the call that takes it.
            const StyleContext empty;
            const AttributeMap map = paragraph_attributes(a, context ? *context : empty, pieces,
                                                          counts, std::vector<JsonValue>{b});
            for (const auto& m : map) {
                // Keys written after the pruning may be null. Any other key must be neither null
                // nor hold a null anywhere inside.
                if (UNPRUNED_KEYS.contains(m.key)) continue;
                EXPECT_FALSE(m.value.is_null() || holds_null_member(m.value)) << m.key;
            }
        }

        // Like the calls after it, content_flags is only required to complete; its flags are not
        // checked.
        ContentFlags flags;
        content_flags(a, flags);
        (void)has_visible_content(a);
        // Every KeptRecord kind listed here gets a declaration-order text built from a.
        for (KeptRecord kind :
             {KeptRecord::Shape, KeptRecord::Chart, KeptRecord::Field,
              KeptRecord::ControlProperties, KeptRecord::ListItems, KeptRecord::DataBinding})
            (void)declaration_order_text(a, kind);
        (void)json_scalar_to_attribute_text(a);
        (void)number_to_attribute_text(a);
        (void)json_value_text(a);
        (void)hex_byte_fraction(random.word());

        (void)seed_inline_content(a, styles);
        // The context points at b and a, which live for the whole round, longer than the calls
        // that use it.
        TableSeedContext table_context;
        table_context.table_style = &b;
        table_context.theme = &a;
        // Cell merges resolved from b feed the row attributes.
        const MergeSpanMap merges = resolve_cell_merges(b);
        (void)table_row_attributes(a, b, 0, merges, table_context);
        (void)table_layout(b, "s", 0, kept_cells(b));
        (void)row_grid_columns(b);
        (void)conditional_paragraph_properties(b, &a, 1, 0, 2, 3);
    }
}

// Random blocks through the whole seed and into an editing document: the
// only failure allowed is a number the editing document cannot hold.
TEST(RandomValues, WholeDocumentsSeedAndWrite) {
    // A fixed seed over 300 rounds of whole documents.
    RandomJson random(7);
    // The four block types a random block is stamped with.
    const char* const BLOCK_TYPES[] = {"paragraph", "table", "blockSdt", "rawXml"};
    for (int round = 0; round < 300; ++round) {
        platform::json::Array blocks;
        // The loop counts down from below(5) to 0 inclusive, so each document has one to five
        // blocks.
        for (int i = random.below(5); i >= 0; --i) {
            // Blocks start at depth 1, so they nest one level less than the values of the first
            // test.
            JsonValue block = random.value(1);
            // A non-object block is replaced by an empty object so that a type can be set on it.
            if (!block.is_object()) block = JsonValue(JsonObject());
            // The chosen type overwrites any type member the random object already had.
            block.as_object().insert_or_assign("type", JsonValue(BLOCK_TYPES[random.below(4)]));
            blocks.push_back(std::move(block));
        }
        // The envelope takes the shape
        // {"package":{"document":{"content":[blocks]},"styles":random}}, where styles may be a
        // value of any kind.
        JsonObject document;
        document.insert_or_assign("content", JsonValue(std::move(blocks)));
        JsonObject package;
        package.insert_or_assign("document", JsonValue(std::move(document)));
        package.insert_or_assign("styles", random.value(1));
        JsonObject envelope;
        envelope.insert_or_assign("package", JsonValue(std::move(package)));
        // The envelope reaches the seed as text, through envelope_of.
        const std::string text = platform::json::to_text(JsonValue(std::move(envelope)));
        SCOPED_TRACE(text);
        // Seeding must succeed for every such document; if it fails, its error text is printed.
        auto output = seed_envelope(seed_test::envelope_of(text), nullptr);
        // ASSERT_TRUE ends the test at the first failing round.
        ASSERT_TRUE(output) << output.error();
        // A fresh editing document for each round.
        EditingDoc doc;
        auto written = write_seed_output(doc, *output);
        if (!written) {
            // A write error must carry the integer-range text; a successful write needs no check.
            EXPECT_NE(written.error().find("exceeds the integer range"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace docx_edit::seed
