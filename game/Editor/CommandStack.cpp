/*
 * Keeps the steps in one list with a position in it: those before the position can be undone,
 * those from it on can be redone.
 */
#include "game/Editor/CommandStack.h"

namespace RizevOderer::Editor {

void CommandStack::Push(std::string label, LevelState before, LevelState after) {
    // The undone steps cannot come back once something new is done; neither can a save point among them.
    if (m_SavedAt > static_cast<long long>(m_Position)) m_SavedAt = -1;
    m_Commands.erase(m_Commands.begin() + static_cast<std::ptrdiff_t>(m_Position), m_Commands.end());
    m_Commands.push_back({std::move(label), std::move(before), std::move(after)});
    ++m_Position;
    if (m_Commands.size() > k_MaxSteps) {
        m_Commands.pop_front();
        --m_Position;
        // Positions shift down with the dropped step: a save point at 5 becomes 4, one at 0 can no
        // longer be reached.
        m_SavedAt = m_SavedAt > 0 ? m_SavedAt - 1 : -1;
    }
}

const CommandStack::Command* CommandStack::Undo() {
    if (!CanUndo()) return nullptr;
    // Points into the list, so it is to be used before the next Push or Clear.
    return &m_Commands[--m_Position];
}

const CommandStack::Command* CommandStack::Redo() {
    if (!CanRedo()) return nullptr;
    return &m_Commands[m_Position++];
}

void CommandStack::MarkSaved() { m_SavedAt = static_cast<long long>(m_Position); }

void CommandStack::Clear(bool saved) {
    m_Commands.clear();
    m_Position = 0;
    m_SavedAt = saved ? 0 : -1;
}

} // namespace RizevOderer::Editor
