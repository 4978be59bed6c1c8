// Text slices as primitives: the run's CSS font, colour and decorations, the
// run metadata, and glyph runs of registered faces along a fallback chain.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_build_fixture.hpp"
#include "docx_layout/display_build/run_metadata.hpp"
#include "docx_layout/display_build/run_text_style.hpp"
#include "docx_layout/display_build/text_run_emit.hpp"
#include "support/test_fonts.hpp"

namespace {

using namespace docx_layout;
using namespace docx_layout::display_build_fixture;

// Empty block identity shared by slices whose metadata does not matter to the test.
const BlockIdentity NO_BLOCK;

// Runs emit_text_run on one slice and returns only what it appended to a fresh vector.
std::vector<Primitive> emit(const TextSlice& slice) {
    std::vector<Primitive> out;
    emit_text_run(out, slice);
    return out;
}

// Serializes each primitive with the fixture's written(), so a whole output can be compared as
// JSON strings.
std::vector<std::string> written_all(const std::vector<Primitive>& primitives) {
    std::vector<std::string> out;
    for (const Primitive& p : primitives) out.push_back(written(p));
    return out;
}

TEST(RunTextStyle, CssFontText) {
    RunAttrsIn styled;
    styled.font_size = 11;
    styled.bold = true;
    styled.italic = true;
    styled.small_caps = true;
    styled.font_family = "Arial";
    // 11 pt is 11 × 96 / 72 = 14.667 px. Bold is written as weight 700, and the family is followed
    // by a sans-serif fallback.
    EXPECT_EQ(css_font_text(styled), "italic small-caps 700 14.667px Arial, sans-serif");
    // Default attributes give weight 400, 14.667 px and the Calibri family.
    EXPECT_EQ(css_font_text(RunAttrsIn{}), "400 14.667px Calibri, sans-serif");
    RunAttrsIn superscript;
    superscript.font_size = 11;
    superscript.superscript = true;
    // A superscript run is drawn at three quarters of its size: 14.667 × 0.75 = 11 px.
    EXPECT_EQ(css_font_text(superscript), "400 11px Calibri, sans-serif");
}

TEST(RunTextStyle, Colours) {
    RunAttrsIn linked;
    linked.hyperlink = HyperlinkIn{};
    // Colour precedence, each step overriding the last: hyperlink default, then black when the
    // link asks for no default style, then the run's own colour, then the deletion red above all.
    EXPECT_EQ(run_text_color(linked), "#0563c1");
    linked.hyperlink->no_default_style = true;
    EXPECT_EQ(run_text_color(linked), "#000000");
    linked.color = "#123456";
    EXPECT_EQ(run_text_color(linked), "#123456");
    linked.is_deletion = true;
    EXPECT_EQ(run_text_color(linked), "#c62828");
}

TEST(RunTextStyle, DecorationsAroundTheText) {
    struct Case {
        const char* name;
        RunAttrsIn run;
        std::vector<std::string> expected;
    };
    RunAttrsIn highlighted;
    highlighted.font_size = 11;
    highlighted.highlight = "yellow";
    RunAttrsIn inserted;
    inserted.is_insertion = true;
    RunAttrsIn deleted;
    deleted.is_deletion = true;
    RunAttrsIn hidden;
    hidden.hidden = true;
    hidden.underline = platform::json::Value("single");  // a text draws no underline
    RunAttrsIn small;
    small.font_size = 8;
    small.underline = platform::json::Value(true);
    RunAttrsIn large;
    large.font_size = 48;
    large.strike = true;
    // Common tail of every text primitive, taken from the slice's x, baseline and width.
    const std::string text_at = R"("x":10,"baselineY":100,"width":20,)";
    // Each case lists primitives in emission order. Highlights and revision backgrounds come
    // before the text, and underline and strike come after it.
    const Case cases[] = {
        {"highlight",
         highlighted,
         {R"({"kind":"decoration","deco":"highlight","x":10,"y":88.267,"w":20,"h":14.667,)"
          R"("color":"yellow","highlightSlice":{"ascent":11.733,"descent":2.933,)"
          R"("includesTrailingWhitespace":false}})",
          R"({"kind":"text","text":"ab",)" + text_at +
              R"("font":"400 14.667px Calibri, sans-serif","color":"#000000"})"}},
        {"inserted",
         inserted,
         {R"({"kind":"decoration","deco":"highlight","x":10,"y":90,"w":20,"h":14,)"
          R"j("color":"rgba(52, 168, 83, 0.08)","revision":{"author":"",)j"
          R"("date":"","revisionId":"","kind":"ins"}})",
          R"({"kind":"text","text":"ab",)" + text_at +
              R"("font":"400 14.667px Calibri, sans-serif","color":"#000000",)"
              R"("revision":{"author":"","date":"","revisionId":"","kind":"ins"}})",
          R"({"kind":"decoration","deco":"underline","x":10,"y":103,"w":20,"h":1,)"
          R"("color":"#2e7d32","dashed":true,"revision":{"author":"","date":"",)"
          R"("revisionId":"","kind":"ins"}})"}},
        {"deleted",
         deleted,
         {R"({"kind":"decoration","deco":"highlight","x":10,"y":90,"w":20,"h":14,)"
          R"j("color":"rgba(211, 47, 47, 0.08)","revision":{"author":"",)j"
          R"("date":"","revisionId":"","kind":"del"}})",
          R"({"kind":"text","text":"ab",)" + text_at +
              R"("font":"400 14.667px Calibri, sans-serif","color":"#c62828",)"
              R"("revision":{"author":"","date":"","revisionId":"","kind":"del"}})",
          R"({"kind":"decoration","deco":"strike","x":10,"y":96,"w":20,"h":1,)"
          R"("color":"#c62828","revision":{"author":"","date":"",)"
          R"("revisionId":"","kind":"del"}})"}},
        {"hidden",
         hidden,
         {R"({"kind":"text","text":"ab",)" + text_at +
              R"("font":"400 14.667px Calibri, sans-serif","color":"#000000","hidden":true})",
          R"({"kind":"decoration","deco":"underline","x":10,"y":103,"w":20,"h":1,)"
          R"("color":"#000000","dotted":true})"}},
        {"8 pt underline",
         small,
         {R"({"kind":"text","text":"ab",)" + text_at +
              R"("font":"400 10.667px Calibri, sans-serif","color":"#000000"})",
          R"({"kind":"decoration","deco":"underline","x":10,"y":102,"w":20,"h":1,)"
          R"("color":"#000000"})"}},
        {"48 pt strike",
         large,
         {R"({"kind":"text","text":"ab",)" + text_at +
              R"("font":"400 64px Calibri, sans-serif","color":"#000000"})",
          R"({"kind":"decoration","deco":"strike","x":10,"y":81,"w":20,"h":4,)"
          R"("color":"#000000"})"}},
    };
    for (const Case& c : cases) {
        // Every case draws "ab" at the same place, so only the run attributes change the output.
        const std::vector<Primitive> out = emit({.text = "ab",
                                                 .run = c.run,
                                                 .identity = NO_BLOCK,
                                                 .x = 10,
                                                 .baseline = 100,
                                                 .width = 20,
                                                 .line_top = 90,
                                                 .line_bottom = 104});
        EXPECT_EQ(written_all(out), c.expected) << c.name;
    }
}

TEST(RunMetadata, BaseRecord) {
    RunAttrsIn run;
    // Comment ids are signed and are written as decimal strings.
    run.comment_ids = std::vector<std::int64_t>{3, -1};
    run.language = RunLanguageIn{.latin = "en-GB", .east_asia = "ja-JP", .bidi = "ar-SA"};
    run.footnote_ref_id = std::int64_t{4};
    run.endnote_ref_id = std::int64_t{5};
    run.is_insertion = true;
    run.is_deletion = true;
    run.change_revision_id = std::int64_t{-7};
    run.logical_order = 9;
    run.bidi_level = std::uint8_t{2};
    FieldRunIn field;
    field.instruction = std::string(1500, 'i');
    field.raw_type = "";
    const BlockIdentity identity{.block_key = "b"};
    TextSlice slice{.text = "x", .run = run, .identity = identity, .doc_start = 4, .field = &field};
    PrimitiveMetadata meta = run_base_metadata(slice);
    EXPECT_EQ(meta.comment_ids, (std::vector<std::string>{"3", "-1"}));
    // When a run has both Latin and East Asian languages, an unmeasured slice takes the East Asian
    // one.
    EXPECT_EQ(meta.lang, "ja-JP");
    // When both note references are set, the footnote wins.
    EXPECT_EQ(meta.note_ref->kind, "footnote");
    // An insertion wins over a deletion when both flags are set.
    EXPECT_EQ(meta.revision->kind, RevisionKind::Ins);
    EXPECT_EQ(meta.revision->revision_id, "-7");
    EXPECT_EQ(meta.logical_order, 9u);
    EXPECT_EQ(meta.bidi_level, 2);
    EXPECT_EQ(meta.block_key, "b");
    // A 1500-character field instruction is cut to 1024, and an empty raw type gives no type at
    // all.
    EXPECT_EQ(meta.field->instruction->size(), 1024u);
    EXPECT_FALSE(meta.field->type);
    // A measured right-to-left slice brings its own level and order.
    slice.measured = true;
    slice.bidi_level = 1;
    slice.logical_order = 2;
    meta = run_base_metadata(slice);
    // Once the slice is measured at an odd (right-to-left) level, the bidi language is used, and
    // the slice's level and order replace the run's.
    EXPECT_EQ(meta.lang, "ar-SA");
    EXPECT_EQ(meta.bidi_level, 1);
    EXPECT_EQ(meta.logical_order, 2u);
    run.comment_ids = std::vector<std::int64_t>{};
    // An empty comment list yields no comment ids, not an empty list.
    EXPECT_FALSE(run_base_metadata(slice).comment_ids);
}

TEST(RunMetadata, Utf16RangeText) {
    const std::string text = "a\U0001F600b";
    // Ranges count UTF-16 units: the emoji fills units 1 and 2. A range that splits its surrogate
    // pair yields nothing, and an end past the text is clamped.
    EXPECT_EQ(utf16_range_text(text, 1, 2), "");
    EXPECT_EQ(utf16_range_text(text, 1, 3), "\U0001F600");
    EXPECT_EQ(utf16_range_text(text, 0, 99), text);
    EXPECT_EQ(utf16_range_text(text, 3, 4), "b");
    EXPECT_EQ(signed_decimal_text(-12), "-12");
    // Adding past the int64 range sticks at INT64_MAX and does not wrap.
    EXPECT_EQ(saturating_position(INT64_MAX - 1, 5), INT64_MAX);
}

// DejaVu Sans first, then a face whose only glyph is the hiragana letter a.
class GlyphRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        dejavu_ = *store_.register_face(testing_support::font_file(testing_support::DEJAVU_SANS));
        kana_ = *store_.register_face(testing_support::font_file("KanaBox.ttf"));
        // Chain keys read family|bold|italic in lower case. The empty chain lets tests reach a
        // named chain that has no faces.
        chains_ = {{"calibri|0|0", {dejavu_, kana_}}, {"empty|0|0", {}}};
    }

    TextSlice slice(std::string_view text, const RunAttrsIn& run) const {
        return {.text = text,
                .run = run,
                .identity = NO_BLOCK,
                .doc_start = 20,
                .doc_end = 30,
                .x = 10,
                .baseline = 100,
                .width = 50,
                .fonts = &fonts_};
    }

    static std::vector<GlyphRunPrimitive> glyph_runs(const std::vector<Primitive>& primitives) {
        std::vector<GlyphRunPrimitive> out;
        for (const Primitive& p : primitives)
            if (const auto* run = std::get_if<GlyphRunPrimitive>(&p.kind)) out.push_back(*run);
        return out;
    }

    ooxml_text::FontStore store_;
    ooxml_text::FontId dejavu_ = 0;
    ooxml_text::FontId kana_ = 0;
    FontChainsIn chains_;
    // Declared after store_ and chains_, so both are built before fonts_ is constructed from them.
    FontContext fonts_{store_, chains_};
};

TEST_F(GlyphRuns, FacesSplitTheSliceWithTheirDocumentRanges) {
    const RunAttrsIn run;
    const auto runs = glyph_runs(emit(slice("A\u3042", run)));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].font_id, dejavu_);
    EXPECT_EQ(runs[0].text, "A");
    EXPECT_EQ(runs[0].metadata.doc_start, 20);
    // A split at a face change gives each run its own document range. The last run keeps the
    // slice's doc_end, 30, instead of its own length.
    EXPECT_EQ(runs[0].metadata.doc_end, 21);
    EXPECT_EQ(runs[1].font_id, kana_);
    EXPECT_EQ(runs[1].metadata.doc_start, 21);
    EXPECT_EQ(runs[1].metadata.doc_end, 30);
    // Each glyph run carries the CSS font as a fallback and its size in px.
    EXPECT_EQ(*runs[0].metadata.fallback_font, "400 14.667px Calibri, sans-serif");
    EXPECT_EQ(runs[0].size, 14.667);
    // The kana's box starts where the A's advance (with its East Asian gap) ends.
    const PlacedGlyph& a = runs[0].glyphs.at(0);
    EXPECT_EQ(runs[1].glyphs.at(0).x, round3_number(10 + a.advance).to_double());

    // One face for the whole slice: one run.
    EXPECT_EQ(glyph_runs(emit(slice("AV", run))).size(), 1u);
    // Right to left, the second segment is appended first.
    TextSlice rtl = slice("A\u3042", run);
    rtl.bidi_level = 1;
    const auto reversed = glyph_runs(emit(rtl));
    ASSERT_EQ(reversed.size(), 2u);
    EXPECT_EQ(reversed[0].font_id, kana_);
    EXPECT_EQ(reversed[0].rtl, true);
}

TEST_F(GlyphRuns, EastAsianSpacingAndWordSpacing) {
    const RunAttrsIn run;
    const auto advance_of_a = [&](bool de, bool dn, std::string_view text) {
        TextSlice s = slice(text, run);
        s.auto_space_de = de;
        s.auto_space_dn = dn;
        return glyph_runs(emit(s)).at(0).glyphs.at(0).advance;
    };
    const double plain = advance_of_a(false, false, "A\u3042");
    // auto_space_de widens a Latin letter beside a kana by a quarter em (0.25 × 14.667).
    // auto_space_dn leaves the letter alone.
    EXPECT_NEAR(advance_of_a(true, false, "A\u3042") - plain, 0.25 * 14.666666666666666, 0.002);
    EXPECT_EQ(advance_of_a(false, true, "A\u3042"), plain);
    const double one = advance_of_a(false, false, "1\u3042");
    // auto_space_dn adds the same quarter em, about 3.667 px, after a digit beside a kana.
    EXPECT_NEAR(advance_of_a(false, true, "1\u3042") - one, 3.667, 0.002);

    // The glyphs are a, space, b, no-break space, c. Word spacing widens only index 1, the
    // ordinary space, and leaves the no-break space alone.
    TextSlice spaced = slice("a b\u00a0c", run);
    spaced.word_spacing = DisplayNumber(3);
    spaced.auto_space_de = spaced.auto_space_dn = false;
    TextSlice unspaced = spaced;
    unspaced.word_spacing.reset();
    const auto wide = glyph_runs(emit(spaced)).at(0).glyphs;
    const auto narrow = glyph_runs(emit(unspaced)).at(0).glyphs;
    ASSERT_EQ(wide.size(), narrow.size());
    for (std::size_t i = 0; i < wide.size(); ++i)
        EXPECT_NEAR(wide[i].advance - narrow[i].advance, i == 1 ? 3 : 0, 1e-9) << i;
}

TEST_F(GlyphRuns, MeasuredWidthIsReconciledOnTheLastGlyph) {
    const RunAttrsIn run;
    TextSlice s = slice("AV", run);
    const auto free_glyphs = glyph_runs(emit(s)).at(0).glyphs;
    double total = 0;
    for (const PlacedGlyph& g : free_glyphs) total += g.advance;
    s.measured = true;
    // The measured width exceeds the natural advances by 1.5 px, and all of that difference lands
    // on the final glyph.
    s.width = total + 1.5;
    s.bidi_level = 0;
    const auto measured = glyph_runs(emit(s)).at(0).glyphs;
    EXPECT_NEAR(measured.back().advance, free_glyphs.back().advance + 1.5, 0.002);
    EXPECT_EQ(measured.back().bidi_level, 0);
    // Only measured slices stamp a bidi level onto their glyphs.
    EXPECT_FALSE(free_glyphs.back().bidi_level);
}

TEST_F(GlyphRuns, KerningThreshold) {
    RunAttrsIn run;
    run.kerning_min_pt = 10.0;
    // The threshold is inclusive: exactly 10 pt (13.333 px) turns kerning on, while 9.5 pt does
    // not.
    EXPECT_TRUE(run_kerning_on(run, 10 * 96.0 / 72));
    EXPECT_FALSE(run_kerning_on(run, 9.5 * 96.0 / 72));
    run.kerning_min_pt.reset();
    // Kerning stays off when the threshold is unset or set to zero.
    EXPECT_FALSE(run_kerning_on(run, 100));
    run.kerning_min_pt = 0.0;
    EXPECT_FALSE(run_kerning_on(run, 100));
}

TEST_F(GlyphRuns, WhatKeepsASliceToATextPrimitive) {
    const auto kinds = [&](TextSlice s) {
        const std::vector<Primitive> out = emit(s);
        return std::holds_alternative<GlyphRunPrimitive>(out.at(0).kind) ? "glyphs" : "text";
    };
    const RunAttrsIn plain;
    EXPECT_STREQ(kinds(slice("A", plain)), "glyphs");
    // Each check below names a condition that keeps the slice as a plain text primitive: empty
    // text, no font context, all caps, a text effect, an empty chain, or a key with no chain.
    EXPECT_STREQ(kinds(slice("", plain)), "text");
    TextSlice no_fonts = slice("A", plain);
    no_fonts.fonts = nullptr;
    EXPECT_STREQ(kinds(no_fonts), "text");
    RunAttrsIn caps;
    caps.all_caps = true;
    EXPECT_STREQ(kinds(slice("A", caps)), "text");
    RunAttrsIn effect;
    effect.text_effect = "blink";
    EXPECT_STREQ(kinds(slice("A", effect)), "text");
    RunAttrsIn empty_chain;
    empty_chain.font_family = "EMPTY";
    EXPECT_STREQ(kinds(slice("A", empty_chain)), "text");
    RunAttrsIn bold;
    bold.bold = true;  // calibri|1|0 names no chain
    EXPECT_STREQ(kinds(slice("A", bold)), "text");
    // The chain name is built from the lower-cased family with the bold and italic flags, as
    // "empty|0|0".
    EXPECT_EQ(run_chain_name(empty_chain), "empty|0|0");
    // A store without the chain's faces cannot shape: the slice falls back.
    ooxml_text::FontStore empty_store;
    const FontContext unshaped{empty_store, chains_};
    TextSlice fallback = slice("A", plain);
    fallback.fonts = &unshaped;
    EXPECT_STREQ(kinds(fallback), "text");
}

TEST_F(GlyphRuns, EmptyChainsInTheInputMeanTextPrimitives) {
    const std::string page =
        R"({"layout": {"pages": [{"fragments": [{"kind": "paragraph", "blockId": 1, "toLine": 1}]}]},
            "measured": [{"block": {"kind": "paragraph", "id": 1, "runs": [{"kind": "text", "text": "A"}]},
                          "measure": {"kind": "paragraph", "lines": [{"tailChar": 1}]}}],
            "fontChains": )";
    const auto first_kind = [&](const char* chains) {
        const DisplayList list = build_display_list(read_input(page + chains + "}"), store_);
        return list.pages.at(0).primitives.at(0).kind.index();
    };
    // The index is the alternative held by the primitive's kind: 0 for text and 1 for a glyph run.
    // An empty chain map leaves every slice as text.
    EXPECT_EQ(first_kind("{}"), 0u);                       // text
    EXPECT_EQ(first_kind(R"({"calibri|0|0": [0]})"), 1u);  // glyph run
}

}  // namespace
