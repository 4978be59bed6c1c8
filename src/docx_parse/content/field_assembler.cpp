/*
 * Builds complex fields from a stream of runs. Each run is scanned for begin, separate and end
 * characters and for instruction text, then split into the items before, inside and after those
 * characters. Plain items go to the output list or to the innermost field on an OpenFieldStack. A
 * begin pushes a field, a separator turns it from code to result, and an end pops it into a
 * ComplexField, which is either appended to the output or nested in its parent along with its
 * tree. The stack persists between calls, so runs must be fed in document order, and
 * close_open_fields flushes whatever is still open.
 */
#include "docx_parse/content/field_assembler.hpp"

#include <utility>

#include "docx_parse/properties/unicode_text.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_parse {

namespace {

// The known types, compared exactly against the instruction's first word in upper case; any other
// word yields "UNKNOWN".
constexpr std::string_view FIELD_TYPES[] = {
    "PAGE",         "NUMPAGES",     "NUMWORDS",     "NUMCHARS",
    "DATE",         "TIME",         "CREATEDATE",   "SAVEDATE",
    "PRINTDATE",    "EDITTIME",     "AUTHOR",       "TITLE",
    "SUBJECT",      "KEYWORDS",     "COMMENTS",     "FILENAME",
    "FILESIZE",     "TEMPLATE",     "REVNUM",       "DOCPROPERTY",
    "DOCVARIABLE",  "REF",          "PAGEREF",      "NOTEREF",
    "HYPERLINK",    "TOC",          "TOA",          "INDEX",
    "SEQ",          "STYLEREF",     "AUTONUM",      "AUTONUMLGL",
    "AUTONUMOUT",   "SECTION",      "SECTIONPAGES", "USERADDRESS",
    "USERNAME",     "USERINITIALS", "FORMTEXT",     "FORMCHECKBOX",
    "FORMDROPDOWN", "CITATION",     "BIBLIOGRAPHY", "IF",
    "MERGEFIELD",   "NEXT",         "NEXTIF",       "ASK",
    "SET",          "QUOTE",        "INCLUDETEXT",  "INCLUDEPICTURE",
    "SYMBOL",       "ADVANCE",
};

// What one run says about fields.
struct FieldCharScan {
    bool saw_begin = false;
    bool saw_separate = false;
    bool saw_end = false;
    bool begin_fld_lock = false;
    bool begin_dirty = false;
    const FieldFormData* begin_form_data = nullptr;
    const FieldChar* begin = nullptr;
    // Indices into run.content that bound the split in split_at_field_chars.
    std::size_t first_begin = 0;
    std::size_t last_end = 0;
    std::string instruction;

    bool any() const { return saw_begin || saw_separate || saw_end; }
};

FieldCharScan scan_field_chars(const Run& run) {
    FieldCharScan scan;
    for (std::size_t i = 0; i < run.content.size(); ++i) {
        const RunContent& item = run.content[i];
        if (const auto* field_char = std::get_if<FieldChar>(&item)) {
            const auto type = field_char->charType.known();
            if (type == FieldCharType::Begin) {
                // Only the first begin in a run is recorded, and feed_field_run opens one field
                // per run however many begins it holds.
                if (!scan.saw_begin) {
                    scan.first_begin = i;
                    scan.begin_fld_lock = field_char->fldLock.value_or(false);
                    scan.begin_dirty = field_char->dirty.value_or(false);
                    if (field_char->formData) scan.begin_form_data = &*field_char->formData;
                    scan.begin = field_char;
                }
                scan.saw_begin = true;
            } else if (type == FieldCharType::Separate) {
                scan.saw_separate = true;
            } else if (type == FieldCharType::End) {
                scan.saw_end = true;
                // The last end wins. For content [text, end, text, end, text], last_end is 3, so
                // only item 4 lands after the field and items 0 and 2 stay inside.
                scan.last_end = i;
            }
        } else if (const auto* instr = std::get_if<InstrText>(&item)) {
            // Instruction text is gathered from every instrText in the run, whichever side of the
            // field characters it stands on.
            scan.instruction += instr->text;
        }
    }
    return scan;
}

// The run's other items, by where they stand against its field characters.
struct RunSegments {
    RunContentList before;  // ahead of the begin character
    RunContentList inside;
    RunContentList after;  // behind the last end character
};

RunSegments split_at_field_chars(Run& run, const FieldCharScan& scan) {
    RunSegments segments;
    for (std::size_t i = 0; i < run.content.size(); ++i) {
        RunContent& item = run.content[i];
        // Field characters and instruction text are dropped here; they survive as character_run
        // copies and in the instruction string.
        if (std::holds_alternative<FieldChar>(item) || std::holds_alternative<InstrText>(item))
            continue;
        // With no begin in the run, items ahead of an end count as inside. An end at index 2 puts
        // items 0 and 1 inside and items 3 onward after.
        if (scan.saw_begin && i < scan.first_begin)
            segments.before.push_back(std::move(item));
        else if (scan.saw_end && i > scan.last_end)
            segments.after.push_back(std::move(item));
        else
            segments.inside.push_back(std::move(item));
    }
    return segments;
}

// Only formatting and property changes carry over; every other member of the new run keeps its
// default.
Run run_with(const Run& source, RunContentList&& content) {
    Run run;
    run.formatting = source.formatting;
    run.propertyChanges = source.propertyChanges;
    run.content = std::move(content);
    return run;
}

// The run a field character stood in, holding only that character.
Run character_run(const Run& source, FieldCharType type) {
    // Only the first character of that type is kept; with none, a run with empty content comes
    // back.
    for (const RunContent& item : source.content)
        if (const auto* field_char = std::get_if<FieldChar>(&item);
            field_char && field_char->charType == type)
            return run_with(source, RunContentList{item});
    return run_with(source, {});
}

// A plain run goes into the innermost open field, or into the list.
void place_plain_run(Run run, OpenFieldStack& stack, ParagraphContentList& output) {
    if (stack.empty()) {
        output.push_back({std::move(run)});
        return;
    }
    add_run_to_open_field(stack.back(), std::move(run));
}

void close_innermost(OpenFieldStack& stack, ParagraphContentList& output) {
    // The field is moved out before pop_back destroys its slot.
    ComplexField field = finish_complex_field(std::move(stack.back()));
    stack.pop_back();
    if (stack.empty())
        output.push_back({std::move(field)});
    else
        nest_finished_field(stack.back(), std::move(field));
}

}  // namespace

std::expected<void, DocxReadError> feed_field_run(Run run, OpenFieldStack& stack,
                                                  ParagraphContentList& output,
                                                  std::string_view part_name) {
    const FieldCharScan scan = scan_field_chars(run);
    if (!scan.saw_begin && stack.empty()) {
        // No field to belong to: the run stays as written, characters and all.
        output.push_back({std::move(run)});
        return {};
    }
    // Checked before anything is changed, so a failing run leaves the stack and the output as they
    // were; with 32 fields open, one more begin fails.
    if (scan.saw_begin && stack.size() >= MAX_OPEN_FIELDS)
        return std::unexpected(budget_limit_error(part_name, "fieldDepth"));
    // The run goes in whole, its instrText items included, and its formatting fills the field's
    // only while the field has none yet.
    if (!scan.any()) {
        OpenComplexField& field = stack.back();
        field.instruction += scan.instruction;
        if (!field.formatting && run.formatting) field.formatting = run.formatting;
        add_run_to_open_field(field, std::move(run));
        return {};
    }

    // The split moves the other items out of run.content, but its field characters stay intact for
    // the character_run calls below.
    RunSegments segments = split_at_field_chars(run, scan);
    if (scan.saw_begin) {
        // Text ahead of the begin belongs to the field enclosing the new one, or to the output
        // when none is open.
        if (!segments.before.empty())
            place_plain_run(run_with(run, std::move(segments.before)), stack, output);
        // emplace_back may reallocate the stack, which is why `field` is looked up afresh below
        // instead of reusing `opened`.
        OpenComplexField& opened = stack.emplace_back();
        opened.formatting = run.formatting;
        opened.fldLock = scan.begin_fld_lock;
        opened.dirty = scan.begin_dirty;
        if (scan.begin_form_data) opened.formData = *scan.begin_form_data;
        opened.extraElements = scan.begin->extraElements;
        opened.characterRuns.begin = character_run(run, FieldCharType::Begin);
    }
    OpenComplexField& field = stack.back();
    field.instruction += scan.instruction;
    if (!field.formatting && run.formatting) field.formatting = run.formatting;
    // Once the separator is seen, the inside items from this same run already go to the result.
    if (scan.saw_separate) {
        field.inResult = true;
        field.characterRuns.separate = character_run(run, FieldCharType::Separate);
    }
    if (!segments.inside.empty()) {
        add_run_to_open_field(field, run_with(run, std::move(segments.inside)));
    }
    if (scan.saw_end) {
        field.characterRuns.end = character_run(run, FieldCharType::End);
        // After the inner field closes, the trailing items go to the field that encloses it,
        // landing in its code or result by that field's inResult.
        close_innermost(stack, output);
        if (!segments.after.empty())
            place_plain_run(run_with(run, std::move(segments.after)), stack, output);
    }
    return {};
}

void add_to_open_field(OpenComplexField& field, InlineNode item, std::vector<Run> runs) {
    // inResult picks code or result for the runs and the item alike, so the two lists stay in
    // step.
    auto& target_runs = field.inResult ? field.resultRuns : field.codeRuns;
    auto& target_items = field.inResult ? field.resultItems : field.codeItems;
    for (Run& run : runs) target_runs.push_back(std::move(run));
    target_items.push_back(std::move(item));
}

void add_run_to_open_field(OpenComplexField& field, Run run) {
    // The item is a copy taken before the run moves into the field's run
    // list: both lists must show the same result text.
    InlineNode item{run};
    add_to_open_field(field, std::move(item), {std::move(run)});
}

ComplexField finish_complex_field(OpenComplexField&& entry) {
    ComplexField field;
    // Empty code or result lists leave the structured members unset, and the tree copies that
    // state.
    if (!entry.codeItems.empty())
        field.structuredCode = StructuredFieldContent{std::move(entry.codeItems), std::nullopt};
    if (!entry.resultItems.empty())
        field.structuredResult = StructuredFieldContent{std::move(entry.resultItems), std::nullopt};
    StructuredFieldTree tree;
    tree.version = 1;
    tree.code = field.structuredCode;
    tree.result = field.structuredResult;
    tree.displayMode = "result";
    if (!entry.children.empty()) tree.children = std::move(entry.children);
    field.fieldTree = std::move(tree);
    // The instruction is trimmed of Unicode space before its type is taken from it.
    field.instruction = std::string(platform::unicode::trim_unicode_space(entry.instruction));
    field.fieldType = field_type_from_instruction(field.instruction);
    field.fieldCode = std::move(entry.codeRuns);
    field.fieldResult = std::move(entry.resultRuns);
    field.formatting = std::move(entry.formatting);
    if (entry.fldLock) field.fldLock = true;
    if (entry.dirty) field.dirty = true;
    field.formData = std::move(entry.formData);
    field.extraElements = std::move(entry.extraElements);
    // Character runs are kept only when a begin was recorded for the field.
    if (entry.characterRuns.begin) field.characterRuns = std::move(entry.characterRuns);
    return field;
}

void nest_finished_field(OpenComplexField& parent, ComplexField field) {
    // The tree is copied before the field moves into the parent, which keeps the field as an item
    // and its tree among its children.
    StructuredFieldTree tree = *field.fieldTree;
    add_to_open_field(parent, InlineNode{std::move(field)}, {});
    parent.children.push_back(std::move(tree));
}

// Closing innermost first nests each field in its parent, so only the outermost one reaches the
// output.
void close_open_fields(OpenFieldStack& stack, ParagraphContentList& output) {
    while (!stack.empty()) close_innermost(stack, output);
}

std::string field_type_from_instruction(std::string_view instruction) {
    std::string_view text = instruction;
    std::size_t pos = 0;
    // Skips leading Unicode space one scalar at a time; next_scalar advances `next` past the
    // scalar it reads.
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!platform::unicode::is_unicode_space(properties::next_scalar(text, next))) break;
        pos = next;
    }
    text.remove_prefix(pos);
    // A single leading backslash is dropped before the word is read.
    if (!text.empty() && text.front() == '\\') text.remove_prefix(1);
    std::string word;
    for (char c : text) {
        // The word starts with a letter and continues with letters or digits. "  pageref _Toc1 \h"
        // gives "PAGEREF", while "=1+2" gives an empty word and so "UNKNOWN".
        bool fits = word.empty() ? platform::is_ascii_letter(c)
                                 : platform::is_ascii_letter(c) || (c >= '0' && c <= '9');
        if (!fits) break;
        word += platform::ascii_upper(c);
    }
    for (std::string_view name : FIELD_TYPES)
        if (word == name) return word;
    return "UNKNOWN";
}

}  // namespace docx_parse
