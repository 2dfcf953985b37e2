/*
 * Drives the input system with keys, the wheel and mouse buttons, both as SDL events and as lines
 * of a TouchScript. Events go in through HandleEvent, and the getters are checked after the
 * Frame() that follows, so each test alternates feeding and stepping. The script tests parse text,
 * play it back frame by frame and check the messages for refused lines. The last test closes the
 * loop: live events are recorded to a file, whose text must match exactly and parse again.
 */
#include "tests/engine/input/InputTestFixture.h"

#include "engine/input/TouchScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using engine::TouchScript;
using Device = TouchScript::DeviceEvent;

namespace {

class DeviceInput : public inputtest::InputFixture {
  protected:
    // The event is zeroed first, so only the type, key and repeat count carry meaning. A non-zero
    // repeat imitates the key-downs SDL sends while a key stays held.
    void Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        input->HandleEvent(e);
    }
    void Wheel(int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        input->HandleEvent(e);
    }
    // The process id in the name keeps test processes running at the same time from sharing a
    // file.
    static std::string TempPath(const std::string& name) {
        return (std::filesystem::temp_directory_path() /
                ("boomrush_devices_" + std::to_string(::getpid()) + "_" + name))
            .string();
    }
};

// Parses from memory; on refusal the result is empty and the reason is in error.
std::optional<TouchScript> ParseText(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return TouchScript::Parse(in, "d.txt", error);
}

TEST_F(DeviceInput, KeysAreHeldBetweenTheirPressAndReleaseFramesAndRepeatsAreNotPresses) {
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(input->GetKeyDown("escape"));
    EXPECT_TRUE(input->GetKey("escape"));
    Key(SDL_KEYDOWN, SDLK_ESCAPE, 1);
    Frame();
    EXPECT_FALSE(input->GetKeyDown("escape"));
    EXPECT_TRUE(input->GetKey("escape"));
    Key(SDL_KEYUP, SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(input->GetKeyUp("escape"));
    EXPECT_FALSE(input->GetKey("escape"));
    // With no new event, the release reported in the previous frame must be gone: GetKeyUp lasts
    // one frame.
    Frame();
    EXPECT_FALSE(input->GetKeyUp("escape"));
}

TEST_F(DeviceInput, KeyNamesForWhatTheToolsUse) {
    // Left and right ctrl share one name, as do keypad plus and the equals key. F5 stands for keys
    // without a name, which give an empty string.
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_a, "a"},         {SDLK_z, "z"},           {SDLK_7, "7"},          {SDLK_DELETE, "delete"},
        {SDLK_LCTRL, "ctrl"},  {SDLK_RCTRL, "ctrl"},    {SDLK_KP_PLUS, "plus"}, {SDLK_EQUALS, "plus"},
        {SDLK_MINUS, "minus"}, {SDLK_PAGEUP, "pageup"}, {SDLK_LEFT, "left"},    {SDLK_F1, "f1"},
        {SDLK_F5, ""}};
    for (auto [key, name] : cases)
        EXPECT_EQ(engine::InputSystem::KeyName(key), name) << key;
}

TEST_F(DeviceInput, WheelStepsAddUpWithinAFrameAndLastOneFrame) {
    Wheel(1);
    Wheel(2);
    Frame();
    // Both steps fell before the same Frame(), so they add up: 1 + 2 = 3. The next frame has no
    // wheel event and reads 0.
    EXPECT_EQ(input->mouseScrollDelta(), 3.0f);
    Frame();
    EXPECT_EQ(input->mouseScrollDelta(), 0.0f);
}

TEST_F(DeviceInput, LosingFocusReleasesHeldKeys) {
    Key(SDL_KEYDOWN, SDLK_LSHIFT);
    // Lets the key become held before focus goes, so the release is seen as a change in the
    // following frame.
    Frame();
    world.NotifyFocus(false);
    Frame();
    EXPECT_FALSE(input->GetKey("shift"));
    EXPECT_TRUE(input->GetKeyUp("shift"));
}

TEST_F(DeviceInput, ScriptedWheelKeysAndRightDragArriveInTheirFrames) {
    std::string error;
    auto script = ParseText("1 wheel -2\n2 key z 1\n2 mouse right 100 200 down\n3 mouse right 110 250 move\n"
                            "4 key z 0\n4 mouse right 120 260 up\n",
                            error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->deviceEvents().size(), 6u);
    // The script is moved away here, so its event count had to be checked before. The next Frame()
    // plays frame 0, which has no lines.
    input->SetScript(std::move(*script));
    Frame(); // frame 0
    EXPECT_EQ(input->mouseScrollDelta(), 0.0f);
    Frame(); // frame 1
    EXPECT_EQ(input->mouseScrollDelta(), -2.0f);
    Frame(); // frame 2
    EXPECT_TRUE(input->GetKeyDown("z"));
    EXPECT_TRUE(input->GetMouseButtonDown(1));
    EXPECT_EQ(input->mousePosition(), engine::Vector3(100, 200, 0));
    // A right-button press moves the mouse position but must not count as a touch.
    EXPECT_TRUE(input->touches().empty());
    Frame(); // frame 3
    EXPECT_TRUE(input->GetMouseButton(1));
    EXPECT_EQ(input->mousePosition(), engine::Vector3(110, 250, 0));
    Frame(); // frame 4
    EXPECT_TRUE(input->GetKeyUp("z"));
    EXPECT_TRUE(input->GetMouseButtonUp(1));
    EXPECT_FALSE(input->GetMouseButton(1));
}

TEST(DeviceScript, BadDeviceLinesAreRefusedWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"0 wheel 1 2\n", "line 1: expected 'frame wheel STEPS'"},
        {"0 wheel up\n", "line 1: expected 'frame wheel STEPS'"},
        {"0 key Escape 1\n", "line 1: expected 'frame key NAME 0|1'"},
        {"0 key z 2\n", "line 1: expected 'frame key NAME 0|1'"},
        {"0 mouse left 1 2 down\n", "line 1: expected 'frame mouse right|middle"},
        {"0 mouse right 1 2 press\n", "line 1: expected 'frame mouse right|middle"},
        {"3 key z 1\n2 key z 0\n", "line 2: frame 2 comes after frame 3"},
    };
    for (auto [text, want] : cases) {
        std::string error;
        EXPECT_FALSE(ParseText(text, error)) << text;
        // Each wanted text is only part of the message, so it is searched for rather than compared
        // whole.
        EXPECT_NE(error.find(want), std::string::npos) << text << " -> " << error;
    }
}

TEST_F(DeviceInput, ARecordingOfWheelKeysAndRightDragReplaysTheSameLines) {
    std::string path = TempPath("rec.txt");
    ASSERT_TRUE(input->StartRecording(path));
    // An empty frame 0 passes first, so the first recorded lines carry frame number 1.
    Frame();
    Wheel(1);
    Key(SDL_KEYDOWN, SDLK_r);
    MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 900);
    Frame();
    MouseMove(20, 880);
    Key(SDL_KEYUP, SDLK_r);
    Frame();
    MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 20, 880);
    Frame();
    std::string error;
    ASSERT_TRUE(input->StopRecording(error)) << error;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Within a frame the mouse line comes first, then wheel, then key, although the wheel and key
    // events were fed before the button. The y axis is flipped: 900 is written as 60 and 880 as
    // 80, both 960 minus the event's y.
    EXPECT_EQ(
        text.str(),
        "# frame id x y phase\n1 mouse right 10 60 down\n1 wheel 1\n1 key r 1\n2 mouse right 20 80 move\n2 key r 0\n"
        "3 mouse right 20 80 up\n");
    auto replay = ParseText(text.str(), error);
    ASSERT_TRUE(replay) << error;
    // The "# frame id x y phase" header yields no event, so the six lines after it give six.
    EXPECT_EQ(replay->deviceEvents().size(), 6u);
    std::filesystem::remove(path);
}

} // namespace
