#pragma once
#include "game/Editor/LevelState.h"

#include <cstddef>
#include <deque>
#include <string>

namespace RizevOderer::Editor {

/// The editor's undo and redo: each step is a named change with the level as it was before and after.
/// A new step drops the steps that were undone; the oldest steps go beyond `k_MaxSteps`. The stack
/// also knows whether the level differs from what was last saved.
class CommandStack {
  public:
    struct Command {
        std::string label;
        LevelState before;
        LevelState after;
    };

    static constexpr size_t k_MaxSteps = 200;

    /// Records a change that has been made.
    void Push(std::string label, LevelState before, LevelState after);
    bool CanUndo() const { return m_Position > 0; }
    bool CanRedo() const { return m_Position < m_Commands.size(); }
    /// The state to go back to, or null when there is nothing to undo.
    const Command* Undo();
    /// The state to go forward to, or null when there is nothing to redo.
    const Command* Redo();
    /// Steps that can be undone.
    size_t undoCount() const { return m_Position; }
    size_t redoCount() const { return m_Commands.size() - m_Position; }
    /// The label of the step an undo would take back; empty without one.
    std::string undoLabel() const { return CanUndo() ? m_Commands[m_Position - 1].label : std::string(); }

    /// The level as it is now is the saved one.
    void MarkSaved();
    /// No step is the saved one any more (the level is to be saved under another name).
    void MarkUnsaved() { m_SavedAt = -1; }
    /// Whether the level differs from the saved one (undoing back to it makes it clean again).
    bool dirty() const { return m_SavedAt != static_cast<long long>(m_Position); }
    /// Forgets every step (a new or reopened level); the level counts as saved when `saved` is true.
    void Clear(bool saved);

  private:
    std::deque<Command> m_Commands;
    size_t m_Position = 0;
    /// The position the saved level corresponds to; -1 when no reachable position does.
    long long m_SavedAt = 0;
};

} // namespace RizevOderer::Editor
