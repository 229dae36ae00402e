// The statement, function and constant reference of the source language,
// written from the keyword tables for docs/language.md.
#pragma once

#include <string>

namespace pack {

// The reference as Markdown: one table per area of keywords, then the
// named constants.
std::string language_reference();

}  // namespace pack
