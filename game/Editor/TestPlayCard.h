#pragma once
#include "engine/core/Ref.h"
#include "game/Runner/RaceEndListener.h"

#include <string>

namespace engine {
class Text;
class Transform;
} // namespace engine

namespace RizevOderer::Editor {

/// What the screen shows while the editor races its level: a line saying how to go back, and, once
/// the race has ended, the editor's own result card (the race's own results are left out of a test
/// play) whose button goes back to the editor. It listens to the race manager the race brings.
class TestPlayCard : public Runner::RaceEndListener {
  public:
    BR_COMPONENT(TestPlayCard)
    /// Makes the card's widgets below this object (a canvas of its own).
    void Build();
    void Update() override;
    void RaceEnded(Runner::RaceOutcome outcome) override;

    Runner::RaceOutcome outcome() const { return m_Outcome; }
    /// The card's title and line as shown; empty before the race ends.
    std::string title() const;

    static constexpr const char* k_Hint = "Test play: Escape goes back to the editor";

  private:
    engine::Ref<engine::GameObject> m_Card;
    engine::Ref<engine::Text> m_Title;
    engine::Ref<engine::Text> m_Line;
    bool m_Listening = false;
    Runner::RaceOutcome m_Outcome = Runner::RaceOutcome::Running;
};

} // namespace RizevOderer::Editor
