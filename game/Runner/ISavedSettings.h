#pragma once

namespace RizevOderer::Runner {

class SaveManager;

/// A service that keeps settings in the store through the save manager (audio, quality). Before a save
/// manager goes it asks every live one to store its settings, so that nothing is lost whichever of the
/// two is destroyed first.
class ISavedSettings {
  public:
    virtual ~ISavedSettings() = default;
    /// Stores the settings now, when they are the player's (loaded from the store or changed by the player).
    virtual void SaveSettings(SaveManager& saveManager) = 0;
};

} // namespace RizevOderer::Runner
