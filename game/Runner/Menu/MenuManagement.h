#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Button;
class InputField;
class Text;
class Toggle;
} // namespace engine

/// The main menu: shows the stored level and kills, keeps the player's name and the two sound
/// switches in the preference store, and starts the race (at once while the stored level is 1).
class MenuManagement : public engine::Component {
  public:
    static constexpr const char* k_RaceScene = "RunnerLevelEditor";
    /// The campaign's boot scene: the other way to play.
    static constexpr const char* k_CampaignScene = "Boot";

    BR_COMPONENT(MenuManagement)
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    /// Loads the race scene in single mode.
    void StartGame();
    /// Loads the campaign's boot scene in single mode.
    void PlayCampaign();
    /// Shows the settings panel with the switches as stored.
    void OpenSettings();
    void CloseSettings();
    /// Store the switch's state (1 on, 0 off) and let the audio follow it.
    void ToggleMusic();
    void ToggleSound();
    /// The name field's end of editing: stores its text as the player's name.
    void OnEndEdit(const std::string& texto);

    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::GameObject> Settings;
    engine::Ref<engine::Toggle> toggleSound;
    engine::Ref<engine::Toggle> toggleMusic;
    engine::Ref<engine::Button> ButtonSettings;
    engine::Ref<engine::Button> ButtonCloseSettings;
    engine::Ref<engine::Button> ButtonStartGame;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> totalKills;

  private:
    /// Logs that a needed reference is not set; false then.
    bool Has(bool set, const char* field) const;
    void StoreSwitch(const engine::Ref<engine::Toggle>& toggle, const char* field, const char* key);
};
