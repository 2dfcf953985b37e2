/*
 * Starts and stops a race for one level. `Start` logs the level's problems, then runs a state
 * machine whose first state holds the scene controller, the level and the manager templates.
 * `Populate` does the building in the active scene. The returned object owns the machine, so
 * destroying it stops the race's states.
 */
#include "game/Runner/LevelRace.h"

#include "engine/core/Log.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "game/Core/StateMachine/StateMachine.h"
#include "game/Core/Utils/SceneController.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/LevelCheck.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LoadLevelFromDef.h"
#include "game/Runner/RaceTemplates.h"

namespace RizevOderer::Runner {

std::vector<std::shared_ptr<engine::Template>> LevelRace::RaceManagerTemplates(std::string& error) {
    auto* assets = engine::AssetRegistry::Current();
    std::shared_ptr<RaceTemplates> list = assets ? assets->Load<RaceTemplates>(k_RaceTemplatesPath) : nullptr;
    std::vector<std::shared_ptr<engine::Template>> templates;
    if (list) templates = list->Resolved();
    // A list that loads but resolves to no templates is reported like one that does not load. On
    // success `error` is left untouched, so callers should judge by the returned list.
    if (templates.empty()) error = std::string(k_RaceTemplatesPath) + " does not load";
    return templates;
}

std::unique_ptr<LevelRace> LevelRace::Start(engine::SceneHandle hostScene, std::shared_ptr<LevelDefinition> level,
                                            std::vector<std::shared_ptr<engine::Template>> managerTemplates) {
    // A level that loads is raced as it is; what cannot work in it is said once, line by line.
    if (level) LevelCheck::Log(*level, level->name().empty() ? std::string("level") : level->name());
    auto race = std::make_unique<LevelRace>(Token{});
    race->m_Scenes = std::make_shared<Core::SceneController>(hostScene);
    race->m_Machine = std::make_unique<Core::StateMachine>();
    // `level` and `managerTemplates` are moved away here, so anything that reads them, like the
    // check above, has to come earlier. The scene controller is shared with the state, not handed
    // over.
    race->m_Machine->Run(
        std::make_shared<LoadLevelFromDef>(race->m_Scenes, std::move(level), std::move(managerTemplates)));
    return race;
}

bool LevelRace::Populate(const std::shared_ptr<LevelDefinition>& level,
                         const std::vector<std::shared_ptr<engine::Template>>& managerTemplates) {
    // The templates come first because the race manager looked up below is expected to arrive with
    // them. Null entries are skipped. If no manager is found, the objects already made stay in the
    // scene.
    for (const auto& prefab : managerTemplates)
        if (prefab) engine::Instantiate(*prefab);
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        engine::Log::Error("LoadLevelFromDef: no race manager came with the manager templates; '" +
                           (level ? level->name() : std::string()) + "' is not built");
        return false;
    }
    gm->LoadLevel(level);
    return true;
}

LevelRace::LevelRace(Token) {}

LevelRace::~LevelRace() { Stop(); }

void LevelRace::Stop() {
    // The destructor also comes through here, so an explicit `Stop` is followed by a second one on
    // the same machine, which is kept and not reset.
    if (m_Machine) m_Machine->Stop();
}

} // namespace RizevOderer::Runner
