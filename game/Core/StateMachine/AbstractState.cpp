/*
 * Keeps a state's links in one ordered list that ValidateLinks asks from front to back, so
 * insertion order is priority.
 */
#include "game/Core/StateMachine/AbstractState.h"

#include <algorithm>

namespace RizevOderer::Core {

void AbstractState::AddLink(std::shared_ptr<ILink> link) {
    if (!link || std::find(m_Links.begin(), m_Links.end(), link) != m_Links.end()) return;
    m_Links.push_back(std::move(link));
}

void AbstractState::RemoveLink(const std::shared_ptr<ILink>& link) {
    auto it = std::find(m_Links.begin(), m_Links.end(), link);
    if (it != m_Links.end()) m_Links.erase(it);
}

void AbstractState::RemoveAllLinks() {
    // The list is moved aside first, so a Disable that looks at this state finds it already empty
    // and cannot disturb the walk.
    std::vector<std::shared_ptr<ILink>> removed = std::move(m_Links);
    m_Links.clear();
    for (auto& link : removed)
        link->Disable();
}

bool AbstractState::ValidateLinks(std::shared_ptr<IState>& nextState) {
    // The first link that fires ends the walk: with two ready links, the second is not even asked.
    for (size_t i = 0; i < m_Links.size(); ++i)
        if (m_Links[i]->Validate(nextState)) return true;
    nextState = nullptr;
    return false;
}

void AbstractState::EnableLinks() {
    // A copy: a link's Enable may not change the list under the walk.
    auto links = m_Links;
    for (auto& link : links)
        link->Enable();
}

void AbstractState::DisableLinks() {
    auto links = m_Links;
    for (auto& link : links)
        link->Disable();
}

} // namespace RizevOderer::Core
