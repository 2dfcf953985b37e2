/*
 * Checks that structs written as compact JSON text read back equal, and that damaged, partial or
 * mistyped text gives defaults plus an error and does not crash. Each record type lists its
 * members once in Fields, and that one list drives both writing and reading. Tests compare exact
 * text, whole records or single members, so field order and number format are part of what is
 * fixed here. Errors are observed through the global Log, which the fixture empties before each
 * test; loops that count lines empty it again for each case.
 */
#include "engine/core/Log.h"
#include "engine/prefs/JsonRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace engine;

namespace {

// Member order matters twice: it is the order of the written text, and the tests build values by
// position, as in Settings{false, true, 0.2f}.
struct Settings {
    bool EnableMusic = true;
    bool EnableSfx = true;
    float MasterVolume = 0.25f;
    void Fields(FieldVisitor& v) {
        BR_FIELD(v, EnableMusic);
        BR_FIELD(v, EnableSfx);
        BR_FIELD(v, MasterVolume);
    }
    bool operator==(const Settings&) const = default;
};

// Position defaults to -1, a value no input text here contains, so reading -1 back shows that the
// input was not taken.
struct Entry {
    std::string Name = "Player";
    int Position = -1;
    void Fields(FieldVisitor& v) {
        BR_FIELD(v, Name);
        BR_FIELD(v, Position);
    }
    bool operator==(const Entry&) const = default;
};

// Covers what Settings lacks: lists of records, lists of numbers, a vector, a nested record and a
// double. It has no operator==, so the round trip compares it member by member.
struct Table {
    std::vector<Entry> Entries;
    std::vector<float> Times;
    Vector3 Start;
    Entry Best;
    double Total = 0;
    void Fields(FieldVisitor& v) {
        BR_FIELD(v, Entries);
        BR_FIELD(v, Times);
        BR_FIELD(v, Start);
        BR_FIELD(v, Best);
        BR_FIELD(v, Total);
    }
};

class Records : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::Clear();
        Log::SetEcho(false);
    }
    void TearDown() override { Log::SetEcho(true); }
};

} // namespace

TEST_F(Records, ThreeFieldsAreWrittenInOrderCompactly) {
    EXPECT_EQ(JsonRecord::Write(Settings{}), R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":0.25})");
    // 0.2f has no exact binary form; widened to double it would print as 0.20000000298. The
    // expected 0.2 shows that the digits are chosen for a float.
    EXPECT_EQ(JsonRecord::Write(Settings{false, true, 0.2f}),
              R"({"EnableMusic":false,"EnableSfx":true,"MasterVolume":0.2})");
    EXPECT_EQ(JsonRecord::Read<Settings>(R"({"EnableMusic":false,"EnableSfx":true,"MasterVolume":0.2})"),
              (Settings{false, true, 0.2f}));
}

TEST_F(Records, FloatsUseTheirShortestRoundTripForm) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0.25f, "0.25"},   {0.2f, "0.2"},   {0.1f, "0.1"},    {1.0f / 3.0f, "0.33333334"},
                 {100.0f, "100.0"}, {-2.5f, "-2.5"}, {1e-7f, "1e-07"}, {3.4028235e38f, "3.4028235e+38"}};
    for (auto& c : cases) {
        Settings s;
        s.MasterVolume = c.value;
        std::string text = JsonRecord::Write(s);
        // MasterVolume is the last member, so including the closing brace pins the end of the
        // number: "0.2}" would not match a longer form such as 0.20000000298.
        EXPECT_NE(text.find(std::string("\"MasterVolume\":") + c.text + "}"), std::string::npos) << text;
        EXPECT_EQ(JsonRecord::Read<Settings>(text).MasterVolume, c.value) << text;
    }
}

TEST_F(Records, NonFiniteNumbersAreNeverWritten) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        Log::Clear();
        Settings s;
        s.MasterVolume = bad;
        std::string text = JsonRecord::Write(s);
        // JSON has no form for NaN or infinity, so the member is left out whole. Reading the text
        // then finds nothing for it and keeps the default 0.25.
        EXPECT_EQ(text, R"({"EnableMusic":true,"EnableSfx":true})");
        EXPECT_EQ(JsonRecord::Read<Settings>(text).MasterVolume, 0.25f);
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_NE(Log::Errors()[0].find("MasterVolume"), std::string::npos);
    }
    Table t;
    // Inside a list an element cannot be left out without moving the later ones, so the bad value
    // becomes 0 and 3.0 stays at index 2.
    t.Times = {1.0f, std::nanf(""), 3.0f};
    EXPECT_NE(JsonRecord::Write(t).find("\"Times\":[1.0,0,3.0]"), std::string::npos) << JsonRecord::Write(t);
}

TEST_F(Records, NestedListsAndRecordsRoundTrip) {
    Table t;
    t.Entries = {{"Ana", 1}, {"Bo", 2}};
    t.Times = {12.5f, 13.25f};
    t.Start = {0, 1.5f, -2};
    t.Best = {"Ana", 1};
    // Total is a double, so 0.1 here needs the shortest form for a double, while the floats around
    // it use theirs.
    t.Total = 0.1;
    std::string text = JsonRecord::Write(t);
    EXPECT_EQ(text, R"({"Entries":[{"Name":"Ana","Position":1},{"Name":"Bo","Position":2}],"Times":[12.5,13.25],)"
                    R"("Start":[0.0,1.5,-2.0],"Best":{"Name":"Ana","Position":1},"Total":0.1})");
    Table back = JsonRecord::Read<Table>(text);
    EXPECT_EQ(back.Entries, t.Entries);
    EXPECT_EQ(back.Times, t.Times);
    EXPECT_EQ(back.Start.y, 1.5f);
    EXPECT_EQ(back.Best, t.Best);
    EXPECT_EQ(back.Total, 0.1);
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(Records, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // The unknown member holds a nested list and object, so skipping it means passing over a whole
    // value. MasterVolume is given as the integer 1, which a float member accepts.
    Settings s = JsonRecord::Read<Settings>(R"({"EnableSfx":false,"Extra":[1,{"x":2}],"MasterVolume":1})");
    EXPECT_EQ(s, (Settings{true, false, 1.0f}));
    EXPECT_EQ(JsonRecord::Read<Settings>("{}"), Settings{});
    EXPECT_TRUE(Log::Errors().empty());
}

// Read is all or nothing: several cases carry a good EnableMusic of false ahead of the fault, yet
// the result must equal Settings{}, where it is true.
TEST_F(Records, BadTextGivesTheDefaultsAndAnErrorLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "invalid JSON"},
        {"not json", "invalid JSON"},
        {R"({"EnableMusic":false,)", "invalid JSON"},
        {"[true, true, 0.5]", "expected a JSON object"},
        {"0.5", "expected a JSON object"},
        {R"({"EnableMusic":false,"MasterVolume":"loud"})", "MasterVolume: expected a number, got a string"},
        {R"({"EnableMusic":1})", "EnableMusic: expected true or false"},
        {R"({"EnableMusic":false,"MasterVolume":1e300})", "MasterVolume: number 1e+300 is out of range"},
        {R"({"EnableMusic":null})", "EnableMusic: expected true or false, got null"},
    };
    for (auto& c : cases) {
        Log::Clear();
        // The second argument names the source of the text and has to appear in the error line, so
        // that a reader of the log can tell which record was bad.
        EXPECT_EQ(JsonRecord::Read<Settings>(c.text, "preference 'AudioSettings'"), Settings{}) << c.text;
        ASSERT_FALSE(Log::Errors().empty()) << c.text;
        EXPECT_NE(Log::Errors()[0].find("preference 'AudioSettings'"), std::string::npos) << Log::Errors()[0];
        EXPECT_NE(Log::Errors()[0].find(c.message), std::string::npos) << Log::Errors()[0];
    }
    Log::Clear();
    // 4294967296 is 2 to the power 32, which would wrap to 0 if cut to 32 bits; the default -1
    // shows it was refused. The 100 nested lists on the next line add the second error.
    EXPECT_EQ(JsonRecord::Read<Entry>(R"({"Position": 4294967296})").Position, -1);
    EXPECT_EQ(JsonRecord::Read<Entry>(std::string(100, '[') + std::string(100, ']')).Position, -1);
    EXPECT_EQ(Log::Errors().size(), 2u);
}

// Unlike Read, ReadEach judges each member by itself: a missing or mistyped one keeps its default
// and adds a problem, while the others are still taken. Problems come in the order of Fields.
TEST_F(Records, ReadEachKeepsTheGoodMembersAndListsEveryOtherOne) {
    struct Case {
        const char* text;
        Settings expected;
        std::vector<std::string> problems;
    } cases[] = {
        {R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":0.5})", {false, false, 0.5f}, {}},
        {R"({"EnableMusic":false,"MasterVolume":0.5})", {false, true, 0.5f}, {"EnableSfx: missing"}},
        {R"({"EnableMusic":false,"EnableSfx":"no","MasterVolume":"loud"})",
         {false, true, 0.25f},
         {"EnableSfx: expected true or false, got a string", "MasterVolume: expected a number, got a string"}},
        {"{}", {}, {"EnableMusic: missing", "EnableSfx: missing", "MasterVolume: missing"}},
        {"[1]", {}, {"expected a JSON object, got a list"}},
    };
    for (auto& c : cases) {
        std::vector<std::string> problems;
        EXPECT_EQ(JsonRecord::ReadEach<Settings>(c.text, problems), c.expected) << c.text;
        EXPECT_EQ(problems, c.problems) << c.text;
    }
    std::vector<std::string> problems;
    EXPECT_EQ(JsonRecord::ReadEach<Settings>("not json", problems), Settings{});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("invalid JSON"), std::string::npos) << problems[0];
    EXPECT_TRUE(Log::Errors().empty()) << "ReadEach leaves the reporting to its caller";
}

TEST_F(Records, MangledTextNeverCrashes) {
    // A bounded randomized mutation run over valid records; the fuzz target does the long runs.
    std::mt19937 rng(1234);
    // Two valid starting texts, a flat one and a nested one, used in turn. Both are read as
    // Settings and as Table, so half of the reads also meet a record of the wrong shape.
    const std::string seeds[] = {JsonRecord::Write(Settings{}),
                                 R"({"Entries":[{"Name":"Ana","Position":1}],"Times":[1.5],)"
                                 R"("Start":[0,1,2],"Best":{"Name":"x"},"Total":2})"};
    const char alphabet[] = "{}[]\",:0123456789.eE-+truefalsn \\u00";
    for (int i = 0; i < 3000; ++i) {
        std::string t = seeds[i % 2];
        int edits = 1 + static_cast<int>(rng() % 4);
        // An erase can empty the text, and the position is taken modulo its size, so the loop must
        // stop there to avoid dividing by zero.
        for (int e = 0; e < edits && !t.empty(); ++e) {
            size_t at = rng() % t.size();
            switch (rng() % 3) {
            case 0:
                // The size of the array counts the closing null, hence the minus one: only the
                // characters spelled out above are drawn.
                t[at] = alphabet[rng() % (sizeof alphabet - 1)];
                break;
            case 1:
                t.erase(at, 1 + rng() % 3);
                break;
            default:
                t.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]);
                break;
            }
        }
        (void)JsonRecord::Read<Settings>(t);
        (void)JsonRecord::Read<Table>(t);
    }
    // Nothing is compared, since mutated text may still be valid. Reaching this line without a
    // crash or an exception is the result.
    SUCCEED();
}
