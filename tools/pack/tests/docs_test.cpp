/*
 * Holds the language document and the keyword tables to what the code does. The document must
 * contain the generated reference word for word, and its fenced examples must pass the tokenizer.
 * The tables are checked for gaps against a list of operation codes, and for names that clash with
 * each other or with constants.
 */
#include <gtest/gtest.h>

#include <string>

#include "files.h"
#include "keywords.h"
#include "reference.h"
#include "tokenizer.h"

namespace {

std::string language_doc() {
    std::string text, why;
    EXPECT_TRUE(pack::read_file(std::string(PACK_SOURCE_DIR) + "/docs/language.md", &text, &why)) << why;
    return text;
}

TEST(LanguageDoc, CarriesTheReferenceOfTheKeywordTables) {
    EXPECT_NE(language_doc().find(pack::language_reference()), std::string::npos)
        << "docs/language.md is out of date: regenerate its reference with `pack reference`";
}

TEST(LanguageDoc, EveryExampleTokenises) {
    std::string doc = language_doc();
    int examples = 0;
    for (size_t at = doc.find("```basic\n"); at != std::string::npos; at = doc.find("```basic\n", at)) {
        // The opening fence with its newline is 9 characters long, so start is the first character
        // of the example.
        size_t start = at + 9, end = doc.find("```", start);
        // This has to stop the test: npos + 3 wraps round to 2, and the loop would start again
        // near the top of the document and never end.
        ASSERT_NE(end, std::string::npos);
        std::string out;
        pack::Diagnostic d;
        EXPECT_TRUE(pack::tokenize_program(doc.substr(start, end - start), &out, &d))
            << d.line << ":" << d.column << " " << d.message << "\n" << doc.substr(start, end - start);
        ++examples;
        at = end + 3;
    }
    // If the fences were written differently the loop would find nothing and pass, so a minimum
    // number of examples is required.
    EXPECT_GE(examples, 10);
}

// Every operation the engine binds has a keyword in the role it is used in.
TEST(Keywords, EveryBoundOperationHasAKeyword) {
    // The list is written out here, so a newly bound operation is covered once its code is added.
    // Codes must fit in a byte; the largest is 243.
    const int bound[] = {0,   1,   2,   3,   4,   5,   6,   7,   13,  14,  15,  16,  17,  20,  21,  22,  23,
                         25,  27,  36,  37,  39,  41,  42,  43,  44,  45,  52,  53,  55,  56,  61,  62,  63,
                         64,  65,  66,  68,  69,  70,  71,  72,  73,  74,  75,  78,  79,  80,  81,  82,  83,
                         84,  85,  86,  87,  88,  95,  96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106,
                         107, 108, 109, 110, 111, 112, 113, 116, 117, 118, 119, 120, 121, 122, 123, 142, 143,
                         144, 145, 153, 154, 155, 168, 171, 178, 199, 200, 201, 202, 203, 204, 205, 206, 207,
                         213, 214, 215, 216, 217, 218, 223, 240, 243};
    for (int code : bound)
        EXPECT_NE(pack::keyword_for_code(static_cast<uint8_t>(code), pack::ROLE_BOTH), nullptr) << code;
}

TEST(Keywords, NamesAreUniquePerRoleAndConstantsMatchTheirEntries) {
    // Each pair is compared once. Roles are bit sets: two keywords may share a name as long as
    // their roles have no bit in common.
    for (int i = 0; i < pack::KEYWORD_COUNT; ++i)
        for (int j = i + 1; j < pack::KEYWORD_COUNT; ++j)
            EXPECT_FALSE(std::string(pack::KEYWORDS[i].name) == pack::KEYWORDS[j].name &&
                         (pack::KEYWORDS[i].role & pack::KEYWORDS[j].role))
                << pack::KEYWORDS[i].name;
    for (int i = 0; i < pack::CONSTANT_NAME_COUNT; ++i) {
        EXPECT_LT(pack::CONSTANT_NAMES[i].index, CONSTANT_COUNT);
        // Comparing addresses also rules out two names for one index, because the lookup can
        // return only one of them.
        EXPECT_EQ(pack::constant_for_index(pack::CONSTANT_NAMES[i].index), &pack::CONSTANT_NAMES[i]);
        EXPECT_EQ(pack::find_keyword(pack::CONSTANT_NAMES[i].name, pack::ROLE_BOTH), nullptr);
    }
    // Virtual keys: entries 420 to 434 are the key codes 33 to 47.
    EXPECT_EQ(pack::find_constant("vk_left")->index, 420 + (37 - 33));
}

}  // namespace
