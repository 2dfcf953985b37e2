/*
 * Drives toggles, sliders, input fields and event bindings with simulated taps, drags, text and
 * keys, without drawing a picture. The small world structs lay out one widget at known pixel
 * positions, and a Recorder attached to its event gathers the values sent, so a test can check
 * both the state and the exact sequence of notifications. Where a widget hands its state on to a
 * Text, the tests run a frame before reading it there.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiModule.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>

#include <cmath>
#include <limits>
#include <variant>
#include <vector>

using namespace engine;
using ui_test::UiWorld;

namespace {

/// Collects the values an event is invoked with.
template <class T> struct Recorder {
    // Values in the order of the calls, so a test can compare the whole history at once.
    std::vector<T> values;
    // The listener keeps this, so a recorder must stay where it was constructed and outlive every
    // later invocation of the event.
    explicit Recorder(PersistentEvent& ev) {
        ev.AddListener([this](const PersistentEvent::Argument& a) {
            // An argument of another type is skipped without a word, so T must match what the
            // event sends or values stays empty.
            if (auto* v = std::get_if<T>(&a)) values.push_back(*v);
        });
    }
};

TEST(Toggle, ClickFlipsAndNotifiesSetWithoutNotifyDoesNot) {
    UiWorld w;
    Image* box = w.Box("Music", 0, 0, 100, 100);
    Image* check = w.Box("Check", 10, 10, 80, 80, &box->transform());
    auto* t = box->gameObject().AddComponent<Toggle>();
    t->graphic = Ref<Graphic>(check);
    Recorder<bool> changes(t->onValueChanged);
    ASSERT_TRUE(t->isOn());
    // (50, 50) lies inside the Check child as well as the box, and the Toggle on the box still
    // gets the click.
    w.Tap({50, 50});
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(check->enabled());
    t->SetIsOn(false); // no change, no call
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->enabled());
    w.Tap({50, 50});
    // One false for each tap. The silent switch back to true in between left no entry, though it
    // did show the check mark again.
    EXPECT_EQ(changes.values, (std::vector<bool>{false, false}));
    t->SetIsOn(true);
    EXPECT_EQ(changes.values, (std::vector<bool>{false, false, true}));
    t->SetInteractable(false);
    w.Tap({50, 50});
    EXPECT_TRUE(t->isOn());
}

// The slider shows its value by moving the fill's right anchor, so with a zero size delta the fill
// covers that fraction of the area. The track spans x 100..500, which makes 400 pixels equal to
// the whole range.
struct SliderWorld : UiWorld {
    Slider* slider;
    RectTransform* fill;
    SliderWorld() {
        Image* bg = Box("Slider", 100, 100, 400, 40);
        auto& area = Rect(bg->transform(), "Fill Area", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        fill = &Rect(area, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        fill->gameObject().AddComponent<Image>();
        slider = bg->gameObject().AddComponent<Slider>();
        slider->fillRect = Ref<RectTransform>(fill);
    }
};

TEST(Slider, ValueIsClampedRoundedAndNotifiedOnlyOnChange) {
    SliderWorld w;
    Slider& s = *w.slider;
    Recorder<float> changes(s.onValueChanged);
    s.SetMaxValue(10);
    s.SetValue(4.25f);
    s.SetValue(4.25f);
    s.SetValue(99);
    s.SetValue(-5);
    // NaN differs even from itself, so a plain "has it changed" comparison would report it; the
    // list below shows that it raises no call.
    s.SetValue(std::numeric_limits<float>::quiet_NaN());
    // 4.25 is sent once despite being set twice, 99 arrives as the maximum 10 and -5 as the
    // minimum 0.
    EXPECT_EQ(changes.values, (std::vector<float>{4.25f, 10, 0}));
    s.SetWholeNumbers(true);
    s.SetValue(3.6f);
    EXPECT_EQ(s.value(), 4.0f);
    s.SetValueWithoutNotify(7);
    EXPECT_EQ(s.value(), 7.0f);
    // The last entry is still the 4 that 3.6 was rounded to; the silent 7 was not sent.
    EXPECT_EQ(changes.values.back(), 4.0f);
    // Shrinking the range re-clamps the value and says so.
    s.SetMaxValue(5);
    EXPECT_EQ(s.value(), 5.0f);
    EXPECT_EQ(changes.values.back(), 5.0f);
    EXPECT_NEAR(w.fill->anchorMax().x, 1.0f, 1e-6f);
}

TEST(Slider, RangeSetLowToHighKeepsTheValueInside) {
    SliderWorld w;
    Slider& s = *w.slider;
    // For a moment the minimum of 1000 is above the default maximum of 1. That state has to be
    // survived, because the two limits can only be set one after the other.
    s.SetMinValue(1000);
    s.SetMaxValue(1344);
    s.SetValue(1120);
    EXPECT_EQ(s.value(), 1120.0f);
    // (1120 - 1000) / (1344 - 1000) = 120 / 344, about 0.35.
    EXPECT_NEAR(s.normalizedValue(), 120.0f / 344.0f, 1e-6f);
    EXPECT_NEAR(w.fill->anchorMax().x, 120.0f / 344.0f, 1e-6f);
}

TEST(Slider, PressAndDragSetTheValueAlongTheTrack) {
    SliderWorld w;
    Slider& s = *w.slider;
    Recorder<float> changes(s.onValueChanged);
    w.Press(0, {200, 120}); // a quarter along the 400 px track
    EXPECT_TRUE(s.dragging());
    EXPECT_NEAR(s.value(), 0.25f, 1e-5f);
    // Only x counts: (400 - 100) / 400 = 0.75, while y 300 is far above the slider's 100..140.
    w.Move(0, {400, 300}); // dragging may leave the slider's rect
    EXPECT_NEAR(s.value(), 0.75f, 1e-5f);
    // This would be (900 - 100) / 400 = 2, clamped to 1.
    w.Move(0, {900, 120});
    EXPECT_EQ(s.value(), 1.0f);
    w.Release(0, {900, 120});
    EXPECT_FALSE(s.dragging());
    // One call each for 0.25, 0.75 and 1; the release at the last position changes nothing and
    // adds none.
    EXPECT_EQ(changes.values.size(), 3u);
    s.SetInteractable(false);
    w.Press(0, {200, 120});
    EXPECT_EQ(s.value(), 1.0f);
}

// The label is stretched over the field's 400 x 80 box, and a second image stands well away from
// it, so a test can press something that is not the field.
struct FieldWorld : UiWorld {
    InputField* field;
    Text* label;
    Image* other;
    FieldWorld() {
        Image* bg = Box("Name", 0, 0, 400, 80);
        label = Rect(bg->transform(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                    .gameObject()
                    .AddComponent<Text>();
        field = bg->gameObject().AddComponent<InputField>();
        field->textComponent = Ref<Text>(label);
        other = Box("Elsewhere", 0, 500, 100, 100);
    }
};

TEST(InputField, EnterEndsTheEditWithTheTypedText) {
    FieldWorld w;
    Recorder<std::string> ended(w.field->onEndEdit);
    Recorder<std::string> changed(w.field->onValueChanged);
    w.ui.TypeText("ignored"); // not focused yet
    w.Tap({100, 40});
    ASSERT_TRUE(w.field->isFocused());
    EXPECT_TRUE(w.label->showCaret);
    w.ui.TypeText("Ana");
    w.ui.TypeText("\x01");     // control characters are dropped
    w.ui.TypeText("\xC3\xAF"); // U+00EF
    w.ui.PressBackspace();     // removes the whole two-byte character
    w.ui.TypeText("s");
    // The text stays "Anas" from here to the Build after Enter, so the two counts can differ only
    // by the caret: one quad of two triangles, six vertices.
    size_t withCaret = w.ui.Build(w.world).vertices().size();
    w.ui.PressEnter();
    EXPECT_FALSE(w.field->isFocused());
    EXPECT_FALSE(w.label->showCaret);
    EXPECT_EQ(w.ui.Build(w.world).vertices().size(), withCaret - 6) << "the caret quad goes with the focus";
    EXPECT_EQ(ended.values, (std::vector<std::string>{"Anas"}));
    // Neither the text typed before the focus nor the control character raised a change, and the
    // backspace went from the two-byte character straight back to "Ana".
    EXPECT_EQ(changed.values, (std::vector<std::string>{"Ana", "Ana\xC3\xAF", "Ana", "Anas"}));
    w.RunFrames(1);
    // Read after a frame, which gives the field the chance to pass its text to the label.
    EXPECT_EQ(w.label->text(), "Anas");
    w.ui.PressEnter(); // nothing focused: no second end of edit
    EXPECT_EQ(ended.values.size(), 1u);
}

TEST(InputField, SdlTextAndKeysReachTheFocusedField) {
    FieldWorld w;
    Recorder<std::string> ended(w.field->onEndEdit);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL keeps the typed text in a fixed array inside the event, so it is copied in with a bound.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "Zo\xC3\xAB");
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_BACKSPACE;
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    // The keypad's Enter has its own key code and must end the edit like the main one.
    enter.key.keysym.sym = SDLK_KP_ENTER;
    EXPECT_FALSE(w.ui.HandleEvent(text)) << "no field has focus yet";
    w.Tap({100, 40});
    // The return value tells whether the event was used: the same text event was refused before
    // the tap and is taken now.
    EXPECT_TRUE(w.ui.HandleEvent(text));
    EXPECT_TRUE(w.ui.HandleEvent(back));
    EXPECT_TRUE(w.ui.HandleEvent(enter));
    EXPECT_EQ(ended.values, (std::vector<std::string>{"Zo"}));
}

TEST(InputField, PressElsewhereEndsTheEdit) {
    FieldWorld w;
    Recorder<std::string> ended(w.field->onEndEdit);
    w.Tap({100, 40});
    w.ui.TypeText("Bo");
    w.Tap({100, 40}); // pressing the field again keeps it focused
    EXPECT_TRUE(w.field->isFocused());
    w.Tap({50, 550});
    EXPECT_FALSE(w.field->isFocused());
    // Exactly one entry also proves that the second tap on the field did not end the edit and
    // start a new one.
    EXPECT_EQ(ended.values, (std::vector<std::string>{"Bo"}));
    EXPECT_EQ(w.ui.focused(), nullptr);
}

TEST(InputField, DisablingTheFieldEndsTheEdit) {
    FieldWorld w;
    Recorder<std::string> ended(w.field->onEndEdit);
    w.Tap({100, 40});
    // No frame runs after this, so the edit must end and the focus must be dropped within the call
    // itself; otherwise the system would go on sending keys to an inactive field.
    w.field->gameObject().SetActive(false);
    EXPECT_EQ(ended.values.size(), 1u);
    EXPECT_EQ(w.ui.focused(), nullptr);
}

TEST(InputField, SetTextWithoutNotifyAndTheCharacterLimit) {
    FieldWorld w;
    Recorder<std::string> changed(w.field->onValueChanged);
    w.field->SetTextWithoutNotify("Stored");
    // The recorder was attached before the text was set, so an empty list means that no event was
    // sent.
    EXPECT_TRUE(changed.values.empty());
    EXPECT_EQ(w.field->text(), "Stored");
    w.field->characterLimit = 4;
    w.field->SetText("\xC3\xA9t\xC3\xA9 long"); // "été long": cut at 4 code points, not bytes
    EXPECT_EQ(w.field->text(), "\xC3\xA9t\xC3\xA9 ");
    w.Tap({100, 40});
    w.ui.TypeText("x");
    EXPECT_EQ(w.field->text(), "\xC3\xA9t\xC3\xA9 ");
}

// The zeroed event leaves the remaining fields at 0; mod carries the modifier keys held with k.
SDL_Event Key(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    return e;
}

// Each row starts from "Zoë" with the cursor at the end, position 3, then sends keys followed by
// typed text, and gives the text, cursor and selection expected at the end. Positions count
// characters, so the emoji's four bytes move the cursor by one.
TEST(InputField, EditsAtTheCursorWithTheEditingKeys) {
    // "Zoë" is four bytes and three characters; every step works on whole characters.
    struct Case {
        const char* what;
        std::vector<SDL_Event> keys;
        std::string typed;
        std::string text;
        int caret;
        std::string selected;
    };
    // A bad byte is replaced one by one: "a" and three such bytes give 3 + 1 + 3 = 7. The same
    // happens to each byte of the encoded surrogate, 3 + 3 = 6. Some literals are split because a
    // hex escape in C++ takes in every hex digit that follows, and a directly following "a" would
    // be one.
    const Case cases[] = {
        {"left then type", {Key(SDLK_LEFT)}, "x", "Zox\xC3\xAB", 3, ""},
        {"home then type", {Key(SDLK_HOME)}, "A", "AZo\xC3\xAB", 1, ""},
        {"home, end", {Key(SDLK_HOME), Key(SDLK_END)}, "!", "Zo\xC3\xAB!", 4, ""},
        {"backspace at the cursor", {Key(SDLK_LEFT), Key(SDLK_BACKSPACE)}, "", "Z\xC3\xAB", 1, ""},
        {"delete after the cursor", {Key(SDLK_LEFT), Key(SDLK_LEFT), Key(SDLK_DELETE)}, "", "Z\xC3\xAB", 1, ""},
        {"delete at the end does nothing", {Key(SDLK_DELETE)}, "", "Zo\xC3\xAB", 3, ""},
        {"backspace at the start does nothing", {Key(SDLK_HOME), Key(SDLK_BACKSPACE)}, "", "Zo\xC3\xAB", 0, ""},
        {"shift selects", {Key(SDLK_LEFT, KMOD_LSHIFT), Key(SDLK_LEFT, KMOD_LSHIFT)}, "", "Zo\xC3\xAB", 1, "o\xC3\xAB"},
        {"typing replaces the selection", {Key(SDLK_HOME, KMOD_SHIFT)}, "Bo", "Bo", 2, ""},
        {"select all and delete", {Key(SDLK_a, KMOD_LCTRL), Key(SDLK_BACKSPACE)}, "", "", 0, ""},
        {"select all", {Key(SDLK_a, KMOD_LCTRL)}, "", "Zo\xC3\xAB", 3, "Zo\xC3\xAB"},
        {"an arrow collapses the selection", {Key(SDLK_a, KMOD_LCTRL), Key(SDLK_LEFT)}, "-", "-Zo\xC3\xAB", 1, ""},
        {"right stops at the end", {Key(SDLK_RIGHT), Key(SDLK_RIGHT)}, "", "Zo\xC3\xAB", 3, ""},
        {"malformed bytes become U+FFFD",
         {},
         "a\xFF\xC0\xAF",
         "Zo\xC3\xAB"
         "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
         7,
         ""},
        {"a surrogate is malformed", {}, "\xED\xA0\x80", "Zo\xC3\xAB\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 6, ""},
        {"emoji are kept whole", {}, "\xF0\x9F\x8E\x89", "Zo\xC3\xAB\xF0\x9F\x8E\x89", 4, ""},
    };
    for (const Case& c : cases) {
        // A fresh world for each row, so no text, focus or selection carries over.
        FieldWorld w;
        w.field->SetTextWithoutNotify("Zo\xC3\xAB");
        w.Tap({100, 40});
        for (const SDL_Event& e : c.keys)
            EXPECT_TRUE(w.ui.HandleEvent(e)) << c.what;
        if (!c.typed.empty()) w.ui.TypeText(c.typed);
        EXPECT_EQ(w.field->text(), c.text) << c.what;
        EXPECT_EQ(w.field->caretPosition(), c.caret) << c.what;
        EXPECT_EQ(w.field->selectedText(), c.selected) << c.what;
    }
}

TEST(InputField, TheLimitKeepsRoomForWhatReplacesTheSelection) {
    FieldWorld w;
    w.field->characterLimit = 4;
    w.field->SetTextWithoutNotify("abcd");
    w.Tap({100, 40});
    w.ui.TypeText("x");
    EXPECT_EQ(w.field->text(), "abcd") << "full";
    // A negative step moves left, and true stretches the selection along: from 4 to 2.
    w.field->MoveCaret(-2, true); // "cd" selected
    w.ui.TypeText("\xC3\xAB\xC3\xAB\xC3\xAB");
    // The selected characters are about to go, so the room is 4 - (4 - 2) = 2 and the third typed
    // character is dropped. Counting the full text would leave no room at all.
    EXPECT_EQ(w.field->text(), "ab\xC3\xAB\xC3\xAB") << "two characters of room";
}

TEST(InputField, TheCaretAndTheSelectionAreDrawnWhereTheCursorIs) {
    FieldWorld w;
    w.label->alignment = TextAnchor::MiddleLeft;
    w.field->SetTextWithoutNotify("Zo\xC3\xAB");
    w.Tap({100, 40});
    w.RunFrames(1);
    // The label's copy of the cursor is read only after a frame, and it counts characters: 3, not
    // the four bytes of the text.
    EXPECT_EQ(w.label->caretIndex, 3);
    w.field->MoveToStart(false);
    w.RunFrames(1);
    EXPECT_EQ(w.label->caretIndex, 0);
    // Equal ends mean that nothing is selected.
    EXPECT_EQ(w.label->selectionStart, w.label->selectionEnd);
    size_t plain = w.ui.Build(w.world).vertices().size();
    w.field->SelectAll();
    w.RunFrames(1);
    EXPECT_EQ(w.label->selectionStart, 0);
    EXPECT_EQ(w.label->selectionEnd, 3);
    // A band is one quad of six vertices, so three letters add 18.
    EXPECT_EQ(w.ui.Build(w.world).vertices().size(), plain + 3 * 6) << "one band per selected letter";
}

// The calls hold a target and a method name as a string, so the types must be registered before a
// tap can run them. The tap lands on the second box only; the toggle changes through the two calls
// alone.
TEST(Bindings, DataCallsReachRegisteredMethodsByName) {
    RegisterUiTypes();
    UiWorld w;
    Image* box = w.Box("Box", 0, 0, 100, 100);
    auto* toggle = box->gameObject().AddComponent<Toggle>();
    Image* b = w.Box("Off", 200, 0, 100, 100);
    auto* button = b->gameObject().AddComponent<Button>();
    button->onClick.AddCall({Ref<Object>(toggle), "SetIsOn", PersistentEvent::Argument(false)});
    button->onClick.AddCall({Ref<Object>(toggle), "SetInteractable", PersistentEvent::Argument(false)});
    w.Tap({250, 50});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(toggle->interactable());
    EXPECT_TRUE(Log::Errors().empty());
}

} // namespace
