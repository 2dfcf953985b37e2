/*
 * Checks the text Log stores for an error: control characters and broken UTF-8 are replaced, while
 * valid text and existing escapes pass through.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using engine::Log;

namespace {

class LogLines : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override {
        Log::Clear();
        // The echo setting and the stored lines are static, so they would carry over into later
        // tests.
        Log::SetEcho(true);
    }
};

TEST_F(LogLines, EveryLineIsEscapedOnceWhateverItQuotes) {
    struct Case {
        const char* label;
        std::string text;
        std::string line;
    } cases[] = {
        {"escape, bell and newline", "holds '\x1b[2J\a\nX'", "holds '\\x1b[2J\\x07\\nX'"},
        {"tab and carriage return", "a\tb\rc", "a\\tb\\rc"},
        {"delete", std::string("a\x7f"), "a\\x7f"},
        {"broken UTF-8", "name '\xff\xfe'", "name '\xEF\xBF\xBD\xEF\xBF\xBD'"},
        {"already escaped text stays as it is", "a\\nb", "a\\nb"},
        {"plain UTF-8 stays", "Größe 3", "Größe 3"},
    };
    // Two bad bytes give two replacement characters, one each. A backslash is not escaped itself,
    // which is why escaping a line again changes nothing.
    for (const Case& c : cases) {
        Log::Clear();
        Log::Error(c.text);
        ASSERT_EQ(Log::Errors().size(), 1u) << c.label;
        EXPECT_EQ(Log::Errors()[0], c.line) << c.label;
    }
}

} // namespace
