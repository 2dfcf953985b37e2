#include "game/Editor/CommandStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using RizevOderer::Editor::CommandStack;
using RizevOderer::Editor::LevelState;

namespace {

/// Whether the level reads as unsaved after a sequence of editor steps: 'e' an edit, 'u' an undo,
/// 'r' a redo, 's' a save. Every step but a save moves the level, so only the save point matters.
bool DirtyAfter(const std::string& steps, bool openedSaved = true) {
    CommandStack stack;
    stack.Clear(openedSaved);
    for (char step : steps) {
        switch (step) {
        case 'e':
            stack.Push("edit", LevelState(), LevelState());
            break;
        case 'u':
            stack.Undo();
            break;
        case 'r':
            stack.Redo();
            break;
        case 's':
            stack.MarkSaved();
            break;
        default:
            ADD_FAILURE() << "unknown step " << step;
        }
    }
    return stack.dirty();
}

TEST(CommandStackSavePoint, AnEditAfterUndoingPastTheSaveIsUnsaved) {
    struct Case {
        const char* steps;
        bool dirty;
    };
    const Case cases[] = {
        {"", false},
        {"e", true},
        {"es", false},
        {"esu", true},
        {"esur", false},
        // The save point was among the undone steps: the new edit drops it for good.
        {"esue", true},
        {"eesuue", true},
        {"eesue", true},
        // ... and undoing that new edit does not come back to the saved level either.
        {"esueu", true},
        {"eesueu", true},
        // An edit right at the save point moves away from it; undoing it comes back.
        {"ese", true},
        {"eseu", false},
        // Saved at the opened level, edited, undone: clean again.
        {"eu", false},
        {"eue", true},
        {"eueu", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirtyAfter(c.steps), c.dirty) << c.steps;
}

TEST(CommandStackSavePoint, ALevelOpenedUnsavedStaysUnsavedUntilASave) {
    EXPECT_TRUE(DirtyAfter("", false));
    EXPECT_TRUE(DirtyAfter("eu", false));
    EXPECT_FALSE(DirtyAfter("es", false));
}

TEST(CommandStackSavePoint, TheSavePointGoesWithTheOldestStepsBeyond200) {
    CommandStack stack;
    stack.Clear(true);
    stack.Push("first", LevelState(), LevelState());
    stack.MarkSaved();
    // 200 more steps: "first" goes, and the saved level is now the one before the oldest kept step.
    for (int i = 0; i < 200; ++i)
        stack.Push("edit", LevelState(), LevelState());
    EXPECT_EQ(stack.undoCount(), 200u);
    for (int i = 0; i < 200; ++i)
        stack.Undo();
    EXPECT_FALSE(stack.dirty());
    // Once that level goes too, nothing reachable is the saved one.
    for (int i = 0; i < 200; ++i)
        stack.Redo();
    stack.Push("edit", LevelState(), LevelState());
    for (int i = 0; i < 200 && stack.CanUndo(); ++i)
        stack.Undo();
    EXPECT_FALSE(stack.CanUndo());
    EXPECT_TRUE(stack.dirty());
}

} // namespace
