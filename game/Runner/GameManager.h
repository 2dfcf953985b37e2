#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "game/Runner/EnemyInformation.h"
#include "game/Runner/LevelRaceFit.h"
#include "game/Runner/RaceOutcome.h"
#include "game/Runner/RaceRandom.h"
#include "game/Runner/RaceResults.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class Template;
class Text;
} // namespace engine

namespace RizevOderer::Runner {

class EnemyController;
class LevelDefinition;
class RaceEndListener;

/// The race scene's race manager: builds the field and its hazards, keeps the race clock and the
/// live standings, receives knock-out and finish reports, and ends the race with the results table.
class GameManager : public engine::Component {
  public:
    GameManager();
    ~GameManager() override;
    BR_COMPONENT(GameManager)
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    static GameManager* Instance() { return s_Instance.Get(); }
    bool IsPlaying() const { return m_IsPlaying; }

    /// Stores the race level, builds the race and starts its clock.
    void StartGame();
    /// Puts the runner and camera back and builds the field for the stored level.
    void ResetLevel();
    /// The player crossed the finish line.
    void Win();
    /// The player's runner was knocked out or ran into an obstacle.
    void Lose();
    /// Opponent `id` was knocked out at track position zPos (ignored once the race is over).
    void enemyHasDied(int id, float zPos);
    /// Takes a knocked-out opponent out of the live standings.
    void RemoveEnemy(EnemyController* enemy);
    /// Opponent `id` crossed the finish line; only the first crossing counts.
    void enemyHasFinished(int id);
    void playerHasFinished();
    /// The results panel's button: back to the main menu.
    void NextButton();
    /// The results panel's other button: a fresh race at once, as the menu's start loads it.
    void RaceAgainButton();
    /// The cannon fired: the aiming hint has done its job.
    void removeTutorial();
    /// End-of-race estimates; with fromNext false also the knocked-out player's place.
    void FinishRaceTimes(bool fromNext);

    /// Builds a level from its definition (placed objects, terrain, markers), then starts the race on
    /// it. Without a definition: "Invalid Level!" on the error log and nothing is built.
    void LoadLevel(std::shared_ptr<LevelDefinition> levelDefinition);
    // The three building steps are the level builder's; these keep their names for the race's callers.
    /// Replaces the object in `levelGameObject` with a new "LevelManager" holding the placed objects.
    static void LoadLevel(const std::shared_ptr<LevelDefinition>& levelDefinition,
                          engine::Ref<engine::GameObject>& levelGameObject);
    /// Replaces the object in `levelMarkersGameObject` with "Level Markers": the start marker at z = 0
    /// and the end marker at the level's length, each at its template's own x and y.
    static void PlaceLevelMarkers(const std::shared_ptr<LevelDefinition>& levelDefinition,
                                  engine::Ref<engine::GameObject>& levelMarkersGameObject);
    /// Replaces the object in `terrainGameObject` with the level's generated slab.
    static void CreateTerrain(const std::shared_ptr<LevelDefinition>& levelDefinition,
                              engine::Ref<engine::GameObject>& terrainGameObject);
    /// Removes the built level (at the end of the frame).
    void UnloadCurrentLevel();
    const std::shared_ptr<LevelDefinition>& CurrentLevel() const { return m_CurrentLevel; }
    engine::GameObject* CurrentLevelObject() const { return m_CurrentLevelGO.Get(); }
    engine::GameObject* CurrentTerrainObject() const { return m_CurrentTerrainGO.Get(); }
    engine::GameObject* LevelMarkersObject() const { return m_LevelMarkersGO.Get(); }

    /// With a level built from a definition: its length (the end marker's z; the terrain also holds
    /// both buffers). Otherwise the depth along z of the box collider on "Terrain"; 0 (with an
    /// error-log line) without one.
    float TrackLength() const;
    /// The length the progress bar stands for: a built level's length, else the race scene's 500.
    float BarTrackLength() const;
    /// The results rows as shown, top to bottom (rows not yet written are left out).
    std::vector<ResultsRow> ShownResults() const;
    bool ResultsShown() const;
    /// Running until the first Win() or Lose(), which decides it: a race lost and then crossed stays lost.
    RaceOutcome Outcome() const { return m_Outcome; }
    /// Tells `listener` how the race ends, once (at once when it has already ended). A listener that is
    /// destroyed first is simply not told.
    void AddEndListener(RaceEndListener& listener);
    int KnockedOutCount() const;

    // Scene data.
    std::shared_ptr<engine::Template> enemyPrefab;
    std::shared_ptr<engine::Template> enemyGiantPrefab;
    int maxEnemyNumber = 0;
    /// The field size when >= 0, instead of the level's rule (the benchmarks set it).
    int enemyNumberOverride = -1;
    int maxEnemiesPerRow = 3;
    int maxRowSpaceBetweenGroups = 2;
    int zValueBetweenRows = 6;
    int xMaxValue = 4;
    engine::Ref<engine::Text> posText;
    /// The player's place, 1 = leader; 0 until the first standings pass.
    int playerPosition = 0;
    engine::Ref<engine::Image> fillPosition;
    engine::Ref<engine::Image> arrowImagePlayer;
    engine::Ref<engine::Image> arrowImageEnemy;
    float disntanceFullDisplay = 15.0f;
    float disntanceStartDisplay = 40.0f;
    std::vector<int> posXCrate;
    int vallasNumber = 3;
    /// The lane range handed to each opponent placed; below 0 each keeps its template's. Set by a level.
    float opponentXRangeMovement = -1.0f;
    std::shared_ptr<engine::Template> vallasPrefab;
    std::shared_ptr<engine::Template> cratePrefab;
    std::shared_ptr<engine::Template> explosiveSystem;
    engine::Ref<engine::GameObject> finishResults;
    engine::Ref<engine::GameObject> finishCabecera;
    engine::Ref<engine::GameObject> nextButon;
    /// The button bound to RaceAgainButton, shown with the results; unset where the host offers its own
    /// way on (a level's race, the editor's test play, the campaign).
    engine::Ref<engine::GameObject> raceAgainButon;
    std::vector<engine::Ref<engine::GameObject>> finishPositions;
    engine::Ref<engine::GameObject> tutorialFlick;
    engine::Ref<engine::GameObject> explosiveBridge;
    engine::Ref<engine::GameObject> pushSpeed;

    // Run-time state.
    /// Opponents still in the race; knock-outs are removed by the destructible.
    std::vector<engine::Ref<EnemyController>> listEnemies;
    /// One record per opponent ever spawned.
    std::vector<EnemyInformation> listEnemiesInformation;
    bool raceFinished = false;
    float raceStartTime = 0.0f;
    /// The player's race time; -1 until it finishes.
    float playerFinishTime = -1.0f;
    /// The end-of-race power dash has started.
    bool endMode = false;

    /// The largest field a race builds (an override above it is cut to it).
    static constexpr int k_MaxEnemyNumber = 100000;
    static constexpr float k_StandingsInterval = 0.1f;
    static constexpr float k_ResultsInterval = 0.2f;
    static constexpr float k_LoseDelay = 3.0f;
    static constexpr const char* k_RaceScene = "RunnerLevelEditor";
    /// Hazards stand from this z on (world units).
    static constexpr float k_HazardStart = 20.0f;

  private:
    /// A level is loaded or the scene has its "Terrain": there is a track to build the field on.
    bool HasTrack() const;
    void ClearField();
    void LoadEnemies();
    void LoadCrates();
    void LoadExplosives();
    void LoadVallas();
    void LoadBridge();
    engine::Routine LoseCorrutine();
    engine::Routine UpdatePosition();
    engine::Routine ShowPlayersPositions();
    /// Ranks the field now: every tenth of a second, and once more at the win.
    void StandingsPass();
    void RefreshResults(RaceResults& table);
    void ShowResultsPanel();
    /// The header's "Title" text says the player's place and time from the row just written.
    void WriteHeader(const ResultsRow& playerRow);
    /// Decides the outcome at the first Win() or Lose() and tells the listeners.
    void Ended(RaceOutcome outcome);
    engine::GameObject* Place(const std::shared_ptr<engine::Template>& prefab, engine::Vector3 position,
                              const char* what);
    float CrateX();

    static engine::Ref<GameManager> s_Instance;
    bool m_IsPlaying = false;
    std::shared_ptr<LevelDefinition> m_CurrentLevel;
    engine::Ref<engine::GameObject> m_CurrentLevelGO;
    engine::Ref<engine::GameObject> m_CurrentTerrainGO;
    engine::Ref<engine::GameObject> m_LevelMarkersGO;
    RaceRandom m_Draws;
    /// The results row the player's line was written to; -1 before.
    int m_PlayerRow = -1;
    /// Opponents and hazards this manager placed.
    std::vector<engine::Ref<engine::GameObject>> m_Spawned;
    RaceOutcome m_Outcome = RaceOutcome::Running;
    std::vector<engine::Ref<RaceEndListener>> m_EndListeners;
    /// The manager's own field and hazard values, kept at the first level so a later level that gives
    /// none gets them back.
    LevelRaceFit m_OwnFit;
    bool m_OwnFitKept = false;
};

} // namespace RizevOderer::Runner
