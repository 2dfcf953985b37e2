#include "game/Runner/Menu/MenuManagement.h"

#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Runner/Menu/SoundSwitches.h"

#include <variant>

using engine::PlayerPrefs;

namespace {
constexpr const char* k_PlayerNameKey = "PlayerName";
constexpr const char* k_LevelKey = "Level";
constexpr const char* k_DestroyedKey = "Destroyed";
} // namespace

void MenuManagement::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, inputField);
    BR_FIELD(v, Settings);
    BR_FIELD(v, toggleSound);
    BR_FIELD(v, toggleMusic);
    BR_FIELD(v, ButtonSettings);
    BR_FIELD(v, ButtonCloseSettings);
    BR_FIELD(v, ButtonStartGame);
    BR_FIELD(v, level);
    BR_FIELD(v, totalKills);
}

// Returns `set` unchanged, so a caller can test a reference and report a missing one in a single
// condition.
bool MenuManagement::Has(bool set, const char* field) const {
    if (!set) engine::Log::Error("MenuManagement on '" + gameObject().name() + "': " + field + " is not set");
    return set;
}

void MenuManagement::Start() {
    // The campaign may have left its own settings in the world; this menu and its race hear these.
    SoundSwitches::Apply();
    if (Has(static_cast<bool>(inputField), "inputField")) {
        engine::Ref<MenuManagement> self(this);
        inputField->onEndEdit.AddListener([self](const engine::PersistentEvent::Argument& arg) {
            if (!self) return;
            const auto* text = std::get_if<std::string>(&arg);
            self->OnEndEdit(text ? *text : std::string());
        });
    }
    std::string name = PlayerPrefs::GetString(k_PlayerNameKey, "");
    int storedLevel = PlayerPrefs::GetInt(k_LevelKey, 1);
    if (Has(static_cast<bool>(level), "level")) level->SetText("Level " + std::to_string(storedLevel));
    if (!name.empty() && inputField) inputField->SetTextWithoutNotify(name);
    if (storedLevel == 1) StartGame();
    // Written even when the race is on its way: the scene change happens at the end of the frame.
    if (Has(static_cast<bool>(totalKills), "totalKills"))
        totalKills->SetText("Destroyed enemies: " + std::to_string(PlayerPrefs::GetInt(k_DestroyedKey, 0)));
}

void MenuManagement::StartGame() { engine::SceneManager::LoadScene(k_RaceScene); }

void MenuManagement::PlayCampaign() { engine::SceneManager::LoadScene(k_CampaignScene); }

void MenuManagement::OpenSettings() {
    // Without notification: the toggles only show what is stored, nothing needs writing back.
    if (Has(static_cast<bool>(toggleMusic), "toggleMusic")) toggleMusic->SetIsOnWithoutNotify(SoundSwitches::MusicOn());
    if (Has(static_cast<bool>(toggleSound), "toggleSound")) toggleSound->SetIsOnWithoutNotify(SoundSwitches::SoundOn());
    if (Has(static_cast<bool>(Settings), "Settings")) Settings->SetActive(true);
}

void MenuManagement::CloseSettings() {
    if (Has(static_cast<bool>(Settings), "Settings")) Settings->SetActive(false);
}

// Shared by both toggle handlers. The value has to be stored before Apply, which reads the
// switches back from the store and not from the toggles. A missing toggle changes neither the
// store nor the audio.
void MenuManagement::StoreSwitch(const engine::Ref<engine::Toggle>& toggle, const char* field, const char* key) {
    if (!Has(static_cast<bool>(toggle), field)) return;
    PlayerPrefs::SetInt(key, toggle->isOn() ? 1 : 0);
    SoundSwitches::Apply();
}

void MenuManagement::ToggleMusic() { StoreSwitch(toggleMusic, "toggleMusic", SoundSwitches::k_MusicKey); }

void MenuManagement::ToggleSound() { StoreSwitch(toggleSound, "toggleSound", SoundSwitches::k_SoundKey); }

void MenuManagement::OnEndEdit(const std::string& texto) {
    // The field's own text is what it shows; the event's text is the same, kept for a missing field.
    PlayerPrefs::SetString(k_PlayerNameKey, inputField ? inputField->text() : texto);
}
