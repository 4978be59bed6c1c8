/*
 * Evaluates DrawingML shape guides into a GuideScope, a name-to-number map that new_guide_scope
 * seeds with the frame's built-in guides. evaluate_guide_formula compiles each gd element once
 * through the local GuideTable, which gives every guide or operand name a slot holding its current
 * value. It then runs passes over the guides still unresolved until all are defined or a pass
 * defines none. Each defined value is written to both the slot and the scope, so later lists see
 * it. guide_formula_value and resolve_guide_operand evaluate one formula or operand directly
 * against the scope with the same token, number and operator rules.
 */
#include "ooxml_drawingml/guides/guide_scope.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <vector>

#include "platform/xml/queries.hpp"

namespace ooxml_drawingml {

namespace {

// Guide values and numeric operands beyond this magnitude are refused, which
// keeps every later product and angle finite.
constexpr double MAX_GUIDE_MAGNITUDE = 1e9;
// Caps the gd elements read from one list, counting those skipped for a missing name or formula.
constexpr std::size_t MAX_GUIDES_PER_LIST = 512;
constexpr std::size_t BUILT_IN_CAPACITY = 17;
constexpr std::array<int, 11> BUILT_IN_DIVISORS = {2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 32};

// NaN and infinities fail here as well as magnitudes past 10^9.
bool within_guide_range(double value) {
    return std::isfinite(value) && std::abs(value) <= MAX_GUIDE_MAGNITUDE;
}

// The next run of non-white-space characters, consumed from `rest`.
std::optional<std::string_view> next_token(std::string_view& rest) {
    while (std::size_t n = platform::xml::white_space_length(rest)) rest.remove_prefix(n);
    if (rest.empty()) return std::nullopt;
    std::size_t end = 0;
    while (end < rest.size() && platform::xml::white_space_length(rest.substr(end)) == 0) ++end;
    const std::string_view token = rest.substr(0, end);
    rest.remove_prefix(end);
    return token;
}

std::string_view trim_white_space(std::string_view text) {
    while (std::size_t n = platform::xml::white_space_length(text)) text.remove_prefix(n);
    // kept marks the end of the last non-white character seen, so trailing white space is dropped:
    // "  12 \t" gives "12".
    std::size_t kept = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (std::size_t n = platform::xml::white_space_length(text.substr(at))) {
            at += n;
            continue;
        }
        kept = ++at;
    }
    return text.substr(0, kept);
}

// Optional sign, digits, optional fraction and exponent, and nothing else.
std::optional<double> parse_decimal(std::string_view text) {
    // from_chars does not accept a leading plus, so it is removed here; a following minus is
    // refused, so "+-5" gives nothing rather than -5.
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text[0] == '-') return std::nullopt;
    }
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Any unparsed trailing character, as in "12px", makes the whole text unreadable; texts such
    // as "inf" or "nan" that parse are refused by the range check in every caller.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

enum class GuideOperator {
    Val,
    Abs,
    MulDiv,
    AddSub,
    AddDiv,
    IfElse,
    At2,
    Cos,
    Sin,
    Tan,
    Cat2,
    Sat2,
    Max,
    Min,
    Mod,
    Pin,
    Sqrt
};

struct OperatorName {
    std::string_view text;
    GuideOperator op;
};

constexpr std::array<OperatorName, 17> OPERATORS = {{
    {"val", GuideOperator::Val},
    {"abs", GuideOperator::Abs},
    {"*/", GuideOperator::MulDiv},
    {"+-", GuideOperator::AddSub},
    {"+/", GuideOperator::AddDiv},
    {"?:", GuideOperator::IfElse},
    {"at2", GuideOperator::At2},
    {"cos", GuideOperator::Cos},
    {"sin", GuideOperator::Sin},
    {"tan", GuideOperator::Tan},
    {"cat2", GuideOperator::Cat2},
    {"sat2", GuideOperator::Sat2},
    {"max", GuideOperator::Max},
    {"min", GuideOperator::Min},
    {"mod", GuideOperator::Mod},
    {"pin", GuideOperator::Pin},
    {"sqrt", GuideOperator::Sqrt},
}};

std::optional<GuideOperator> find_operator(std::string_view text) {
    for (const OperatorName& entry : OPERATORS) {
        if (entry.text == text) return entry.op;
    }
    return std::nullopt;
}

// 60000ths of a degree to radians.
double radians(double angle) {
    // Example: 5400000 is 90 degrees, π/2 radians.
    return angle / 60000 * std::numbers::pi / 180;
}

// The larger (smaller) of x and y; x when the comparison gives no number.
double larger(double x, double y) {
    return y > x ? y : x;
}
double smaller(double x, double y) {
    return y < x ? y : x;
}

// Angles in and out of the trigonometric operators are in 60000ths of a degree: "at2 1 1" gives 45
// degrees, 2700000, and "sin 100 5400000" gives 100.
std::optional<double> apply_operator(GuideOperator op, double x, double y, double z) {
    switch (op) {
        case GuideOperator::Val:
            return x;
        case GuideOperator::Abs:
            return std::abs(x);
        case GuideOperator::MulDiv:
            if (z == 0) return std::nullopt;
            return x * y / z;
        case GuideOperator::AddSub:
            return (x + y) - z;
        case GuideOperator::AddDiv:
            if (z == 0) return std::nullopt;
            return (x + y) / z;
        case GuideOperator::IfElse:
            // Any x not greater than 0, NaN included, chooses z.
            return x > 0 ? y : z;
        case GuideOperator::At2:
            return std::atan2(y, x) * 180 * 60000 / std::numbers::pi;
        case GuideOperator::Cos:
            return x * std::cos(radians(y));
        case GuideOperator::Sin:
            return x * std::sin(radians(y));
        case GuideOperator::Tan:
            return x * std::tan(radians(y));
        case GuideOperator::Cat2:
            // cat2 and sat2 scale x by the cosine or sine of the angle of the vector (y, z), not
            // of an angle operand.
            return x * std::cos(std::atan2(z, y));
        case GuideOperator::Sat2:
            return x * std::sin(std::atan2(z, y));
        case GuideOperator::Max:
            return larger(x, y);
        case GuideOperator::Min:
            return smaller(x, y);
        case GuideOperator::Mod:
            // The length of the vector (x, y, z): "mod 3 4 0" gives 5.
            return std::sqrt(x * x + y * y + z * z);
        case GuideOperator::Pin:
            // Clamps y into x..z: "pin 0 150 100" gives 100.
            return smaller(larger(x, y), z);
        case GuideOperator::Sqrt:
            if (x < 0) return std::nullopt;
            return std::sqrt(x);
    }
    return std::nullopt;
}

// The number an operand text stands for on its own, whatever the scope: 0
// when blank, else a decimal in the guide range; nothing when it can only be
// a guide name.
std::optional<double> operand_constant(std::string_view text) {
    const std::string_view trimmed = trim_white_space(text);
    if (trimmed.empty()) return 0.0;
    const auto number = parse_decimal(trimmed);
    // A number past 10^9 is not a constant, so its text is then looked up as a guide name.
    if (number && within_guide_range(*number)) return number;
    return std::nullopt;
}

std::optional<double> checked_result(std::optional<GuideOperator> op,
                                     const std::array<double, 3>& operands) {
    if (!op) return std::nullopt;
    const auto result = apply_operator(*op, operands[0], operands[1], operands[2]);
    if (!result || !within_guide_range(*result)) return std::nullopt;
    return result;
}

// A guide list is compiled once per call: every name (guide or operand) gets
// a slot, so a pass costs a few array reads per guide however long the names
// or formulas are, and a hostile list cannot make the passes rehash its text.
using Slot = std::uint32_t;

// When constant holds a value, slot is unused and stays 0.
struct CompiledOperand {
    std::optional<double> constant;
    Slot slot = 0;
};

struct CompiledGuide {
    Slot name = 0;
    std::optional<GuideOperator> op;
    std::array<CompiledOperand, 3> operands{};
    std::size_t operand_count = 0;
    // Names among the operands past the third: they must be defined but are
    // not used. Those seen defined are skipped from then on, since a name
    // once defined stays defined.
    std::vector<Slot> required;
    std::size_t required_seen = 0;
};

class GuideTable {
  public:
    explicit GuideTable(GuideScope& scope) : scope_(scope) {}

    // A new name takes the next index and its slot is seeded from the scope as it stands, so
    // built-ins and guides of an earlier list resolve without a pass. The stored views point into
    // the guide elements' text, so the table must not outlive the geometry element.
    Slot intern(std::string_view name) {
        const auto [found, added] = slots_.try_emplace(name, static_cast<Slot>(names_.size()));
        if (added) {
            names_.push_back(name);
            values_.push_back(scope_.find(name));
        }
        return found->second;
    }

    CompiledOperand compile_operand(std::string_view text) {
        if (const auto constant = operand_constant(text)) return {constant, 0};
        return {std::nullopt, intern(text)};
    }

    std::optional<CompiledGuide> compile(std::string_view name, std::string_view formula) {
        std::string_view rest = formula;
        const auto op = next_token(rest);
        // A formula with no token at all drops the guide without interning its name.
        if (!op) return std::nullopt;
        CompiledGuide guide;
        guide.name = intern(name);
        // An unknown operator is kept as nothing; the guide stays in the list but never resolves.
        guide.op = find_operator(*op);
        while (const auto token = next_token(rest)) {
            const CompiledOperand operand = compile_operand(*token);
            if (guide.operand_count < guide.operands.size()) {
                guide.operands[guide.operand_count++] = operand;
            } else if (!operand.constant) {
                guide.required.push_back(operand.slot);
            }
        }
        // Sorting and removing duplicates lets each required name be checked once.
        std::sort(guide.required.begin(), guide.required.end());
        guide.required.erase(std::unique(guide.required.begin(), guide.required.end()),
                             guide.required.end());
        return guide;
    }

    // Stores the guide's value and returns true when it can be evaluated now.
    bool try_define(CompiledGuide& guide) {
        for (; guide.required_seen < guide.required.size(); ++guide.required_seen) {
            if (!values_[guide.required[guide.required_seen]]) return false;
        }
        std::array<double, 3> operands{};
        for (std::size_t i = 0; i < guide.operand_count; ++i) {
            const CompiledOperand& operand = guide.operands[i];
            // Operands the formula did not supply keep the 0 of the zero-filled array, so "val"
            // alone gives 0.
            const auto value = operand.constant ? operand.constant : values_[operand.slot];
            if (!value) return false;
            operands[i] = *value;
        }
        const auto result = checked_result(guide.op, operands);
        if (!result) return false;
        // Writing the slot lets guides evaluated after this one in the same pass use it at once.
        // Two gd elements sharing a name write the same slot and scope entry, so the one defined
        // last wins.
        values_[guide.name] = result;
        scope_.set(names_[guide.name], *result);
        return true;
    }

  private:
    GuideScope& scope_;
    std::unordered_map<std::string_view, Slot> slots_;
    std::vector<std::string_view> names_;
    std::vector<std::optional<double>> values_;
};

}  // namespace

GuideScope::GuideScope() {
    values_.reserve(BUILT_IN_CAPACITY);
}

std::optional<double> GuideScope::find(std::string_view name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

// A new name is copied into an owned string, so the map does not depend on the caller's text.
void GuideScope::set(std::string_view name, double value) {
    const auto found = values_.find(name);
    if (found != values_.end()) {
        found->second = value;
        return;
    }
    values_.emplace(std::string(name), value);
}

GuideScope new_guide_scope(double width, double height) {
    // A width or height not greater than 0, NaN included, becomes 1.
    const double w = width > 0 ? width : 1;
    const double h = height > 0 ? height : 1;
    // Example: 200 by 100 gives ss 100, ls 200, hc 100 and vc 50.
    const double ss = std::min(w, h);
    const double ls = std::max(w, h);
    GuideScope scope;
    scope.set("l", 0);
    scope.set("t", 0);
    scope.set("r", w);
    scope.set("w", w);
    scope.set("b", h);
    scope.set("h", h);
    scope.set("hc", w / 2);
    scope.set("vc", h / 2);
    scope.set("ss", ss);
    scope.set("ls", ls);
    // Angle built-ins in 60000ths of a degree: cd2 is 180 degrees, cd4 90, cd8 45, 3cd4 270.
    scope.set("cd2", 10800000);
    scope.set("cd4", 5400000);
    scope.set("cd8", 2700000);
    scope.set("3cd4", 16200000);
    scope.set("3cd8", 8100000);
    scope.set("5cd8", 13500000);
    scope.set("7cd8", 18900000);
    // Four guides per divisor, named by prefix and number: with width 200, wd4 is 50 and wd32 is
    // 6.25.
    for (int n : BUILT_IN_DIVISORS) {
        const std::string divisor = std::to_string(n);
        scope.set("wd" + divisor, w / n);
        scope.set("hd" + divisor, h / n);
        scope.set("ssd" + divisor, ss / n);
        scope.set("lsd" + divisor, ls / n);
    }
    return scope;
}

double path_frame_size(std::optional<std::string_view> text) {
    // A missing text gives 1 while a blank one gives 0.
    if (!text) return 1;
    const std::string_view trimmed = trim_white_space(*text);
    if (trimmed.empty()) return 0;
    const auto number = parse_decimal(trimmed);
    return number && within_guide_range(*number) ? *number : 1;
}

std::optional<double> resolve_guide_operand(std::string_view text, const GuideScope& scope) {
    // Constants win over names, so a guide named "5" is never read through an operand.
    if (const auto constant = operand_constant(text)) return constant;
    return scope.find(text);
}

std::optional<double> apply_guide_operator(std::string_view op, double x, double y, double z) {
    const auto known = find_operator(op);
    if (!known) return std::nullopt;
    return apply_operator(*known, x, y, z);
}

std::optional<double> guide_formula_value(std::string_view formula, const GuideScope& scope) {
    std::string_view rest = formula;
    const auto op = next_token(rest);
    if (!op) return std::nullopt;
    std::array<double, 3> operands{};
    std::size_t count = 0;
    while (const auto token = next_token(rest)) {
        const auto value = resolve_guide_operand(*token, scope);
        if (!value) return std::nullopt;
        if (count < operands.size()) operands[count++] = *value;
    }
    return checked_result(find_operator(*op), operands);
}

void evaluate_guide_formula(const platform::xml::XmlElement& geometry, std::string_view list_name,
                            GuideScope& scope) {
    // Only the first child with this local name is read; none leaves the scope unchanged.
    const platform::xml::XmlElement* list = geometry.child_by_local_name(list_name);
    if (list == nullptr) return;
    GuideTable table(scope);
    std::vector<CompiledGuide> unresolved;
    std::size_t collected = 0;
    for (const platform::xml::XmlElement& guide : list->elements_by_local_name("gd")) {
        if (collected == MAX_GUIDES_PER_LIST) break;
        ++collected;
        const auto name = guide.attribute_named("name");
        const auto formula = guide.attribute_named("fmla");
        if (!name || !formula) continue;
        // All guides are compiled before any is evaluated, so each name's slot starts from the
        // scope as it stood before this list.
        if (auto compiled = table.compile(*name, *formula))
            unresolved.push_back(std::move(*compiled));
    }
    // Passes run backwards so a guide naming a later one resolves in the same
    // pass. A pass that defines nothing leaves the scope as it was, so every
    // further pass would end the same way.
    for (std::size_t pass = 0; pass < collected && !unresolved.empty(); ++pass) {
        // A pass that continues has defined at least one guide, so collected passes are enough for
        // every guide that can be defined.
        std::vector<CompiledGuide> still;
        for (auto guide = unresolved.rbegin(); guide != unresolved.rend(); ++guide) {
            if (!table.try_define(*guide)) still.push_back(std::move(*guide));
        }
        if (still.size() == unresolved.size()) return;
        // still was filled in reverse, so reading it backwards restores document order for the
        // next pass.
        unresolved.assign(std::make_move_iterator(still.rbegin()),
                          std::make_move_iterator(still.rend()));
    }
}

}  // namespace ooxml_drawingml
