/*
 * Builds the TypeError texts of argument binding with fmt, counting arguments, choosing singular
 * or plural nouns and joining argument names as an English list.
 */
#include "python/call_rules/binding_messages.hpp"

#include <fmt/format.h>

namespace python_call_rules {

namespace {

// 'a'; 'a' and 'b'; 'a', 'b', and 'c'.
std::string quoted_name_list(std::span<const std::string_view> names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Two names get no comma, as in 'a' and 'b'; three or more get a comma before the final
        // "and", as in 'a', 'b', and 'c'.
        if (i > 0) {
            if (names.size() == 2) {
                out += " and ";
            } else {
                out += i + 1 == names.size() ? ", and " : ", ";
            }
        }
        out += fmt::format("'{}'", names[i]);
    }
    return out;
}

}  // namespace

std::string missing_arguments_message(std::string_view function, ParameterKind kind,
                                      std::span<const std::string_view> names) {
    // Example: function "f()", Positional and names {"x", "y"} give "f() missing 2 required
    // positional arguments: 'x' and 'y'".
    return fmt::format("{} missing {} required {} {}: {}", function, names.size(),
                       kind == ParameterKind::Positional ? "positional" : "keyword",
                       names.size() == 1 ? "argument" : "arguments", quoted_name_list(names));
}

std::string unexpected_keyword_message(std::string_view function, std::string_view name) {
    return fmt::format("{} got an unexpected keyword argument '{}'", function, name);
}

std::string multiple_values_message(std::string_view function, std::string_view name) {
    return fmt::format("{} got multiple values for argument '{}'", function, name);
}

std::string too_many_positional_message(std::string_view function, std::size_t min_positional,
                                        std::size_t max_positional, std::size_t given) {
    // A given count of 1 reads "was"; any other count, 0 included, reads "were".
    std::string_view verb = given == 1 ? "was" : "were";
    // Equal bounds state one count: min = max = 2 with given = 3 reads "takes 2 positional
    // arguments but 3 were given". Otherwise it reads "from 1 to 2".
    if (min_positional == max_positional) {
        return fmt::format("{} takes {} positional arguments but {} {} given", function,
                           max_positional, given, verb);
    }
    return fmt::format("{} takes from {} to {} positional arguments but {} {} given", function,
                       min_positional, max_positional, given, verb);
}

}  // namespace python_call_rules
