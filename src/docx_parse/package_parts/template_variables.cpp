#include "docx_parse/package_parts/template_variables.hpp"

#include <algorithm>
#include <variant>

#include "docx_parse/model/paragraph.hpp"

namespace docx_parse {

namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool is_placeholder_name(std::string_view candidate) {
    if (candidate.empty()) return false;
    if (!is_ascii_letter(candidate.front()) && candidate.front() != '_') return false;
    return std::ranges::all_of(candidate.substr(1), [](char c) {
        return is_ascii_letter(c) || is_ascii_digit(c) || c == '_' || c == '-' || c == '.';
    });
}

void append_unique(std::vector<std::string>& names, std::string_view name) {
    if (std::ranges::find(names, name) == names.end()) names.emplace_back(name);
}

void append_run_text_only(const Run& run, std::string& out) {
    for (const RunContent& item : run.content)
        if (const auto* text = std::get_if<RunText>(&item)) out += text->text;
}

void append_run(const Run& run, std::string& out) {
    for (const RunContent& item : run.content) {
        if (const auto* text = std::get_if<RunText>(&item)) {
            out += text->text;
        } else if (std::holds_alternative<RunTab>(item)) {
            out += '\t';
        } else if (const auto* brk = std::get_if<RunBreak>(&item)) {
            out += brk->breakType == "page" ? '\f' : '\n';
        }
    }
}

void scan_paragraph(const Paragraph& paragraph, std::vector<std::string>& names) {
    for (const std::string& name : scan_template_placeholders(paragraph_plain_text(paragraph.content)))
        append_unique(names, name);
}

}  // namespace

std::vector<std::string> scan_template_placeholders(std::string_view text) {
    std::vector<std::string> names;
    std::size_t position = 0;
    while (true) {
        const std::size_t open = text.find('{', position);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view candidate = text.substr(open + 1, close - open - 1);
        if (!is_placeholder_name(candidate)) {
            position = open + 1;
            continue;
        }
        append_unique(names, candidate);
        position = close + 1;
    }
    return names;
}

std::string paragraph_plain_text(std::span<const ParagraphContent> content) {
    std::string out;
    for (const ParagraphContent& item : content) {
        if (const auto* run = std::get_if<Run>(&item.value)) {
            append_run(*run, out);
        } else if (const auto* link = std::get_if<Hyperlink>(&item.value)) {
            for (const InlineNode& child : link->children)
                if (const auto* child_run = std::get_if<Run>(&child.value))
                    append_run_text_only(*child_run, out);
        } else if (const auto* simple = std::get_if<SimpleField>(&item.value)) {
            for (const Run& field_run : simple->content) append_run_text_only(field_run, out);
        } else if (const auto* complex = std::get_if<ComplexField>(&item.value)) {
            for (const Run& field_run : complex->fieldResult) append_run_text_only(field_run, out);
        }
    }
    return out;
}

std::vector<std::string> collect_template_variables(std::span<const BlockContent> blocks) {
    std::vector<std::string> names;
    for (const BlockContent& block : blocks) {
        if (const Paragraph* paragraph = as_paragraph(block)) {
            scan_paragraph(*paragraph, names);
        }
    }
    return names;
}

}  // namespace docx_parse
