/*
 * Checks touch scripts, a text form of input with one touch or notification per line, from parsing
 * to playback and recording. The first tests parse text and compare entries or error messages. The
 * later ones give a script to an InputSystem and step the world, where the first Frame() plays
 * script frame 0. The recording tests close the loop: live input is written to a file, loaded into
 * a second world, and has to give the same touches and notifications in the same frames.
 */
#include "tests/engine/input/InputTestFixture.h"

#include "engine/input/Input.h"
#include "engine/input/TouchScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::TouchScript;
using engine::Vector2;

namespace {

// Parses text from memory under the made-up name t.txt, which the error tests expect to find in
// the message. On failure the result is empty and error holds the reason.
std::optional<TouchScript> ParseText(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return TouchScript::Parse(in, "t.txt", error);
}

// The process id in the name keeps test processes that run side by side from overwriting one
// another's files.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("boomrush_input_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// can be read right after.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Returns an empty string for an empty or missing file, so a failed comparison shows up as a text
// difference.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(TouchScriptParse, AcceptsCommentsBlankLinesAndAnyCaseOfPhase) {
    std::string error;
    auto s =
        ParseText("# header\n\n 0 0 10.5 20 began  # trailing\n2 0 11 -3 MOVED\n2 1 1 1 Began\n3 0 11 -3 stationary\n"
                  "4 0 12 1e2 ended\n4 1 1 1 cancelled\n",
                  error);
    ASSERT_TRUE(s) << error;
    // The header and the blank line make no entries, which leaves the six touch lines.
    ASSERT_EQ(s->entries().size(), 6u);
    EXPECT_EQ(s->entries()[0].position, Vector2(10.5f, 20.0f));
    EXPECT_EQ(s->entries()[1].phase, TouchPhase::Moved);
    // Coordinates may use an exponent: 1e2 is read as 100.
    EXPECT_EQ(s->entries()[4].position.y, 100.0f);
    EXPECT_EQ(s->entries()[5].phase, TouchPhase::Canceled);
}

TEST(TouchScriptParse, FocusAndPauseLinesAreNotificationsBesideTheTouches) {
    std::string error;
    auto s =
        ParseText("0 0 1 1 began\n3 focus 0\n3 pause 1 # home button\n5 pause 0\n5 0 1 1 ended\n6 focus 1\n", error);
    ASSERT_TRUE(s) << error;
    // Of the six lines two are touches. The other four go to appEvents(), so neither list holds
    // the other's lines.
    EXPECT_EQ(s->entries().size(), 2u);
    using Kind = TouchScript::AppEvent::Kind;
    // Events keep the order of their lines, also within one frame: at frame 3 focus comes before
    // pause.
    const TouchScript::AppEvent expected[] = {
        {3, Kind::Focus, false}, {3, Kind::Pause, true}, {5, Kind::Pause, false}, {6, Kind::Focus, true}};
    ASSERT_EQ(s->appEvents().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(s->appEvents()[i].frame, expected[i].frame) << i;
        EXPECT_EQ(s->appEvents()[i].kind, expected[i].kind) << i;
        EXPECT_EQ(s->appEvents()[i].value, expected[i].value) << i;
    }
}

// A script text that must be refused, and the start of the message it must give after the file
// name.
struct BadCase {
    const char* text;
    const char* expected;
};

TEST(TouchScriptParse, MalformedLinesNameFileLineAndReason) {
    // Three fields are read as a notification and other lines need five, which is why '0 blur 1'
    // complains about its name but '0 focus 1 1' about its field count. Comment lines count
    // towards the line number. Frames may not go backwards, and that holds across touches and
    // notifications together. The twenty-digit id does not fit in 64 bits and must be refused, not
    // wrapped round.
    const BadCase cases[] = {
        {"0 0 1 1", "line 1: expected 5 fields 'frame id x y phase', found 4"},
        {"0 0 1 1 began extra", "line 1: expected 5 fields"},
        {"# c\nx 0 1 1 began", "line 2: frame 'x' is not a whole number >= 0"},
        {"-1 0 1 1 began", "line 1: frame '-1'"},
        {"1.5 0 1 1 began", "line 1: frame '1.5'"},
        {"0 -2 1 1 began", "line 1: id '-2'"},
        {"0 0 abc 1 began", "line 1: x 'abc' is not a number"},
        {"0 0 1 nan began", "line 1: y 'nan' is not a number"},
        {"0 0 1 inf began", "line 1: y 'inf'"},
        {"0 0 1 1 jumped", "line 1: unknown phase 'jumped'"},
        {"5 0 1 1 began\n3 0 1 1 ended", "line 2: frame 3 comes after frame 5"},
        {"0 0 1 1 began\n1 0 1 1 began", "line 2: touch 0 begins again while it is down"},
        {"0 3 1 1 moved", "line 1: touch 3 is moved but has not begun"},
        {"0 3 1 1 began\n1 3 1 1 ended\n2 3 1 1 ended", "line 3: touch 3 is ended but has not begun"},
        {"0 99999999999999999999 1 1 began", "line 1: id '99999999999999999999'"},
        {"0 focus 2", "line 1: focus '2' is not 0 or 1"},
        {"0 pause yes", "line 1: pause 'yes' is not 0 or 1"},
        {"x focus 1", "line 1: frame 'x' is not a whole number >= 0"},
        {"0 blur 1", "line 1: unknown notification 'blur' (use 'frame focus 0|1' or 'frame pause 0|1')"},
        {"0 focus 1 1", "line 1: expected 5 fields"},
        {"4 0 1 1 began\n3 pause 1", "line 2: frame 3 comes after frame 4"},
        {"4 focus 0\n3 0 1 1 began", "line 2: frame 3 comes after frame 4"},
    };
    for (const BadCase& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseText(c.text, error)) << c.text;
        EXPECT_NE(error.find("touches file 't.txt' " + std::string(c.expected)), std::string::npos)
            << "for: " << c.text << "\n got: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

TEST(TouchScriptParse, MissingFileOrDirectoryIsAnError) {
    // The directory is a case of its own because on Linux a file stream may open one without
    // complaint and fail only when reading.
    for (const std::string& path : {TempPath("does_not_exist.txt"), std::filesystem::temp_directory_path().string()}) {
        std::string error;
        EXPECT_FALSE(TouchScript::Load(path, error));
        EXPECT_EQ(error, "touches file '" + path + "': cannot be opened");
    }
}

class ScriptedTouches : public inputtest::InputFixture {};

// One touch as it should be reported in one frame.
struct Expect {
    int id;
    float x, y;
    TouchPhase phase;
};

TEST_F(ScriptedTouches, TwoFingersAndACancelledTouchFrameByFrame) {
    std::string error;
    auto script = ParseText("0 0 100 200 Began\n"
                            "1 1 300 400 Began\n"
                            "2 0 110 190 Moved\n"
                            "3 1 300 400 Canceled\n"
                            "4 0 120 180 Ended\n",
                            error);
    ASSERT_TRUE(script) << error;
    // The script is copied out of the optional and starts at its frame 0 with the next Frame().
    input->SetScript(*script);
    Input::EnableTouchTracking();
    // The outer index is the frame. A touch that is down but has no line in a frame is reported
    // Stationary where it last was: touch 0 stays at (110, 190) in frame 3. Touch 1 is cancelled
    // in frame 3 and so is missing from frame 4, and after touch 0 ends in frame 4 the list is
    // empty.
    const std::vector<std::vector<Expect>> frames = {
        {{0, 100, 200, TouchPhase::Began}},
        {{0, 100, 200, TouchPhase::Stationary}, {1, 300, 400, TouchPhase::Began}},
        {{0, 110, 190, TouchPhase::Moved}, {1, 300, 400, TouchPhase::Stationary}},
        {{0, 110, 190, TouchPhase::Stationary}, {1, 300, 400, TouchPhase::Canceled}},
        {{0, 120, 180, TouchPhase::Ended}},
        {},
    };
    for (size_t f = 0; f < frames.size(); ++f) {
        Frame();
        // Stops the test on a wrong count, since the loop below would otherwise ask for touches
        // that are not there.
        ASSERT_EQ(Input::touchCount(), static_cast<int>(frames[f].size())) << "frame " << f;
        for (size_t i = 0; i < frames[f].size(); ++i) {
            Touch t = Input::GetTouch(static_cast<int>(i));
            EXPECT_EQ(t.fingerId, frames[f][i].id) << "frame " << f;
            EXPECT_EQ(t.position, Vector2(frames[f][i].x, frames[f][i].y)) << "frame " << f;
            EXPECT_EQ(t.phase, frames[f][i].phase) << "frame " << f;
        }
    }
}

TEST_F(ScriptedTouches, MovedDeltaIsTheStepSinceThePreviousFrame) {
    std::string error;
    auto script = ParseText("0 0 100 200 Began\n2 0 110 190 Moved\n", error);
    ASSERT_TRUE(script) << error;
    input->SetScript(*script);
    Input::EnableTouchTracking();
    // Plays frames 0, 1 and 2. Frame 1 has no line, so the step in frame 2 is measured from (100,
    // 200): 110 - 100 = 10 and 190 - 200 = -10.
    Frames(3);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
}

TEST_F(ScriptedTouches, TrackingSwitchHidesTouchesAndIsCountedInPairs) {
    std::string error;
    input->SetScript(*ParseText("0 0 1 2 Began\n", error));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0) << "tracking starts off";
    // The tracker runs whether or not tracking is on. The switch decides just what Input shows, so
    // a user who turns it on late still finds the finger that is down.
    EXPECT_EQ(input->allTouches().size(), 1u) << "the list is kept even while hidden";
    Input::EnableTouchTracking();
    Input::EnableTouchTracking();
    // Two enables less one disable leaves one user, so touches stay visible.
    Input::DisableTouchTracking();
    EXPECT_EQ(Input::touchCount(), 1) << "a second user still wants it";
    Input::DisableTouchTracking();
    Input::DisableTouchTracking(); // one too many leaves it off, not negative
    EXPECT_FALSE(Input::touchTrackingEnabled());
    // A single enable has to be enough here. Had the extra disable taken the count to -1, this
    // would bring it back to 0 and tracking would stay off.
    Input::EnableTouchTracking();
    EXPECT_TRUE(Input::touchTrackingEnabled());
}

TEST_F(ScriptedTouches, GetTouchOutOfRangeLogsAndReturnsACancelledTouch) {
    Input::EnableTouchTracking();
    Frame();
    // No finger is down, so index 0 is already out of range. The caller gets a touch in phase
    // Canceled, which reads as a finished one, and not a crash.
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(engine::Log::Errors()[0], "Input.GetTouch: index 0 is out of range (0 touches)");
}

TEST_F(ScriptedTouches, LoadScriptLogsTheErrorAndKeepsNoScript) {
    std::string path = TempPath("bad.txt");
    // The first line is valid and the second is not, to show that one bad line refuses the whole
    // file.
    WriteFile(path, "0 0 1 1 began\nbroken\n");
    EXPECT_FALSE(input->LoadScript(path));
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(engine::Log::Errors()[0],
              "touches file '" + path + "' line 2: expected 5 fields 'frame id x y phase', found 1");
    Input::EnableTouchTracking();
    // Had the valid first line been kept, its touch would appear in this frame.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    std::filesystem::remove(path);
}

TEST_F(ScriptedTouches, RecordingAndReplayGiveTheSameTouchesEveryFrame) {
    std::string path = TempPath("record.txt");
    // Recording starts before the first frame, so frame 0 of the file is also frame 0 of the
    // replay.
    ASSERT_TRUE(input->StartRecording(path));
    Input::EnableTouchTracking();
    // Live fingers with awkward positions, a tap inside one frame and a mouse drag.
    std::vector<std::vector<Touch>> live;
    // The positions do not fall on whole pixels, for example 0.3331 * 540 = 179.874, so the file
    // has to keep enough digits for them to compare equal later. Finger 12 is never lifted, so the
    // recording also stops with a touch still down. Frames 10 and 11 bring no new events.
    for (int f = 0; f < 12; ++f) {
        float t = static_cast<float>(f) / 11.0f;
        if (f == 1) Finger(SDL_FINGERDOWN, 11, 0.3331f, 0.7f);
        if (f > 1 && f < 8) Finger(SDL_FINGERMOTION, 11, 0.3331f + t * 0.1f, 0.7f - t / 3.0f);
        if (f == 3) Finger(SDL_FINGERDOWN, 12, 0.9f, 0.1f);
        // Down and up arrive before the same Frame(). The touch is shown as Began in this frame
        // and Ended in the next, and the file must keep that split.
        if (f == 5) {
            Finger(SDL_FINGERDOWN, 13, 0.5f, 0.5f);
            Finger(SDL_FINGERUP, 13, 0.5f, 0.5f);
        }
        if (f == 6) MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
        if (f == 7) MouseMove(17, 23);
        if (f == 8) Finger(SDL_FINGERUP, 11, 0.5f, 0.5f);
        if (f == 9) MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 18, 23);
        Frame();
        // Stores a copy, because the system's own list changes with the next frame.
        live.push_back(Input::touches());
    }
    std::string error;
    // Recording must be stopped before the file is loaded below, so that its contents are
    // complete.
    EXPECT_TRUE(input->StopRecording(error)) << error;

    engine::World replayWorld;
    // From here on two worlds exist, so the replay system is asked directly and not through the
    // static Input calls.
    auto& replay = replayWorld.AddSystem<engine::InputSystem>();
    ASSERT_TRUE(replay.LoadScript(path)) << ReadFile(path);
    // The new system has tracking off like the first one had, and touches() would be empty without
    // this.
    replay.EnableTouchTracking();
    for (size_t f = 0; f < live.size(); ++f) {
        replayWorld.RunFrame(1.0f / 60.0f);
        const auto& got = replay.touches();
        ASSERT_EQ(got.size(), live[f].size()) << "frame " << f << "\n" << ReadFile(path);
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].fingerId, live[f][i].fingerId) << "frame " << f;
            EXPECT_EQ(got[i].position, live[f][i].position) << "frame " << f;
            EXPECT_EQ(got[i].deltaPosition, live[f][i].deltaPosition) << "frame " << f;
            EXPECT_EQ(got[i].phase, live[f][i].phase) << "frame " << f;
        }
    }
    std::filesystem::remove(path);
}

/// Writes down every focus and pause notification with the frame it arrived in.
class NotificationLog : public engine::Component {
  public:
    // Points to a list owned by the test. It must be set before a notification arrives and must
    // outlive the component.
    std::vector<std::string>* lines = nullptr;
    void OnApplicationFocus(bool hasFocus) override { Add(std::string("focus ") + (hasFocus ? "1" : "0")); }
    void OnApplicationPause(bool paused) override { Add(std::string("pause ") + (paused ? "1" : "0")); }

  private:
    void Add(const std::string& what) {
        // The world has already counted the running frame when the notification arrives, so one is
        // taken off to get the script's frame number, which starts at 0.
        lines->push_back(std::to_string(engine::World::Current()->frameCount() - 1) + " " + what);
    }
};

TEST_F(ScriptedTouches, ScriptedFocusAndPauseReachComponentsAtTheirFrameAndCancelTouches) {
    std::string error;
    auto script = ParseText("0 0 5 5 began\n2 focus 0\n2 pause 1\n4 pause 0\n4 focus 1\n", error);
    ASSERT_TRUE(script) << error;
    input->SetScript(*script);
    Input::EnableTouchTracking();
    std::vector<std::string> seen;
    world.CreateGameObject("Listener")->AddComponent<NotificationLog>()->lines = &seen;
    // Plays frames 0 and 1, which come before the first notification.
    Frames(2);
    EXPECT_TRUE(world.hasFocus());
    // Plays frame 2, where focus is lost and the pause begins. No touch line ends the finger, so
    // its Canceled phase can come just from the notifications.
    Frame();
    EXPECT_FALSE(world.hasFocus());
    EXPECT_TRUE(world.paused());
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled) << "losing focus lets go of the finger in that frame";
    // Plays frames 3 to 5, with both states restored in frame 4.
    Frames(3);
    EXPECT_TRUE(world.hasFocus());
    EXPECT_FALSE(world.paused());
    // Within a frame the notifications arrive in the order of their lines: focus before pause in
    // frame 2, pause before focus in frame 4.
    EXPECT_EQ(seen, (std::vector<std::string>{"2 focus 0", "2 pause 1", "4 pause 0", "4 focus 1"}));
}

TEST_F(ScriptedTouches, WindowNotificationsAreRecordedForTheNextFrameAndReplayThere) {
    std::string path = TempPath("record_app.txt");
    ASSERT_TRUE(input->StartRecording(path));
    Input::EnableTouchTracking();
    Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f);
    // Plays frames 0 and 1. The finger rests in frame 1, and a Stationary touch writes no line.
    Frames(2);
    // A window reports between frames: these belong to frame 2.
    world.NotifyFocus(false);
    world.NotifyPause(true);
    world.NotifyPause(true); // no change, nothing to record
    Frames(1);
    // Reported after frame 2 has run, so both are written for frame 3.
    world.NotifyPause(false);
    world.NotifyFocus(true);
    Frames(2);
    std::string error;
    ASSERT_TRUE(input->StopRecording(error)) << error;
    const std::string recorded = ReadFile(path);
    // The finger at the middle of the 540 by 960 screen is written as 270 480. Notifications stand
    // before the touch lines of their frame, since losing focus is what cancels the touch in frame
    // 2.
    EXPECT_EQ(recorded, "# frame id x y phase\n0 0 270 480 Began\n2 focus 0\n2 pause 1\n2 0 270 480 Canceled\n"
                        "3 pause 0\n3 focus 1\n");

    // The replay, recorded again, gives the same file: scripted notifications keep their own frame.
    engine::World replayWorld;
    auto& replay = replayWorld.AddSystem<engine::InputSystem>();
    ASSERT_TRUE(replay.LoadScript(path));
    std::string again = TempPath("record_app_again.txt");
    // Playing and recording run at once in the same system, so what the script brings about is
    // written down again.
    ASSERT_TRUE(replay.StartRecording(again));
    std::vector<std::string> seen;
    replayWorld.CreateGameObject("Listener")->AddComponent<NotificationLog>()->lines = &seen;
    for (int f = 0; f < 5; ++f)
        replayWorld.RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(replay.StopRecording(error)) << error;
    // Scripted notifications are raised while their frame runs, unlike those of a window. If they
    // were also put off to the next frame, the second file would say '3 focus 0'.
    EXPECT_EQ(ReadFile(again), recorded);
    EXPECT_EQ(seen, (std::vector<std::string>{"2 focus 0", "2 pause 1", "3 pause 0", "3 focus 1"}));
    std::filesystem::remove(path);
    std::filesystem::remove(again);
}

TEST_F(ScriptedTouches, RecordingToAnUnwritablePathFails) {
    // The parent directory does not exist, and opening a file for writing does not create it.
    std::string path = TempPath("no_such_dir") + "/r.txt";
    EXPECT_FALSE(input->StartRecording(path));
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    // The end of the message is the system's own text for a missing path, so the log tells why
    // writing failed.
    EXPECT_EQ(engine::Log::Errors()[0], "record file '" + path + "': cannot be written: No such file or directory");
}

} // namespace
