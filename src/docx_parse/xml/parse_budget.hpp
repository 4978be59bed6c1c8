#pragma once
// The running counters of one package read. Created zeroed by the package
// reader, handed to every part reader, dropped at the end of the read, so the
// package-wide limits sum over all parts in reading order.

#include <cstdint>
#include <expected>
#include <string_view>

#include "docx_parse/xml/parse_limits.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "platform/core/budget.hpp"

namespace docx_parse {

using BudgetResult = std::expected<void, DocxReadError>;

class ParseBudget {
  public:
    enum class Counter : std::uint8_t {
        XmlBytes,
        XmlEvents,
        XmlTextBytes,
        Relationships,
        LeafValues,
        Blocks,
        Paragraphs,
        Tables,
        TableRows,
        TableCells,
        Notes,
        Comments,
    };
    static constexpr std::size_t COUNTER_COUNT = 12;

    // The limits must outlive the budget.
    explicit ParseBudget(const ParseLimits& limits, bool record_source_ordinals = false)
        : limits_(&limits), record_source_ordinals_(record_source_ordinals) {}

    const ParseLimits& limits() const { return *limits_; }
    bool record_source_ordinals() const { return record_source_ordinals_; }
    std::uint64_t used(Counter counter) const { return counters_[index(counter)]; }

    // Adds n to the counter. On 64-bit overflow or a total above the limit the
    // counter is left unchanged and the error names the limit and the part; a
    // total equal to the limit is accepted.
    BudgetResult charge(Counter counter, std::uint64_t n, std::string_view part);

    BudgetResult charge_xml_bytes(std::uint64_t n, std::string_view part) {
        return charge(Counter::XmlBytes, n, part);
    }
    // The XML reader charges these once per event and per name, value and
    // text, so they are checked here and only a refusal leaves the header.
    BudgetResult charge_xml_events(std::uint64_t n, std::string_view part) {
        return charge_within(Counter::XmlEvents, limits_->xml_events, n, part);
    }
    BudgetResult charge_xml_text_bytes(std::uint64_t n, std::string_view part) {
        return charge_within(Counter::XmlTextBytes, limits_->xml_text_bytes, n, part);
    }
    BudgetResult count_block(std::string_view part) { return charge(Counter::Blocks, 1, part); }
    BudgetResult count_paragraph(std::string_view part) {
        return charge(Counter::Paragraphs, 1, part);
    }
    BudgetResult count_comment(std::string_view part) { return charge(Counter::Comments, 1, part); }
    BudgetResult count_leaf_value(std::string_view part) {
        return charge(Counter::LeafValues, 1, part);
    }
    BudgetResult count_relationship(std::string_view part) {
        return charge(Counter::Relationships, 1, part);
    }
    BudgetResult count_table(std::string_view part) { return charge(Counter::Tables, 1, part); }
    BudgetResult count_table_row(std::string_view part) {
        return charge(Counter::TableRows, 1, part);
    }
    BudgetResult count_table_cell(std::string_view part) {
        return charge(Counter::TableCells, 1, part);
    }
    BudgetResult count_note(std::string_view part) { return charge(Counter::Notes, 1, part); }

    // The limit name and the value in force for a counter.
    static std::string_view limit_name(Counter counter);
    std::uint64_t limit_of(Counter counter) const;

  private:
    static constexpr std::size_t index(Counter counter) {
        return static_cast<std::size_t>(counter);
    }

    BudgetResult charge_within(Counter counter, std::uint64_t limit, std::uint64_t n,
                               std::string_view part) {
        std::uint64_t& used = counters_[index(counter)];
        if (!platform::fits_within(used, n, limit)) [[unlikely]]
            return refuse(counter, part);
        used += n;
        return {};
    }
    BudgetResult refuse(Counter counter, std::string_view part) const;

    const ParseLimits* limits_;
    std::uint64_t counters_[COUNTER_COUNT] = {};
    bool record_source_ordinals_;
};

}  // namespace docx_parse
