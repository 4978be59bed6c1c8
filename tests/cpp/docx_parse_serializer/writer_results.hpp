#pragma once
// What the writer tests share: a written part or its error as one text, and
// a run holding one text.

#include <optional>
#include <string>
#include <utility>

#include "docx_parse/model/paragraph.hpp"

namespace docx_parse::serializer::writer_test {

template <class Result>
std::string text_of(const Result& result) {
    return result ? *result : "error: " + result.error().message();
}

inline docx_parse::Run text_run(std::string text) {
    docx_parse::Run run;
    run.content.push_back(RunText{std::move(text), std::nullopt});
    return run;
}

}  // namespace docx_parse::serializer::writer_test
