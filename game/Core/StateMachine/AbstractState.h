#pragma once
#include "game/Core/StateMachine/ILink.h"
#include "game/Core/StateMachine/IState.h"

#include <memory>
#include <string>
#include <vector>

namespace RizevOderer::Core {

/// Base of the flow's states: links in insertion order (each at most once), empty Enter and Exit.
class AbstractState : public IState {
  public:
    /// Descriptive only; empty unless set.
    virtual std::string Name() const { return m_Name; }
    virtual void SetName(std::string name) { m_Name = std::move(name); }

    void Enter() override {}
    engine::Routine Execute() override = 0;
    void Exit() override {}
    void AddLink(std::shared_ptr<ILink> link) override;
    void RemoveLink(const std::shared_ptr<ILink>& link) override;
    /// Empties the list and disables every removed link, so that a removed event link stops listening
    /// (it would otherwise stay registered with its event for as long as it lives).
    void RemoveAllLinks() override;
    bool ValidateLinks(std::shared_ptr<IState>& nextState) override;
    void EnableLinks() final;
    void DisableLinks() final;

    const std::vector<std::shared_ptr<ILink>>& Links() const { return m_Links; }

  protected:
    std::vector<std::shared_ptr<ILink>> m_Links;

  private:
    std::string m_Name;
};

} // namespace RizevOderer::Core
