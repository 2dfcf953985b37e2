#include "app/GameApp.h"

#include "app/EditorRun.h"
#include "app/ErrorLine.h"
#include "app/FeedbackSummary.h"
#include "app/FlowSummary.h"
#include "app/GameSystems.h"
#include "app/RaceTally.h"
#include "app/WindowPresenter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/JsonFile.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/Lanzador/Cannon.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LevelManager.h"
#include "game/Runner/LevelRace.h"
#include "game/Runner/Menu/SoundSwitches.h"
#include "game/Runner/PlayerController.h"
#include "game/Runner/RacePrefs.h"
#include "game/Runner/SaveManager.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace app {

namespace {
/// "x,y,w,h" in pixels (origin bottom-left); nothing when malformed or the size is not positive.
std::optional<engine::Rect> ParseSafeArea(const std::string& text) {
    float v[4];
    const char* p = text.c_str();
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        v[i] = std::strtof(p, &end);
        if (end == p || !std::isfinite(v[i])) return std::nullopt;
        p = end;
        if (i < 3) {
            if (*p != ',') return std::nullopt;
            ++p;
        }
    }
    if (*p != '\0' || v[2] <= 0 || v[3] <= 0) return std::nullopt;
    return engine::Rect(v[0], v[1], v[2], v[3]);
}
nlohmann::ordered_json Triple(engine::Vector3 v) { return {v.x, v.y, v.z}; }

/// The summary's words for how the race stands.
const char* OutcomeText(RizevOderer::Runner::RaceOutcome outcome) {
    switch (outcome) {
    case RizevOderer::Runner::RaceOutcome::Won:
        return "won";
    case RizevOderer::Runner::RaceOutcome::Lost:
        return "lost";
    case RizevOderer::Runner::RaceOutcome::Running:
        break;
    }
    return "running";
}

/// The built level as the race plays it: its file name, size, placed objects and the terrain's box.
nlohmann::ordered_json LevelSummary(const RizevOderer::Runner::GameManager& gm,
                                    const RizevOderer::Runner::LevelDefinition& level) {
    nlohmann::ordered_json j;
    j["name"] = level.name();
    j["length"] = level.LevelLength;
    j["width"] = level.LevelWidth;
    auto* manager = RizevOderer::Runner::LevelManager::Instance();
    j["spawnables"] = manager ? manager->ActiveSpawnables().size() : 0;
    engine::GameObject* terrain = gm.CurrentTerrainObject();
    auto* box = terrain ? terrain->GetComponent<engine::BoxCollider>() : nullptr;
    if (box)
        j["terrain"] = {{"min", Triple(box->bounds().min())}, {"max", Triple(box->bounds().max())}};
    else
        j["terrain"] = nullptr;
    return j;
}

/// What the store holds under each saved key, as stored (the audio settings as their JSON text); null
/// for an absent key.
nlohmann::ordered_json SavedValues() {
    using RizevOderer::Runner::SaveManager;
    nlohmann::ordered_json saved = nlohmann::ordered_json::object();
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    for (const char* key : {SaveManager::k_LevelProgress, SaveManager::k_Currency, SaveManager::k_Xp,
                            SaveManager::k_AudioSettings, SaveManager::k_QualityLevel}) {
        nlohmann::ordered_json& value = saved[key];
        if (!store) continue;
        // Read as the type it is stored under, so that asking for the others reports nothing.
        std::optional<std::string> type = store->TypeOf(key);
        if (type == "int") {
            if (auto i = store->GetInt(key)) value = *i;
        } else if (type == "float") {
            if (auto f = store->GetFloat(key)) value = *f;
        } else if (type == "string") {
            if (auto text = store->GetString(key)) value = *text;
        }
    }
    return saved;
}
} // namespace

GameApp::GameApp(CommandLine options) : m_Options(std::move(options)) {}
GameApp::~GameApp() = default;

bool GameApp::SetUpSystems(engine::World& world) {
    if (m_Options.safeArea) {
        auto area = ParseSafeArea(*m_Options.safeArea);
        if (!area) {
            ErrorLine::Print("--safe-area needs x,y,w,h in pixels with w, h > 0, got '" + *m_Options.safeArea + "'");
            return false;
        }
        world.SetSafeArea(area);
    }
    m_Presenter = std::make_unique<WindowPresenter>(m_Options);
    GameSystems::Settings settings;
    settings.dataDir = m_Options.dataDir.value_or("");
    settings.audio = engine::AudioSystem::Settings{true, m_Options.headless};
    settings.addRenderer = [this](engine::World& w) { return m_Presenter->SetUp(w); };
    settings.bot = m_Options.autoplay;
    if (!GameSystems::AddTo(world, settings)) return false;
    if (m_Options.summary) world.AddSystem<RaceTally>();
    auto& input = *world.GetSystem<engine::InputSystem>();
    if (m_Options.touches && !ErrorLine::Reported([&] { return input.LoadScript(*m_Options.touches); })) return false;
    if (m_Options.record && !ErrorLine::Reported([&] { return input.StartRecording(*m_Options.record); })) return false;
    return true;
}

bool GameApp::LoadStartScene(engine::World&) {
    // A run to the results table without a named scene runs the race scene.
    if (!m_Options.scene && m_Options.untilResults) m_Options.scene = "RunnerLevelEditor";
    // The game opens in its start-up scene, which hands over to the main menu.
    if (!m_Options.scene) m_Options.scene = k_StartupScene;
    // A refused scene is one line on stderr; a scene that loads shows each error it logged.
    return ErrorLine::Reported(
        [&] { return GameSystems::LoadScene(*m_Options.scene, m_Options.benchOpponents.value_or(-1)).IsValid(); },
        "cannot load scene '" + *m_Options.scene + "': ");
}

bool GameApp::StartLevel(engine::World& world) {
    namespace fs = std::filesystem;
    const std::string& name = *m_Options.level;
    auto* assets = world.GetSystem<engine::AssetRegistry>();
    // The player's own levels come first, then the shipped ones.
    fs::path own =
        fs::path(m_Options.dataDir.value_or(engine::PreferenceStore::DefaultDataDir())) / "levels" / (name + ".json");
    fs::path shipped = fs::path(assets->contentRoot()) / "levels" / (name + ".json");
    std::error_code ec;
    std::shared_ptr<RizevOderer::Runner::LevelDefinition> level;
    bool found = true;
    if (!ErrorLine::Reported(
            [&] {
                if (fs::is_regular_file(own, ec))
                    level = assets->LoadFromFile<RizevOderer::Runner::LevelDefinition>(own.string());
                else if (fs::is_regular_file(shipped, ec))
                    level = assets->Load<RizevOderer::Runner::LevelDefinition>("levels/" + name + ".json");
                else
                    found = false;
                return !found || level != nullptr;
            },
            "", true))
        return false;
    if (!found) {
        ErrorLine::Print("no level '" + name + "' in " + own.parent_path().string() + " or " +
                         shipped.parent_path().string());
        return false;
    }
    std::string error;
    std::vector<std::shared_ptr<engine::Template>> managers;
    if (!ErrorLine::Reported(
            [&] {
                managers = RizevOderer::Runner::LevelRace::RaceManagerTemplates(error);
                // A list that loads but names no template logs nothing of its own.
                if (managers.empty()) engine::Log::Error(error);
                return !managers.empty();
            },
            "the race's templates: "))
        return false;
    // The persistent scene the level scenes are loaded beside, as the flow's boot scene would be.
    m_Race = RizevOderer::Runner::LevelRace::Start(engine::SceneManager::CreateScene(k_LevelRunScene), level,
                                                   std::move(managers));
    return true;
}

void GameApp::Frame(engine::World& world, float dt) {
    // The one place that drains SDL's event queue; every consumer gets each event from here.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        auto* input = world.GetSystem<engine::InputSystem>();
        auto* ui = world.GetSystem<engine::UiSystem>();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT && EditorRun::MayQuit()) world.RequestQuit();
            if (input) input->HandleEvent(event);
            if (ui) ui->HandleEvent(event);
        }
    }
    world.RunFrame(dt);
    ++m_FramesRun;
}

int GameApp::Run() {
    if (!Start()) return End();
    while (Step()) {
    }
    return End();
}

bool GameApp::Start() {
    m_World = std::make_unique<engine::World>();
    engine::World& world = *m_World;
    if (m_Options.seed) world.random().InitState(*m_Options.seed);
    if (!SetUpSystems(world)) return StartFailed();
    // Before any scene plays a sound, also when --scene skips the start-up scene.
    SoundSwitches::Apply();
    if (m_Options.edit    ? !EditorRun::Start(world, m_Options)
        : m_Options.level ? !StartLevel(world)
                          : !LoadStartScene(world))
        return StartFailed();
    // A window runs until it is closed unless a frame count is given.
    m_FrameLimit = m_Options.frames.value_or(
        m_Presenter->windowed() ? -1 : (m_Options.untilResults ? k_RaceFrameCap * m_Options.races.value_or(1) : 600));
    m_FrameIndex = 0;
    if (m_Options.frameTimes) m_FrameTimes.emplace();
    return true;
}

bool GameApp::StartFailed() {
    m_StartFailed = true;
    m_ExitCode = 1;
    return false;
}

bool GameApp::Step() {
    engine::World& world = *m_World;
    if ((m_FrameLimit >= 0 && m_FrameIndex >= m_FrameLimit) || world.quitRequested()) return false;
    if (!m_Presenter->BeginFrame(world, m_FrameIndex)) {
        if (m_FrameTimes) m_FrameTimes->Interrupted();
        return true;
    }
    if (m_FrameTimes) m_FrameTimes->Mark();
    m_Presenter->StartWork();
    Frame(world, m_Presenter->NextDeltaTime());
    m_Presenter->EndFrame(world, m_FrameIndex);
    ++m_FrameIndex;
    return !(m_Options.untilResults && ResultsShownLongEnough(world));
}

int GameApp::End() {
    if (m_StartFailed) {
        m_World.reset();
        return m_ExitCode;
    }
    engine::World& world = *m_World;
    const long long frames = m_FrameLimit;
    if (m_FrameTimes) m_FrameTimes->Mark();
    // A run that waited for results in vain must not read as a success to a script.
    if (m_Options.untilResults && frames >= 0 && m_FrameIndex >= frames && !ResultsReached()) {
        int races = m_Options.races.value_or(1);
        ErrorLine::Print("--until-results: the results table of race " + std::to_string(m_RacesShown + 1) +
                         (races > 1 ? " of " + std::to_string(races) : std::string()) + " did not show within " +
                         std::to_string(frames) + " frames");
        m_ExitCode = k_ResultsNotReached;
    }
    // Stored and typed strings may hold any bytes; the one dump of the summary makes them valid
    // UTF-8 (U+FFFD for each bad byte) instead of throwing.
    if (m_Options.summary)
        std::printf("%s\n", Summary(world).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    // Its routines run on the world's hidden host; it stops them before the world goes.
    if (m_Race) m_Race->Stop();
    m_Race.reset();
    if (m_Presenter->Finish(m_FramesRun) != 0 && m_ExitCode == 0) m_ExitCode = 1;
    // A recording that could not be written whole fails the run, and no half file is left.
    std::string error;
    if (auto* input = world.GetSystem<engine::InputSystem>(); input && !input->StopRecording(error)) {
        ErrorLine::Print(error);
        m_ExitCode = 1;
    }
    m_World.reset();
    return m_ExitCode;
}

bool GameApp::ResultsReached() const { return m_RacesShown >= m_Options.races.value_or(1); }

bool GameApp::ResultsShownLongEnough(engine::World& world) {
    auto* gm = RizevOderer::Runner::GameManager::Instance();
    if (!gm || !gm->ResultsShown()) return false;
    // Each race scene has its own race manager; count each one's results once.
    if (m_ResultsOf != gm) {
        m_ResultsOf = gm;
        ++m_RacesShown;
        m_ResultsShownAt = world.time();
    }
    if (!ResultsReached()) return false;
    return world.time() - m_ResultsShownAt >= 1.0;
}

nlohmann::ordered_json GameApp::Summary(engine::World& world) const {
    nlohmann::ordered_json j;
    engine::Scene* active = world.activeScene();
    j["scene"] = active ? active->name() : "";
    nlohmann::ordered_json roots = nlohmann::ordered_json::array();
    if (active)
        for (engine::GameObject* r : active->GetRootGameObjects())
            roots.push_back(r->name());
    j["roots"] = roots;
    j["frames"] = m_FramesRun;
    // Game time in seconds: it stands still while the game is paused.
    j["time"] = world.time();
    j["errors"] = engine::Log::Errors().size();
    // Stored values this run could not write (after the first failure, failures are only counted).
    auto* store = world.GetSystem<engine::PreferenceStore>();
    j["storeErrors"] = store ? store->lostWrites() : 0;
    j["objects"] = world.objectCount();
    // Read before the shut-down, so it shows what earlier runs and this one's pauses stored.
    j["saved"] = SavedValues();
    if (auto* audio = world.GetSystem<engine::AudioSystem>()) {
        // Heard: the listener neither silent nor paused nor in the background, the group not muted;
        // music also needs a looping voice that sounds now (its source unmuted, at a volume above 0).
        bool listening = audio->volume() > 0.0f && !audio->paused() && !audio->backgrounded();
        bool musicSounds = false;
        for (const auto& voice : audio->voices())
            if (voice.loop && !voice.oneShot && voice.volume > 0.0f) musicSounds = true;
        j["audio"] = {{"music", listening && musicSounds}, {"effects", listening && !audio->effectsMuted()}};
    }
    if (auto* gm = RizevOderer::Runner::GameManager::Instance()) {
        nlohmann::ordered_json race;
        race["finished"] = gm->raceFinished;
        race["outcome"] = OutcomeText(gm->Outcome());
        race["playerPosition"] = gm->playerPosition;
        race["playerFinishTime"] = gm->playerFinishTime;
        race["opponents"] = gm->listEnemiesInformation.size();
        race["knockedOut"] = gm->KnockedOutCount();
        race["endMode"] = gm->endMode;
        // The runner's final uniform size; null once it has been knocked out of the scene.
        if (auto* runner = RizevOderer::Runner::PlayerController::Instance())
            race["playerScale"] = runner->transform().localScale().x;
        else
            race["playerScale"] = nullptr;
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const auto& r : gm->ShownResults())
            rows.push_back({{"place", r.posicion}, {"name", r.name}, {"time", r.time}, {"player", r.player}});
        race["results"] = rows;
        // Where a built level's field started and how wide it ran (the race scene's summary stays as it was).
        if (gm->CurrentLevel()) {
            nlohmann::ordered_json field = nlohmann::ordered_json::array();
            if (const RaceTally* tally = world.GetSystem<RaceTally>())
                for (const auto& [id, lane] : tally->lanes())
                    field.push_back({{"name", RizevOderer::Runner::EnemyInformation::Nickname(id)},
                                     {"start", {lane.start.x, lane.start.z}},
                                     {"widestX", lane.widestX}});
            race["field"] = field;
        }
        j["race"] = race;
        if (const auto& level = gm->CurrentLevel()) j["level"] = LevelSummary(*gm, *level);
        using RizevOderer::Runner::RacePrefs;
        j["prefs"] = {{"Level", RacePrefs::Level()},
                      {"Destroyed", RacePrefs::Destroyed()},
                      {"PlayerName", RacePrefs::PlayerName()}};
    }
    if (world.FindObjectOfType<Cannon>(true)) {
        nlohmann::ordered_json combat;
        const RaceTally* tally = world.GetSystem<RaceTally>();
        auto shots = [tally](ShotType type) { return tally ? tally->shots(type) : 0; };
        combat["shots"] = {{"Normal", shots(ShotType::Normal)},
                           {"Ametralladora", shots(ShotType::Ametralladora)},
                           {"Grenade", shots(ShotType::Grenade)}};
        auto* gm = RizevOderer::Runner::GameManager::Instance();
        combat["knockOuts"] = gm ? gm->KnockedOutCount() : 0;
        nlohmann::ordered_json powers = nlohmann::ordered_json::array();
        if (tally)
            for (const std::string& key : tally->powerUps())
                powers.push_back(key);
        combat["powerUps"] = powers;
        nlohmann::ordered_json landings = nlohmann::ordered_json::array();
        if (tally)
            for (const engine::Vector3& p : tally->landings())
                landings.push_back({p.x, p.y, p.z});
        combat["landings"] = landings;
        j["combat"] = combat;
    }
    if (auto flow = FlowSummary(world)) j["flow"] = *flow;
    if (auto editor = EditorRun::Summary()) j["editor"] = *editor;
    if (auto feedback = FeedbackSummary(world)) j["feedback"] = *feedback;
    if (auto* ui = world.GetSystem<engine::UiSystem>()) {
        nlohmann::ordered_json labels = nlohmann::ordered_json::object();
        for (auto& [path, text] : ui->LabelTexts(world))
            labels[path] = text;
        j["labels"] = labels;
    }
    if (m_FrameTimes) {
        // Whole microseconds: finer digits are noise in a wall-clock figure.
        auto ms = [](double v) { return std::round(v * 1000.0) / 1000.0; };
        if (auto f = m_FrameTimes->Summary())
            j["frameTimes"] = {{"median", ms(f->median)}, {"p99", ms(f->p99)}, {"max", ms(f->max)}};
        else
            j["frameTimes"] = {{"median", nullptr}, {"p99", nullptr}, {"max", nullptr}};
    }
    return j;
}

} // namespace app
