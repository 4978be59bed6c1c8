#pragma once
// Seeding an envelope written as JSON text, the way the model's writers
// will hand it over, and writing the result into an editing document.

#include <gtest/gtest.h>

#include <string>

#include "docx_edit/editing_doc/seed_output_writes.hpp"
#include "docx_edit/seed/seed_document.hpp"
#include "json_text.hpp"

namespace seed_test {

inline docx_edit::seed::SeedEnvelope envelope_of(const std::string& text) {
    docx_edit::seed::SeedEnvelope envelope;
    envelope.value = J(text);
    return envelope;
}

inline docx_edit::seed::SeedOutput seeded(const std::string& text) {
    auto out = docx_edit::seed::seed_envelope(envelope_of(text), nullptr);
    EXPECT_TRUE(out.has_value()) << (out ? "" : out.error());
    return std::move(*out);
}

// The items of a story as a compact text: text as is, records as [kind].
inline std::string items_of(const docx_edit::seed::SeedStory& story) {
    std::string out;
    for (const auto& item : story.items) {
        if (const auto* t = item.text())
            out += *t;
        else
            out += "[" + item.embed()->kind + "]";
    }
    return out;
}

}  // namespace seed_test
