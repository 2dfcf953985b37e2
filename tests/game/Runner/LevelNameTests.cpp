/*
 * Runs a table of names through LevelName and checks the exact reason given for each refusal.
 * Problem returns an empty text for a usable name, and IsValid must agree with it in every case.
 */
#include "game/Runner/LevelName.h"

#include <gtest/gtest.h>

using RizevOderer::Runner::LevelName;

namespace {

TEST(LevelName, OneRuleSaysWhyANameCannotBeALevelsFile) {
    // The length limit counts bytes, not characters: "Größe" is 5 characters but 7 bytes. The last
    // rows hold a cut-off sequence, bytes that UTF-8 never uses, and an encoded surrogate, which
    // UTF-8 forbids.
    struct Case {
        std::string name;
        const char* problem; // empty: the name is fine
    } cases[] = {
        {"GateRush", ""},
        {"my gates 2", ""},
        {"Größe", ""},
        {std::string(128, 'a'), ""},
        {std::string(129, 'a'), "it has 129 bytes, over the 128 a level's name may have"},
        {"", "it is empty"},
        {"  ", "it is blank"},
        {" Gauntlet", "it begins or ends with a space"},
        {"Gauntlet ", "it begins or ends with a space"},
        {".", "it names a folder, not a level"},
        {"..", "it names a folder, not a level"},
        {"../GateRush", "it holds a folder separator; a level's name is a file name of its own"},
        {"a\\b", "it holds a folder separator; a level's name is a file name of its own"},
        {"a\tb", "it holds a control character"},
        {"a\x1b[2J", "it holds a control character"},
        {"a\x7f", "it holds a control character"},
        {"caf\xc3", "it is not valid UTF-8"},
        {"\xff\xfe", "it is not valid UTF-8"},
        {"\xed\xa0\x80", "it is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelName::Problem(c.name), c.problem) << "'" << c.name << "'";
        EXPECT_EQ(LevelName::IsValid(c.name), std::string(c.problem).empty()) << "'" << c.name << "'";
    }
}

} // namespace
