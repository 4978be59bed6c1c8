/*
 * Walks the parsed model's envelope into seeded stories and package facts. seed_envelope first
 * gathers font names from the font table, the value and the style sheet. It then reads the
 * package's relationships, story sources, comments, numbering and settings into a SeedPackage.
 * Next it seeds the body, each header and footer, and each footnote and endnote in one
 * SeedSession, watched by a StoryFacts. StoryFacts records anchored comment ids, counts content
 * controls per source part when a source index is given, and then passes each story to the
 * caller's observer. Blocks the envelope carries as records are preferred over the value's JSON
 * blocks, and entries left unseeded still add their fonts.
 */
#include "docx_edit/seed/seed_document.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "docx_edit/seed/block_seeding.hpp"
#include "docx_edit/seed/content_tests.hpp"
#include "docx_edit/seed/package_records.hpp"
#include "docx_edit/seed/story_writes.hpp"
#include "docx_edit/seed/value_texts.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/xml/part_names.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_edit::seed {

namespace {

// The font names of the style sheet, as its JSON form would give them: the
// run formatting of the defaults and of each style, its paragraph mark's
// included, and of each conditional format of a table style.
void collect_style_fonts(const docx_parse::StyleSheet& sheet, std::set<std::string>& fonts) {
    // Null formatting is skipped, so callers can pass an absent optional part as nullptr without
    // checking it first.
    const auto run = [&fonts](const docx_parse::TextFormatting* formatting) {
        if (formatting && formatting->fontFamily) collect_fonts_of(*formatting->fontFamily, fonts);
    };
    // Paragraph formatting reaches fonts only through its paragraph mark's run properties.
    const auto paragraph = [&run](const docx_parse::ParagraphFormatting* formatting) {
        if (formatting && formatting->runProperties) run(&*formatting->runProperties);
    };
    if (const auto& defaults = sheet.docDefaults) {
        run(defaults->rPr ? &*defaults->rPr : nullptr);
        paragraph(defaults->pPr ? &*defaults->pPr : nullptr);
    }
    for (const docx_parse::StyleDefinition& style : sheet.styles) {
        run(style.rPr ? &*style.rPr : nullptr);
        paragraph(style.pPr ? &*style.pPr : nullptr);
        if (!style.tblStylePr) continue;
        for (const docx_parse::TableStyleOverride& format : *style.tblStylePr) {
            run(format.rPr ? &*format.rPr : nullptr);
            paragraph(format.pPr ? &*format.pPr : nullptr);
        }
    }
}

using StoryRecordLists = std::vector<StoryBlocks::Blocks> StoryBlocks::*;

// Both tables are walked in the same order by read_story_sources and seed_top_level_stories:
// headers before footers, footnotes before endnotes.
struct NoteKind {
    std::string_view list;    // "footnotes"
    std::string_view prefix;  // "fn"
    std::string_view part;    // "word/footnotes.xml"
    std::string_view word;    // "footnote"
    StoryKind kind;
    // Pointer to the StoryBlocks member holding this list's records, applied with .* in
    // StoryRecords::find.
    StoryRecordLists records;
};
constexpr NoteKind NOTE_KINDS[] = {
    {"footnotes", "fn", docx_parse::FOOTNOTES_PART, "footnote", StoryKind::Footnote,
     &StoryBlocks::footnotes},
    {"endnotes", "en", docx_parse::ENDNOTES_PART, "endnote", StoryKind::Endnote,
     &StoryBlocks::endnotes},
};
struct HeaderKind {
    std::string_view list;
    StoryKind kind;
    StoryRecordLists records;
};
constexpr HeaderKind HEADER_KINDS[] = {{"headerEntries", StoryKind::Header, &StoryBlocks::headers},
                                       {"footerEntries", StoryKind::Footer, &StoryBlocks::footers}};

// Gives 0 when the key is absent or is not an array.
std::size_t list_length(const JsonValue& package, std::string_view key) {
    const auto* list = as_array(member(package, key));
    return list ? list->size() : 0;
}

// The story sources of headers, footers and notes, and the index by name.
void read_story_sources(const JsonValue& package, SeedPackage& out) {
    const RelationshipTargets& targets = out.relationships_by_part[out.main_document_part];
    // The first source of a name takes the index. With skip_repeat a repeated name adds nothing.
    // Without it, the repeat is still appended while the index keeps the first: two footnotes with
    // id 3 give two "fn:3" sources, and story_index["fn:3"] names the first.
    auto add = [&](std::string name, std::optional<std::string> part,
                   std::optional<std::string> note_id, StoryKind kind, bool skip_repeat) {
        const bool known = out.story_index.contains(name);
        if (known && skip_repeat) return;
        if (!known) out.story_index.emplace(name, out.story_sources.size());
        out.story_sources.push_back(
            StorySource{std::move(name), std::move(part), std::move(note_id), kind});
    };
    for (const HeaderKind& header : HEADER_KINDS) {
        for (const JsonValue& entry : array_items(member(package, header.list))) {
            const auto* pair = as_array(&entry);
            // Here a header entry needs only its first element, a text relationship id; entries
            // without one are skipped.
            const auto id = pair && !pair->empty() ? as_text(&(*pair)[0]) : std::nullopt;
            if (!id) continue;
            std::optional<std::string> part;
            // A part is set only for a relationship found among the main part's targets and not
            // external; otherwise the source has no part.
            if (auto target = targets.find(*id);
                target != targets.end() && !target->second.external)
                part = target->second.target;
            add(fmt::format("hf:{}", *id), std::move(part), std::nullopt, header.kind, true);
        }
    }
    for (const NoteKind& note : NOTE_KINDS) {
        for (const JsonValue& entry : array_items(member(package, note.list))) {
            const JsonValue* id = member(entry, "id");
            std::optional<std::string> text;
            // A non-empty string id is taken as it is, and a number is turned to attribute text,
            // so id 2 gives "fn:2". Any other id is skipped.
            if (id && id->is_string() && !id->as_string().empty())
                text = std::string(id->as_string());
            if (id && id->is_number()) text = number_to_attribute_text(*id);
            if (!text) continue;
            add(fmt::format("{}:{}", note.prefix, *text), std::string(note.part), *text, note.kind,
                false);
        }
    }
}

// The names of the stories seeded so far, caught up as stories are added.
class SeededNames {
  public:
    // Catches up lazily. Names of stories appended since the last call are added before the check,
    // so nested stories count too; synced_ is the index of the next story not yet read.
    bool holds(const SeedSession& session, const std::string& name) {
        for (; synced_ < session.stories.size(); ++synced_)
            names_.insert(session.stories[synced_].name);
        return names_.contains(name);
    }

  private:
    std::set<std::string, std::less<>> names_;
    std::size_t synced_ = 0;
};

// The blocks of a header, footer or note as records, when the envelope
// hands them over.
class StoryRecords {
  public:
    // Holds references to the envelope's blocks and to the font set, so it must not outlive
    // either.
    StoryRecords(const std::optional<StoryBlocks>& blocks, std::set<std::string>& fonts)
        : blocks_(blocks), fonts_(fonts) {}

    // Seeds the story from the records of the list's entry, or else from
    // the entry's "content" in the value.
    void seed(SeedSession& session, const std::string& name, StoryRecordLists list,
              std::size_t entry, const JsonValue* content) {
        // Item ranges are collected so that StoryFacts can take the comment ids anchored in
        // headers, footers and notes.
        const SeedFlags flags{.collect_item_ranges = true};
        if (const StoryBlocks::Blocks* records = find(list, entry)) {
            BlockSource source(*records, fonts_);
            seed_blocks(session, name, source, flags);
        } else {
            seed_blocks(session, name, array_items(content), flags);
        }
    }

    // An entry left unseeded still names its fonts, as it does in the value.
    void skip(StoryRecordLists list, std::size_t entry) {
        if (const StoryBlocks::Blocks* records = find(list, entry))
            collect_block_fonts(*records, fonts_);
    }

  private:
    const StoryBlocks::Blocks* find(StoryRecordLists list, std::size_t entry) const {
        if (!blocks_) return nullptr;
        // An entry past the end of its list gives null, and seed then falls back to the value's
        // content.
        const std::vector<StoryBlocks::Blocks>& lists = (*blocks_).*list;
        return entry < lists.size() ? &lists[entry] : nullptr;
    }

    const std::optional<StoryBlocks>& blocks_;
    std::set<std::string>& fonts_;
};

void seed_top_level_stories(const JsonValue& package, BlockSource& body, StoryRecords& records,
                            SeedSession& session, SeedPackage& out,
                            std::vector<StoryEntry>& table) {
    SeededNames seeded;
    // current_story is set before each seed_blocks call, because StoryFacts tells a top-level
    // story from the nested stories it creates by comparing names with it.
    session.current_story = "body";
    table.push_back(StoryEntry{"body", StoryKind::Body, std::nullopt});
    seed_blocks(
        session, "body", body,
        SeedFlags{
            .emit_break_items = true, .close_with_paragraph = true, .collect_item_ranges = true});

    for (const HeaderKind& header : HEADER_KINDS) {
        const auto entries = array_items(member(package, header.list));
        for (std::size_t e = 0; e < entries.size(); ++e) {
            const auto* pair = as_array(&entries[e]);
            // A header entry is seeded only with both its id and a second element, which holds the
            // "content". A missing id or a repeated name is skipped without a warning, but its
            // fonts are still collected.
            const auto id = pair && pair->size() >= 2 ? as_text(&(*pair)[0]) : std::nullopt;
            std::string name = id ? fmt::format("hf:{}", *id) : std::string();
            if (!id || seeded.holds(session, name)) {
                records.skip(header.records, e);
                continue;
            }
            session.current_story = name;
            // insert_or_assign replaces any path already stored under the name; headers and
            // footers get an empty path.
            session.story_paths.insert_or_assign(name, StoryPath{});
            table.push_back(StoryEntry{name, header.kind, std::string(*id)});
            records.seed(session, name, header.records, e, member(&(*pair)[1], "content"));
        }
    }

    for (const NoteKind& note : NOTE_KINDS) {
        const auto entries = array_items(member(package, note.list));
        for (std::size_t e = 0; e < entries.size(); ++e) {
            // A note entry without an "id" is skipped, and only its fonts are kept.
            const JsonValue* id = member(entries[e], "id");
            if (!id) {
                records.skip(note.records, e);
                continue;
            }
            // The id is turned to attribute text, so the story name takes the form "fn:{id}" or
            // "en:{id}".
            const std::string id_text = json_scalar_to_attribute_text(*id);
            std::string name = fmt::format("{}:{}", note.prefix, id_text);
            // A second story of one name could not be created: the first
            // note keeps the name and a later one is left out, with a warning.
            if (seeded.holds(session, name)) {
                out.warnings.push_back(fmt::format(
                    "The {} with ID {} repeats the story name of an earlier story and was not "
                    "seeded.",
                    note.word, id_text));
                records.skip(note.records, e);
                continue;
            }
            session.current_story = name;
            session.story_paths.insert_or_assign(
                name, StoryPath{path_step::Note{id_text, std::string(note.word)}});
            // The table entry is pushed before seeding, so the table keeps the order in which the
            // top-level stories begin.
            table.push_back(StoryEntry{name, note.kind, id_text});
            records.seed(session, name, note.records, e, member(entries[e], "content"));
        }
    }
}

// The key drops the placeholder flag from the markup, so controls differing only in that flag
// count under one key.
void count_properties(std::string_view xml, const std::string& part, RawPropertyCounts& counts) {
    ++counts[{part, properties_xml_without_placeholder(xml)}];
}

// Which source part each story's controls stand in, and how many controls of
// each properties markup it holds. A header or footer part reached by two
// relationships counts once, for the first story that claims it: the stories
// of one top-level story come together, so the first to claim a part is the
// same whether a story is counted as it starts or as it completes.
class ControlCounts {
  public:
    ControlCounts(const SeedPackage& package, const SeedSourceIndex& source)
        : package_(package), source_(source) {}

    // A story holding no control only claims its part: the top-level story
    // claims it for all of its stories, which come together with it.
    void add(const SeedStory& story, bool top_level) {
        // A nested story without controls returns here. A top-level story goes on even when it
        // holds none, so that its part is claimed.
        if (!top_level && std::ranges::none_of(story.items, is_control)) return;
        // Nested story names are cut to their top-level story when base_story_name is given; a
        // story without a source part counts nothing.
        const std::string base =
            source_.base_story_name ? source_.base_story_name(story.name) : story.name;
        const auto part =
            source_.part_for_story ? source_.part_for_story(package_, base) : std::nullopt;
        if (!part) return;
        if (const auto indexed = package_.story_index.find(base);
            indexed != package_.story_index.end()) {
            const StoryKind kind = package_.story_sources[indexed->second].kind;
            // Only headers and footers claim parts. If hf:rId7 and hf:rId9 both target one header
            // part, the first seeded claims it, and the other's controls are not counted.
            if (kind == StoryKind::Header || kind == StoryKind::Footer) {
                const auto [claim, fresh] = claims_.try_emplace(*part, base);
                if (!fresh && claim->second != base) return;
            }
        }
        // Each control counts its own properties markup, then every "sdt" entry nested in its
        // "content" record. embed is never null here, because is_control checked it.
        for (const SeedItem& item : story.items) {
            if (!is_control(item)) continue;
            const EmbeddedRecord* embed = item.embed();
            count_properties(as_text(embed->record.find("rawPropertiesXml")).value_or(""), *part,
                             counts);
            collect_sdt_raw_properties(embed->record.find("content"), *part, counts);
        }
    }

    RawPropertyCounts counts;

  private:
    // A control is an embedded record of kind "blockSdt" or "sdt".
    static bool is_control(const SeedItem& item) {
        const EmbeddedRecord* embed = item.embed();
        return embed && (embed->kind == "blockSdt" || embed->kind == "sdt");
    }

    const SeedPackage& package_;
    const SeedSourceIndex& source_;
    std::map<std::string, std::string, std::less<>> claims_;  // part to base story name
};

// What the seed gathers of each story once it is complete, before the
// caller's observer may take the story's items.
class StoryFacts final : public SeededStories {
  public:
    StoryFacts(SeedPackage& package, const SeedSourceIndex* source, SeededStories* next)
        : package_(package), next_(next) {
        // Controls are counted only when a source index is given; without one, take_counts returns
        // an empty map.
        if (source) controls_.emplace(package, *source);
    }

    // Called as each story completes. Comment ids and control counts are taken before the next
    // observer runs, since it may take the story's items.
    void seeded(SeedSession& session, std::size_t index) override {
        const SeedStory& story = session.stories[index];
        for (const ItemRange& range : story.item_ranges)
            package_.anchored_comment_ids.insert(range.comment_id);
        if (controls_) controls_->add(story, story.name == session.current_story);
        if (next_) next_->seeded(session, index);
    }

    RawPropertyCounts take_counts() {
        return controls_ ? std::move(controls_->counts) : RawPropertyCounts{};
    }

  private:
    SeedPackage& package_;
    std::optional<ControlCounts> controls_;
    SeededStories* next_;
};

// Each table cell and each block control counts as one story, plus the stories nested in it. A 2×3
// table with no nesting gives 6.
std::size_t nested_story_count(std::span<const docx_parse::BlockContent> blocks) {
    std::size_t count = 0;
    for (const docx_parse::BlockContent& block : blocks) {
        if (const auto* table = std::get_if<docx_parse::Shared<docx_parse::Table>>(&block.value)) {
            for (const docx_parse::TableRow& row : (*table)->rows)
                for (const docx_parse::TableCell& cell : row.cells)
                    count += 1 + nested_story_count(cell.content);
        } else if (const auto* control =
                       std::get_if<docx_parse::Shared<docx_parse::BlockSdt>>(&block.value)) {
            count += 1 + nested_story_count((*control)->content);
        }
    }
    return count;
}

// The comments of the value's list, each with its blocks: the records the
// envelope carries for its entry, else the blocks the entry holds. A comment
// left out still names its fonts, as it does in the value.
void read_comments(const JsonValue& package, std::optional<StoryBlocks>& records,
                   std::vector<SeedComment>& out, std::set<std::string>& fonts) {
    // comment_records gives no record for an entry left out; that entry's carried blocks still add
    // their fonts.
    const auto entries = array_items(member(member(package, "document"), "comments"));
    for (std::size_t e = 0; e < entries.size(); ++e) {
        StoryBlocks::Blocks* blocks =
            records && e < records->comments.size() ? &records->comments[e] : nullptr;
        if (auto record = comment_records(entries[e], blocks))
            out.push_back(std::move(*record));
        else if (blocks)
            collect_block_fonts(*blocks, fonts);
    }
}

}  // namespace

SeedSession seed_comment_bodies(const StyleContext& styles,
                                const std::vector<SeedComment>& comments,
                                std::set<std::string>& fonts) {
    // A session of its own, so comment stories never enter the main pass's stories or observer.
    SeedSession pass(styles);
    for (const SeedComment& comment : comments) {
        const std::string name = fmt::format("comment:{}", comment.id);
        pass.story_paths.insert_or_assign(name, StoryPath{path_step::Comment{comment.id}});
        // Records are used when present, and otherwise the values the comment holds.
        if (comment.blocks.records.empty()) {
            seed_blocks(pass, name, comment.blocks.values, SeedFlags{});
        } else {
            BlockSource source(comment.blocks.records, fonts);
            seed_blocks(pass, name, source, SeedFlags{});
        }
    }
    return pass;
}

std::size_t story_count_hint(const SeedEnvelope& envelope) {
    // Starts at 1 for the body. A body holding one 2×2 table plus one plain header gives 1 + 4 + 1
    // = 6.
    std::size_t count = 1;
    if (envelope.body_blocks) count += nested_story_count(*envelope.body_blocks);
    if (const auto& stories = envelope.story_blocks) {
        for (const auto* lists :
             {&stories->headers, &stories->footers, &stories->footnotes, &stories->endnotes})
            for (const StoryBlocks::Blocks& blocks : *lists)
                count += 1 + nested_story_count(blocks);
    }
    return count;
}

void collect_sdt_raw_properties(const JsonValue* entries, const std::string& part,
                                RawPropertyCounts& counts) {
    for (const JsonValue& entry : array_items(entries)) {
        // Only entries of kind "sdt" count. One without rawPropertiesXml is counted from an empty
        // markup.
        if (text_member(&entry, "kind") != "sdt") continue;
        const JsonValue* payload = member(entry, "payload");
        count_properties(text_member(payload, "rawPropertiesXml").value_or(""), part, counts);
        collect_sdt_raw_properties(member(payload, "content"), part, counts);
    }
}

std::expected<SeedOutput, std::string> seed_envelope(SeedEnvelope envelope,
                                                     const SeedSourceIndex* source,
                                                     SeededStories* observer) {
    std::set<std::string> known_fonts;
    for (const std::string& name : envelope.font_table_names) {
        // Font table names are trimmed of Unicode white space, and empty results are dropped.
        const std::string_view trimmed = platform::unicode::trim_unicode_space(name);
        if (!trimmed.empty()) known_fonts.emplace(trimmed);
    }
    collect_fonts(envelope.value, known_fonts);
    if (envelope.styles) collect_style_fonts(*envelope.styles, known_fonts);

    const JsonValue* package = member(envelope.value, "package");
    // The only failure; the fonts gathered above are discarded with it.
    if (!package) return std::unexpected(std::string("parsed DOCX has no package"));

    SeedPackage out;
    // Without a source index the main part keeps its default path.
    if (source) out.main_document_part = source->main_document_part;
    out.warnings = read_warnings(envelope.value);
    // Only the main part's relationships are read; read_story_sources resolves header and footer
    // ids through them.
    out.relationships_by_part.emplace(out.main_document_part,
                                      read_relationship_targets(*package, out.main_document_part));
    read_story_sources(*package, out);
    read_comments(*package, envelope.story_blocks, out.comments, known_fonts);
    out.numbering = read_numbering(*package);
    out.footnote_separator_count = list_length(*package, "footnoteSeparators");
    out.endnote_separator_count = list_length(*package, "endnoteSeparators");
    const JsonValue* document = member(package, "document");
    if (const JsonValue* final_section = member(document, "finalSectionProperties");
        final_section && !final_section->is_null())
        out.final_section_properties = *final_section;
    if (const JsonValue* settings = member(package, "settings"); settings && !settings->is_null())
        out.settings = *settings;

    // A style sheet carried as records is moved into the context; otherwise the package's JSON
    // styles are used.
    SeedSession session(envelope.styles
                            ? StyleContext::from_sheet(std::move(*envelope.styles))
                            : StyleContext::from_styles(member(package, "styles")));
    session.compatibility_mode = read_compatibility_mode(*package);
    if (const JsonValue* theme = member(package, "theme")) session.theme = *theme;
    session.story_paths.insert_or_assign("body", StoryPath{path_step::Body{}});

    std::vector<StoryEntry> story_table;
    // facts is local, so session.observer is set only for the main pass and cleared after it,
    // before the session is returned.
    StoryFacts facts(out, source, observer);
    session.observer = &facts;
    {
        // BlockSource and StoryRecords hold references to known_fonts and to the envelope's
        // blocks. The block scope ends their use before those are moved into the output.
        BlockSource body =
            envelope.body_blocks
                ? BlockSource(*envelope.body_blocks, known_fonts)
                : BlockSource(array_items(member(member(package, "document"), "content")));
        StoryRecords stories(envelope.story_blocks, known_fonts);
        seed_top_level_stories(*package, body, stories, session, out, story_table);
    }
    session.observer = nullptr;
    // The context goes to the package, and the session is left with a fresh one.
    out.seeded_context = std::move(session.context);
    session.context = SeedContext{};

    if (source) {
        // Comment bodies are seeded only to obtain their raw blocks; that session is then
        // discarded.
        std::vector<NestedRawBlock> comment_raw_blocks =
            std::move(seed_comment_bodies(session.styles, out.comments, known_fonts)
                          .context.raw_blocks);
        RawPropertyCounts counts = facts.take_counts();
        // The scan hook is optional; without it the comment blocks and counts are dropped.
        if (source->scan_source_parts)
            source->scan_source_parts(out, std::move(comment_raw_blocks), std::move(counts));
    } else {
        // Unseeded comments still name their fonts, as they do in the value.
        for (const SeedComment& comment : out.comments)
            collect_block_fonts(comment.blocks.records, known_fonts);
    }
    return SeedOutput{std::move(session), std::move(story_table), std::move(envelope.relationships),
                      std::move(out), std::move(known_fonts)};
}

}  // namespace docx_edit::seed
