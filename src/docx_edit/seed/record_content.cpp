#include "docx_edit/seed/record_content.hpp"

#include <variant>

#include "docx_edit/seed/paragraph_attributes.hpp"
#include "docx_edit/seed/run_seeding.hpp"
#include "docx_edit/seed/story_writes.hpp"
#include "docx_parse/model_json/text_formatting_json.hpp"

namespace docx_edit::seed {

namespace {

namespace model = docx_parse;

// The run contents seeded from their records: each makes at most one item.
bool is_record_run_content(const model::RunContent& content) {
    return std::holds_alternative<model::RunText>(content) ||
           std::holds_alternative<model::RunTab>(content) ||
           std::holds_alternative<model::RunBreak>(content) ||
           std::holds_alternative<model::SoftHyphen>(content) ||
           std::holds_alternative<model::NoBreakHyphen>(content);
}

std::optional<BreakKind> record_break_kind(const model::RunContent& content) {
    const auto* brk = std::get_if<model::RunBreak>(&content);
    if (!brk || !brk->breakType) return std::nullopt;
    if (*brk->breakType == "page") return BreakKind::Page;
    if (*brk->breakType == "column") return BreakKind::Column;
    return std::nullopt;
}

SeedItem record_text_item(std::string text, const AttributeMap& attributes) {
    const std::uint32_t length = utf16_units(text);
    return SeedItem{{}, std::move(text), std::nullopt, attributes, length};
}

// The run content's item, when it makes one.
std::optional<SeedItem> record_run_item(const model::RunContent& content,
                                        const AttributeMap& attributes) {
    if (const auto* text = std::get_if<model::RunText>(&content)) {
        if (text->text.empty()) return std::nullopt;
        return record_text_item(text->text, attributes);
    }
    if (std::holds_alternative<model::RunTab>(content)) return record_text_item("\t", attributes);
    if (std::holds_alternative<model::SoftHyphen>(content))
        return record_text_item("\u00AD", attributes);
    if (std::holds_alternative<model::NoBreakHyphen>(content))
        return record_text_item("\u2011", attributes);
    if (const auto* brk = std::get_if<model::RunBreak>(&content);
        brk && (!brk->breakType || *brk->breakType == "textWrapping"))
        return SeedItem{{}, EmbeddedRecord{"break", {}}, std::nullopt, attributes, 1};
    return std::nullopt;
}

struct RecordRun {
    SeedItems items;
    std::vector<std::size_t> ends;  // items up to and including each content
};

RecordRun seed_record_run(const model::Run& run, const RunFormattingFacts& facts) {
    RecordRun seeded;
    seeded.ends.reserve(run.content.size());
    for (const model::RunContent& content : run.content) {
        if (auto item = record_run_item(content, facts.attributes))
            seeded.items.push_back(std::move(*item));
        seeded.ends.push_back(seeded.items.size());
    }
    return seeded;
}

// The run's boundary record, as run_boundary writes it for the JSON form.
std::optional<JsonValue> record_run_boundary(const model::Run& run, const RecordRun& seeded,
                                             const RunFormattingFacts& facts) {
    for (const SeedItem& item : seeded.items)
        if (item.embed()) return std::nullopt;  // a line break: no note reference here
    JsonObject record;
    record.reserve(6);
    platform::json::Array breaks;
    std::uint64_t offset = 0;
    std::string text;
    for (std::size_t k = 0; k < run.content.size(); ++k) {
        if (const auto kind = record_break_kind(run.content[k])) {
            JsonObject entry;
            entry.append_sorted("offset", JsonValue(offset));
            entry.append_sorted("type", JsonValue(*kind == BreakKind::Page ? "page" : "column"));
            breaks.push_back(JsonValue(std::move(entry)));
            continue;
        }
        for (std::size_t i = k ? seeded.ends[k - 1] : 0; i < seeded.ends[k]; ++i) {
            offset += seeded.items[i].length;
            text += *seeded.items[i].text();
        }
    }
    if (!breaks.empty()) record.append_sorted("breaks", JsonValue(std::move(breaks)));
    if (facts.formatting) record.append_sorted("formatting", *facts.formatting);
    if (!seeded.items.empty()) record.append_sorted("marksKey", JsonValue(facts.marks_key));
    record.append_sorted("text", JsonValue(std::move(text)));
    return JsonValue(std::move(record));
}

}  // namespace

bool content_reads_as_records(const model::Paragraph& paragraph) {
    for (const model::ParagraphContent& element : paragraph.content) {
        const auto* run = std::get_if<model::Run>(&element.value);
        if (!run || run->propertyChanges) return false;
        for (const model::RunContent& content : run->content)
            if (!is_record_run_content(content)) return false;
    }
    return true;
}

const RunFormattingFacts& RunFormattingCache::facts(const model::TextFormatting* formatting,
                                                    const JsonValue* base,
                                                    const StylesById& styles) {
    // Records built one per run (a model read from JSON, an edited run) are
    // never met again: the cache keeps its size bounded.
    if (facts_.size() >= MOST_KEPT && !facts_.contains({formatting, base})) facts_.clear();
    auto [found, fresh] = facts_.try_emplace({formatting, base});
    RunFormattingFacts& facts = found->second;
    if (!fresh) return facts;
    if (formatting) {
        facts.formatting = docx_parse::TEXT_FORMATTING.to_value(*formatting);
        collect_fonts(*facts.formatting, *fonts_);
    }
    const RunMarks marks = formatting_marks(ptr(facts.formatting), base, styles);
    facts.attributes = run_mark_attributes(marks);
    facts.marks_key = marks_key(marks);
    return facts;
}

void record_content_flags(const model::Paragraph& paragraph, ContentFlags& flags) {
    for (const model::ParagraphContent& element : paragraph.content) {
        const auto* run = std::get_if<model::Run>(&element.value);
        if (!run) continue;
        for (const model::RunContent& content : run->content) {
            if (const auto* brk = std::get_if<model::RunBreak>(&content); brk && brk->breakType) {
                if (*brk->breakType == "column") {
                    flags.push_back(ContentFlag::ColumnBreak);
                    continue;
                }
                if (*brk->breakType == "page") {
                    flags.push_back(ContentFlag::PageBreak);
                    continue;
                }
            }
            const auto* text = std::get_if<model::RunText>(&content);
            if (!text || !text->text.empty()) flags.push_back(ContentFlag::Visible);
        }
    }
}

InlineSeedResult seed_record_inline_content(const model::Paragraph& paragraph,
                                            const JsonValue& without_content,
                                            const ContentFlags& flags, const StyleContext& styles,
                                            RunFormattingCache& cache) {
    InlineSeedResult result;
    const JsonValue* base = nullptr;
    if (styles.has_styles)
        base = ptr(styles.resolved(text_member(member(&without_content, "formatting"), "styleId"))
                       .run);

    std::vector<std::uint32_t> item_counts;
    item_counts.reserve(paragraph.content.size());
    std::optional<std::vector<JsonValue>> boundaries(std::in_place);
    boundaries->reserve(paragraph.content.size());
    for (const model::ParagraphContent& element : paragraph.content) {
        const model::Run& run = std::get<model::Run>(element.value);
        const std::size_t start = result.items.size();
        const RunFormattingFacts& facts =
            cache.facts(run.formatting ? &*run.formatting : nullptr, base, styles.styles_by_id);
        RecordRun seeded = seed_record_run(run, facts);
        if (boundaries) {
            if (auto record = record_run_boundary(run, seeded, facts))
                boundaries->push_back(std::move(*record));
            else
                boundaries.reset();
        }
        std::size_t before = 0;
        for (std::size_t k = 0; k < run.content.size(); ++k) {
            if (const auto kind = record_break_kind(run.content[k]))
                result.break_records.push_back(BreakRecord{std::nullopt, std::nullopt,
                                                           start + before, *kind,
                                                           BreakPlace::ParagraphContent});
            before = seeded.ends[k];
        }
        for (SeedItem& item : seeded.items) result.items.push_back(std::move(item));
        item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
    }
    result.paragraph_attributes =
        paragraph_mark_attributes(paragraph_attributes(without_content, styles, result.items,
                                                       item_counts, std::move(boundaries), &flags));
    return result;
}

}  // namespace docx_edit::seed
