#pragma once
// What the save's passes over the stories would look for, learnt in one
// walk over every paragraph of every story: a long document with no
// comments, no pictures built in the model and no external links has each
// pass skip its own walk instead of reading the whole model three times.

#include "docx_parse/save/save_input.hpp"

namespace docx_parse::save {

struct StorySurvey {
    bool comment_range_ends = false;
    bool pending_pictures = false;
    bool external_links = false;
};

// Body, headers, footers, notes and separators, tables and block content
// controls entered, as each pass reaches them.
StorySurvey survey_stories(const SaveInput& input);

}  // namespace docx_parse::save
