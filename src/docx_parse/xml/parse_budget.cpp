/*
 * Maps each budget counter to its limit field and its error name through one table indexed by the
 * counter's enum value. Charging, limit lookup and refusal all find a counter through that same
 * table.
 */
#include "docx_parse/xml/parse_budget.hpp"

namespace docx_parse {

namespace {

struct CounterInfo {
    std::string_view limit_name;
    std::uint64_t ParseLimits::*limit;
};

// Rows must stay in the enum's order, because index() turns the enumerator straight into a row
// number: Counter::Tables, value 7, reads row 7, the tables limit. The depth and per-element
// limits have no row because the enum has no counter for them.
constexpr CounterInfo COUNTERS[ParseBudget::COUNTER_COUNT] = {
    {"xmlBytes", &ParseLimits::xml_bytes},
    {"xmlEvents", &ParseLimits::xml_events},
    {"xmlTextBytes", &ParseLimits::xml_text_bytes},
    {"relationships", &ParseLimits::relationships},
    {"leafValues", &ParseLimits::leaf_values},
    {"blocks", &ParseLimits::blocks},
    {"paragraphs", &ParseLimits::paragraphs},
    {"tables", &ParseLimits::tables},
    {"tableRows", &ParseLimits::table_rows},
    {"tableCells", &ParseLimits::table_cells},
    {"notes", &ParseLimits::notes},
    {"comments", &ParseLimits::comments},
};

}  // namespace

std::string_view ParseBudget::limit_name(Counter counter) {
    return COUNTERS[index(counter)].limit_name;
}

std::uint64_t ParseBudget::limit_of(Counter counter) const {
    return limits_->*(COUNTERS[index(counter)].limit);
}

BudgetResult ParseBudget::charge(Counter counter, std::uint64_t n, std::string_view part) {
    return charge_within(counter, limit_of(counter), n, part);
}

BudgetResult ParseBudget::refuse(Counter counter, std::string_view part) const {
    return std::unexpected(budget_limit_error(part, limit_name(counter)));
}

}  // namespace docx_parse
