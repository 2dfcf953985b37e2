/*
 * Runs one race from field to results table. Awake, or LoadLevel once its level stands, goes
 * through StartGame into ResetLevel, which clears the old field, places opponents and hazards and
 * starts the clock. A routine then ranks the runners until Win or Lose estimates the open finish
 * times, shows the table and tells the end listeners. Two lists carry the state: listEnemies holds
 * the opponents still racing and is reordered by each ranking, while listEnemiesInformation keeps
 * a record for each one placed. The two are tied together by id, not by index.
 */
#include "game/Runner/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneManager.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Core/Singleton/ClaimInstance.h"
#include "game/Runner/CameraManager.h"
#include "game/Runner/EnemyController.h"
#include "game/Runner/EnemyInformationComparer.h"
#include "game/Runner/LevelBuilder.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LevelManager.h"
#include "game/Runner/PlayerController.h"
#include "game/Runner/RaceEndListener.h"
#include "game/Runner/RaceLevelRules.h"
#include "game/Runner/RaceObserver.h"
#include "game/Runner/RacePrefs.h"
#include "game/Runner/RaceStandings.h"
#include "game/Runner/ResultsHeader.h"
#include "game/Runner/StartingGrid.h"

#include <algorithm>

namespace RizevOderer::Runner {

using engine::GameObject;
using engine::Time;
using engine::Vector3;

engine::Ref<GameManager> GameManager::s_Instance;

namespace {
// Changes the alpha alone: the colour is copied, altered and assigned back whole, so red, green
// and blue stay as they were.
void SetAlpha(engine::Graphic& g, float alpha) {
    engine::Color c = g.color;
    c.a = alpha;
    g.color = c;
}
// An unset reference is skipped, so callers can switch optional scene objects without testing them
// first.
void Activate(const engine::Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
// Null both when the row has no child of that name and when the child carries no Text; callers
// test the result before writing.
engine::Text* ChildText(GameObject& row, const char* name) {
    engine::Transform* t = row.transform().Find(name);
    return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}
engine::Image* ChildImage(GameObject& row, const char* name) {
    engine::Transform* t = row.transform().Find(name);
    return t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
}
} // namespace

// Defaulted here, where the types that the header only forward-declares are complete.
GameManager::GameManager() = default;
GameManager::~GameManager() = default;

// Offers the scene-set members, some with a permitted range: maxEnemiesPerRow, for instance, runs
// from 1 to 100. Run-time state is left out, and so is opponentXRangeMovement, which comes from a
// level.
void GameManager::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, enemyPrefab);
    BR_FIELD(v, enemyGiantPrefab);
    BR_FIELD(v, enemyNumberOverride);
    BR_FIELD_IN(v, maxEnemiesPerRow, 1, 100);
    BR_FIELD_IN(v, maxRowSpaceBetweenGroups, 0, 100);
    BR_FIELD_IN(v, zValueBetweenRows, 0, 1000);
    BR_FIELD_IN(v, xMaxValue, 0, 1000);
    BR_FIELD(v, posText);
    BR_FIELD(v, fillPosition);
    BR_FIELD(v, arrowImagePlayer);
    BR_FIELD(v, arrowImageEnemy);
    BR_FIELD(v, disntanceFullDisplay);
    BR_FIELD(v, disntanceStartDisplay);
    BR_FIELD(v, posXCrate);
    BR_FIELD_IN(v, vallasNumber, 0, 100);
    BR_FIELD(v, vallasPrefab);
    BR_FIELD(v, cratePrefab);
    BR_FIELD(v, explosiveSystem);
    BR_FIELD(v, finishResults);
    BR_FIELD(v, finishCabecera);
    BR_FIELD(v, nextButon);
    BR_FIELD(v, raceAgainButon);
    BR_FIELD(v, finishPositions);
    BR_FIELD(v, tutorialFlick);
    BR_FIELD(v, explosiveBridge);
    BR_FIELD(v, pushSpeed);
}

void GameManager::Awake() {
    // A manager that does not get the instance slot builds nothing. Start tests the slot again, so
    // such a manager does not start the standings routine either.
    if (!Core::ClaimInstance(s_Instance, this)) return;
    StartGame();
}

void GameManager::Start() {
    if (s_Instance.Get() != this) return;
    StartCoroutine(UpdatePosition(), "UpdatePosition");
}

void GameManager::StartGame() {
    if (auto* observer = RaceObserver::Current()) observer->RaceStarted();
    // The level must be stored before ResetLevel, because the loading steps read it back from
    // RacePrefs rather than taking it as an argument.
    RacePrefs::SetLevel(RaceLevelRules::k_RaceLevel);
    ResetLevel();
    m_IsPlaying = true;
}

void GameManager::ResetLevel() {
    if (PlayerController* player = PlayerController::Instance()) player->ResetPlayer();
    if (CameraManager* camera = CameraManager::Instance()) camera->ResetCamera();
    if (LevelManager* levelManager = LevelManager::Instance()) levelManager->ResetSpawnables();
    ClearField();
    // A race manager brought by a level's manager templates starts once before its level exists; the
    // field and the hazards are built at the next start, on the level.
    if (HasTrack()) {
        // Opponents come first because LoadEnemies sets maxEnemyNumber, which LoadExplosives uses
        // for its barrel count. The steps also share m_Draws, so changing their order changes
        // which draws each of them gets.
        LoadEnemies();
        LoadCrates();
        LoadExplosives();
        LoadVallas();
    }
    LoadBridge();
    if (RaceLevelRules::ShowsTutorial(RacePrefs::Level())) Activate(tutorialFlick, true);
    // Zero of the race clock. Finish times and estimates are differences from it: a start at 12.0
    // and a crossing at 75.5 give 63.5 seconds.
    raceStartTime = Time::time();
}

// Creates one object, unrotated, and returns null when the template is unset. `what` is the
// field's name and serves only the error line.
GameObject* GameManager::Place(const std::shared_ptr<engine::Template>& prefab, Vector3 position, const char* what) {
    if (!prefab) {
        engine::Log::Error(std::string("GameManager on '") + gameObject().name() + "': " + what +
                           " template is not set");
        return nullptr;
    }
    GameObject* go = engine::Instantiate(*prefab, position, engine::Quaternion::Identity());
    // Recorded so that the next ClearField can destroy it; an object created without going through
    // here would outlive a rebuild.
    if (go) m_Spawned.emplace_back(go);
    return go;
}

void GameManager::ClearField() {
    // A second build in the same scene replaces the first field instead of adding a second one
    // whose ids would start at 1 again.
    for (auto& go : m_Spawned)
        if (go) engine::Object::Destroy(go.Get());
    m_Spawned.clear();
    // Both opponent lists are emptied together with the spawned objects, so no old controller is
    // ranked and no old record answers to an id that the new field uses again.
    listEnemies.clear();
    listEnemiesInformation.clear();
}

void GameManager::LoadEnemies() {
    int level = RacePrefs::Level();
    // Only a negative override falls back to the level's rule. Zero is a real choice and gives a
    // race without opponents.
    maxEnemyNumber = enemyNumberOverride >= 0 ? enemyNumberOverride : RaceLevelRules::EnemyCount(level);
    if (maxEnemyNumber > k_MaxEnemyNumber) {
        engine::Log::Error("GameManager on '" + gameObject().name() + "': enemyNumberOverride " +
                           std::to_string(maxEnemyNumber) + " is above " + std::to_string(k_MaxEnemyNumber) +
                           "; the field is cut to that size");
        maxEnemyNumber = k_MaxEnemyNumber;
    }
    StartingGrid grid;
    grid.level = level;
    grid.enemyCount = maxEnemyNumber;
    grid.maxEnemiesPerRow = maxEnemiesPerRow;
    grid.maxRowSpaceBetweenGroups = maxRowSpaceBetweenGroups;
    grid.zValueBetweenRows = zValueBetweenRows;
    grid.xMaxValue = xMaxValue;
    // The grid decides where each opponent stands and calls back once per spot; the callback turns
    // the spot into an object. A spot whose template is unset or has no controller is skipped
    // before either list is touched, so each controller added here has its record.
    grid.Lay(m_Draws, [&](const StartingSpot& spot) {
        GameObject* go = Place(spot.giant ? enemyGiantPrefab : enemyPrefab, Vector3(spot.x, 0.0f, spot.z),
                               spot.giant ? "enemyGiantPrefab" : "enemyPrefab");
        EnemyController* enemy = go ? go->GetComponent<EnemyController>() : nullptr;
        if (!enemy) {
            if (go) engine::Log::Error("GameManager: the opponent template has no EnemyController");
            return;
        }
        enemy->RandomColor();
        enemy->id = spot.id;
        // Zero counts as a given range and is handed over; only a negative value leaves the
        // template's own.
        if (opponentXRangeMovement >= 0.0f) enemy->xRangeMovement = opponentXRangeMovement;
        if (auto* observer = RaceObserver::Current()) observer->OpponentPlaced(spot.id, go->transform().position());
        // Controller and record share the spot's id. Later reports find the record by that id,
        // since listEnemies shrinks and both lists are sorted differently.
        listEnemies.emplace_back(enemy);
        listEnemiesInformation.emplace_back(spot.id);
    });
}

// Draws one of the lane positions in posXCrate, for crates and barrels alike. The empty list has
// to be caught before the draw, as its upper bound would be -1; with three entries the bounds are
// 0 and 2.
float GameManager::CrateX() {
    if (posXCrate.empty()) {
        engine::Log::Error("GameManager on '" + gameObject().name() +
                           "': posXCrate is empty; hazards go on the centre line");
        return 0.0f;
    }
    int i = m_Draws.Integer(0, static_cast<int>(posXCrate.size()) - 1);
    return static_cast<float>(posXCrate[static_cast<size_t>(i)]);
}

void GameManager::LoadCrates() {
    if (!RaceLevelRules::HasCrate(RacePrefs::Level())) return;
    // A track too short for the hazard's stretch gets none rather than one drawn from a reversed range.
    float far = TrackLength() * 0.5f;
    // A length of 500 gives a far end of 250 and a crate between 20 and 250. A length of 30 gives
    // 15 and no crate, and the 0 that TrackLength returns without a terrain ends here too.
    if (far < k_HazardStart) return;
    float x = CrateX();
    float z = m_Draws.Real(k_HazardStart, far);
    Place(cratePrefab, Vector3(x, 0.0f, z), "cratePrefab");
}

void GameManager::LoadExplosives() {
    int count = RaceLevelRules::ExplosiveCount(RacePrefs::Level(), maxEnemyNumber);
    // Asked once: each ask finds the terrain by name and brings physics up to date, and a big field
    // has many barrels.
    const float length = count > 0 ? TrackLength() : 0.0f;
    for (int n = 0; n < count; ++n) {
        float far = length - 80.0f;
        // Barrels keep 80 units clear of the track's end: a length of 500 draws from 20 to 420,
        // and a length below 100 gives none. The length is the same on each turn, so this leaves
        // on the first turn or not at all.
        if (far < k_HazardStart) return;
        float x = CrateX();
        float z = m_Draws.Real(k_HazardStart, far);
        Place(explosiveSystem, Vector3(x, 0.0f, z), "explosiveSystem");
    }
}

void GameManager::LoadVallas() {
    if (!RaceLevelRules::HasFences(RacePrefs::Level())) return;
    const float length = vallasNumber > 0 ? TrackLength() : 0.0f;
    for (int n = 0; n < vallasNumber; ++n) {
        // Fences keep 30 units clear of the end, so a length of 500 draws from 20 to 470 and one
        // below 50 gives none. They stand at x = 0 and use no lane draw.
        float far = length - 30.0f;
        if (far < k_HazardStart) return;
        float z = m_Draws.Real(k_HazardStart, far);
        Place(vallasPrefab, Vector3(0.0f, 0.0f, z), "vallasPrefab");
    }
}

// Sets the bridge both ways, so a rebuild for a level without one also switches off a bridge left
// on earlier.
void GameManager::LoadBridge() { Activate(explosiveBridge, RaceLevelRules::HasBridge(RacePrefs::Level())); }

// Asks for the same things TrackLength reads: a level, or a "Terrain" with a box collider. The
// field is therefore built only when a length can be had without that method's error line.
bool GameManager::HasTrack() const {
    if (m_CurrentLevel) return true;
    GameObject* terrain = GameObject::Find("Terrain");
    return terrain && terrain->GetComponent<engine::BoxCollider>();
}

// Does not look at the terrain: without a level the bar uses its fixed length even when the
// collider that TrackLength measures has another depth.
float GameManager::BarTrackLength() const {
    return m_CurrentLevel ? m_CurrentLevel->LevelLength : RaceStandings::k_BarTrack;
}

float GameManager::TrackLength() const {
    if (m_CurrentLevel) return m_CurrentLevel->LevelLength;
    GameObject* terrain = GameObject::Find("Terrain");
    engine::BoxCollider* box = terrain ? terrain->GetComponent<engine::BoxCollider>() : nullptr;
    if (!box) {
        engine::Log::Error("GameManager: no \"Terrain\" object with a box collider; the track length is 0");
        return 0.0f;
    }
    return box->bounds().size().z;
}

void GameManager::LoadLevel(std::shared_ptr<LevelDefinition> levelDefinition) {
    // A null definition is stored as well, so from then on CurrentLevel returns null and the
    // length queries use their values for a race without a level.
    m_CurrentLevel = std::move(levelDefinition);
    if (!m_CurrentLevel) {
        engine::Log::Error("Invalid Level!");
        return;
    }
    // Taken once, before the first level overwrites these values. Taking it again at a later level
    // would keep the previous level's numbers as if they were the manager's own.
    if (!m_OwnFitKept) {
        m_OwnFit = LevelRaceFit::Of(*this);
        m_OwnFitKept = true;
    }
    // Before the start: the field and hazards are laid out from these.
    m_CurrentLevel->RaceFit.HandTo(*this, m_OwnFit, "level '" + m_CurrentLevel->name() + "'");
    // Placed objects, terrain and markers have to exist before StartGame, which resets the
    // spawnables and lays the field on them.
    LoadLevel(m_CurrentLevel, m_CurrentLevelGO);
    CreateTerrain(m_CurrentLevel, m_CurrentTerrainGO);
    PlaceLevelMarkers(m_CurrentLevel, m_LevelMarkersGO);
    StartGame();
}

void GameManager::LoadLevel(const std::shared_ptr<LevelDefinition>& levelDefinition,
                            engine::Ref<GameObject>& levelGameObject) {
    LevelBuilder::LoadLevel(levelDefinition, levelGameObject);
}

void GameManager::PlaceLevelMarkers(const std::shared_ptr<LevelDefinition>& levelDefinition,
                                    engine::Ref<GameObject>& levelMarkersGameObject) {
    LevelBuilder::PlaceLevelMarkers(levelDefinition, levelMarkersGameObject);
}

void GameManager::CreateTerrain(const std::shared_ptr<LevelDefinition>& levelDefinition,
                                engine::Ref<GameObject>& terrainGameObject) {
    LevelBuilder::CreateTerrain(levelDefinition, terrainGameObject);
}

void GameManager::UnloadCurrentLevel() {
    for (engine::Ref<GameObject>* slot : {&m_CurrentLevelGO, &m_LevelMarkersGO, &m_CurrentTerrainGO})
        if (*slot) engine::Object::Destroy(slot->Get());
    // Dropping the definition also sends TrackLength back to the terrain and BarTrackLength back
    // to its fixed length.
    m_CurrentLevel = nullptr;
}

void GameManager::Win() {
    // The place is the standing at the crossing, not the last pass's: in the dash the player often passes,
    // or rams out, the runner ahead within that tenth of a second.
    if (PlayerController::Instance()) StandingsPass();
    // Depends on the pass above having brought playerPosition up to date. First place stores the
    // next level, so 1 becomes 2; any other place leaves the stored level alone.
    if (playerPosition == 1) RacePrefs::SetLevel(RacePrefs::Level() + 1);
    FinishRaceTimes(true);
    // From here on knock-out reports are ignored and the standings routine ends at its next check.
    raceFinished = true;
    playerFinishTime = Time::time() - raceStartTime;
    if (PlayerController* player = PlayerController::Instance()) player->Stop();
    // Started after playerFinishTime is set, because the table is filled from it.
    StartCoroutine(ShowPlayersPositions(), "ShowPlayersPositions");
    ShowResultsPanel();
    Ended(RaceOutcome::Won);
}

void GameManager::Lose() {
    Activate(pushSpeed, false);
    // A first estimate, made at the moment of the loss. LoseCorrutine makes another after its
    // delay, from the positions and clock of that time, and that one also settles the player's
    // place.
    FinishRaceTimes(true);
    raceFinished = true;
    StartCoroutine(LoseCorrutine(), "LoseCorrutine");
    // Listeners hear of the loss at once, while the results panel appears only after k_LoseDelay.
    Ended(RaceOutcome::Lost);
}

engine::Routine GameManager::LoseCorrutine() {
    co_await engine::WaitForSeconds{k_LoseDelay};
    FinishRaceTimes(false);
    ShowResultsPanel();
    StartCoroutine(ShowPlayersPositions(), "ShowPlayersPositions");
}

void GameManager::ShowResultsPanel() {
    Activate(finishResults, true);
    Activate(finishCabecera, true);
    Activate(nextButon, true);
    Activate(raceAgainButon, true);
}

void GameManager::enemyHasDied(int id, float zPos) {
    if (raceFinished) return;
    for (EnemyInformation& r : listEnemiesInformation)
        if (r.id == id) {
            r.isAlive = false;
            // A runner that crossed the line has finished; a knock-out past it keeps its time and place.
            if (!r.finished()) r.lastZ = zPos;
        }
}

// Also sweeps out references whose object is already gone. The opponent's record stays in
// listEnemiesInformation, so it still gets its line in the results and counts as knocked out.
void GameManager::RemoveEnemy(EnemyController* enemy) {
    std::erase_if(listEnemies, [&](const engine::Ref<EnemyController>& e) { return !e || e.Get() == enemy; });
}

// Unlike enemyHasDied this does not test raceFinished, so opponents that cross after the player
// has won or lost still get their time recorded.
void GameManager::enemyHasFinished(int id) {
    float t = Time::time() - raceStartTime;
    for (EnemyInformation& r : listEnemiesInformation)
        if (r.id == id) r.LineCrossed(t);
}

void GameManager::playerHasFinished() { playerFinishTime = Time::time() - raceStartTime; }

void GameManager::NextButton() { engine::SceneManager::LoadScene("MainMenu"); }

// The scene load replaces this race manager and everything it built, so the next race starts as fresh
// as one started from the menu.
void GameManager::RaceAgainButton() { engine::SceneManager::LoadScene(k_RaceScene); }

void GameManager::removeTutorial() { Activate(tutorialFlick, false); }

// Copies id, z and target speed of the opponents still in listEnemies and leaves the estimate to
// RaceResults. Those already removed have no entry here, only their record. The distance used is
// TrackLength, not the progress bar's length.
void GameManager::FinishRaceTimes(bool fromNext) {
    std::vector<ResultsRunner> runners;
    runners.reserve(listEnemies.size());
    for (const auto& e : listEnemies)
        if (EnemyController* c = e.Get()) runners.push_back({c->id, c->transform().position().z, c->TargetSpeed()});
    RaceResults::FinishRaceTimes(listEnemiesInformation, runners, Time::time() - raceStartTime, TrackLength(), fromNext,
                                 playerPosition);
}

engine::Routine GameManager::UpdatePosition() {
    if (raceFinished) co_return;
    // The wait comes before the first pass, so playerPosition stays 0 for the first tenth of a
    // second.
    co_await engine::WaitForSeconds{k_StandingsInterval};
    for (;;) {
        // Without the player's runner (knocked out and removed) there is nothing to rank.
        if (!PlayerController::Instance()) co_return;
        // The pass runs before the test for the end, so a routine that wakes after the race was
        // decided ranks once more and then stops.
        StandingsPass();
        if (raceFinished) co_return;
        co_await engine::WaitForSeconds{k_StandingsInterval};
    }
}

// Needs a live player, whose transform is read without a test; both callers check the instance
// first. One pass sorts the opponents, ranks the player among them, then updates the overhead
// labels, the progress bar and the push hint.
void GameManager::StandingsPass() {
    PlayerController* player = PlayerController::Instance();
    Vector3 playerPos = player->transform().position();
    // Opponents whose object is gone no longer race.
    std::erase_if(listEnemies, [](const engine::Ref<EnemyController>& e) { return !e; });
    // Each z is read once and the sort moves plain numbers; sorting the same keys in the same order,
    // it orders the opponents as sorting them by reading their transforms at every comparison did.
    struct Keyed {
        float z;
        size_t slot;
    };
    std::vector<Keyed> keys;
    keys.reserve(listEnemies.size());
    for (size_t n = 0; n < listEnemies.size(); ++n)
        keys.push_back({listEnemies[n]->transform().position().z, n});
    // Furthest along the track first: z values 5, 12 and 9 in slots 0, 1 and 2 come out as slots
    // 1, 2, 0.
    std::sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) { return a.z > b.z; });
    std::vector<engine::Ref<EnemyController>> byDistance;
    byDistance.reserve(keys.size());
    std::vector<StandingsRunner> sorted;
    sorted.reserve(keys.size());
    for (const Keyed& k : keys) {
        // Each slot occurs in exactly one key, so no reference is moved twice. The id below is
        // read through byDistance because the old slot has just been moved from.
        byDistance.push_back(std::move(listEnemies[k.slot]));
        sorted.push_back({byDistance.back()->id, k.z});
    }
    // The list takes the sorted order, so index n means the same opponent here, in `sorted` and in
    // out.labels further down.
    listEnemies = std::move(byDistance);
    StandingsOutcome out =
        RaceStandings::Pass(playerPos.z, sorted, listEnemiesInformation, playerFinishTime, BarTrackLength());

    // Without a value, the last place and its text stay as they are.
    if (out.playerPosition) {
        playerPosition = *out.playerPosition;
        if (posText) posText->SetText(std::to_string(playerPosition));
    }
    for (size_t n = 0; n < listEnemies.size(); ++n) {
        EnemyController& enemy = *listEnemies[n];
        // Refreshed before the label and images are read from it just below.
        enemy.overhead.Refresh(enemy.gameObject());
        engine::Text* label = enemy.overhead.label();
        if (label && out.labels[n]) label->SetText(*out.labels[n]);
        // Straight-line distance, sideways offset included: 3 across and 4 ahead count as 5. The
        // alpha worked out from it goes to the images and the label alike, so they fade together.
        float d = Vector3::Distance(enemy.transform().position(), playerPos);
        float alpha = RaceStandings::DisplayAlpha(d, disntanceFullDisplay, disntanceStartDisplay);
        for (const engine::Ref<engine::Image>& image : enemy.overhead.images())
            if (image) SetAlpha(*image, alpha);
        if (label) SetAlpha(*label, alpha);
    }

    if (engine::Image* bar = fillPosition.Get()) {
        bar->SetFillAmount(RaceStandings::BarFraction(playerPos.z, BarTrackLength()));
        engine::RectTransform& rt = bar->rectTransform();
        // Read back from the bar, so the player's marker follows the amount the bar actually
        // holds.
        float f = bar->fillAmount();
        float w = rt.rect().width;
        float h = rt.rect().height;
        float x = rt.localPosition().x;
        if (engine::Image* a = arrowImagePlayer.Get())
            a->transform().SetLocalPosition(Vector3(RaceStandings::MarkerX(f, w, x), -h, 0.0f));
        // The opponents' marker uses the same width and offset but sits at +h, the player's at -h,
        // which puts them on opposite sides of the bar.
        if (engine::Image* a = arrowImageEnemy.Get())
            a->transform().SetLocalPosition(Vector3(RaceStandings::MarkerX(out.porcentajeEnemy, w, x), h, 0.0f));
    }
    // Set again on each pass, so the push hint comes and goes with first place and stays off once
    // the final dash has begun.
    Activate(pushSpeed, playerPosition == 1 && !endMode);
}

engine::Routine GameManager::ShowPlayersPositions() {
    // Lives as long as the routine, so the same table object serves each refresh. The loop has no
    // exit of its own, and finish times recorded after the race's end show up at the next refresh.
    RaceResults table;
    for (;;) {
        RefreshResults(table);
        co_await engine::WaitForSeconds{k_ResultsInterval};
    }
}

void GameManager::RefreshResults(RaceResults& table) {
    // Sorts the records in place. That is harmless to the reports, which search by id, but an
    // index into this list must not be kept across a refresh.
    std::sort(listEnemiesInformation.begin(), listEnemiesInformation.end(), EnemyInformationComparer());
    auto rows = table.Refresh(listEnemiesInformation, playerPosition, maxEnemyNumber, playerFinishTime,
                              RacePrefs::PlayerName());
    const engine::Color yellow(1, 1, 0, 1);
    for (const ResultsRow& r : rows) {
        // Rows count from 0 and must be checked before finishPositions is indexed. The error line
        // counts from 1: with seven slots, row 7 is reported as row 8.
        if (r.row < 0 || static_cast<size_t>(r.row) >= finishPositions.size() ||
            !finishPositions[static_cast<size_t>(r.row)]) {
            engine::Log::Error("GameManager: the results table has no row " + std::to_string(r.row + 1));
            continue;
        }
        GameObject& row = *finishPositions[static_cast<size_t>(r.row)];
        engine::Text* pos = ChildText(row, "Posicion");
        engine::Text* name = ChildText(row, "Name");
        engine::Text* time = ChildText(row, "Time");
        if (r.player) {
            // Remembered because the row's texts do not say whose line it is; ShownResults
            // compares against it to set its player flag.
            m_PlayerRow = r.row;
            WriteHeader(r);
        }
        if (pos) {
            pos->SetText(r.posicion);
            if (r.player) pos->color = yellow;
        }
        if (name) {
            name->SetText(r.name);
            if (r.player) name->color = yellow;
        }
        if (time) {
            time->SetText(r.time);
            if (r.player) time->color = yellow;
        }
        if (engine::Image* bg = ChildImage(row, "Background")) SetAlpha(*bg, 0.4f);
    }
}

void GameManager::WriteHeader(const ResultsRow& playerRow) {
    // A header without a title text (an image, say) keeps what it shows.
    engine::Text* title = finishCabecera ? ChildText(*finishCabecera, "Title") : nullptr;
    if (!title) return;
    // No text from ResultsHeader leaves the title as it was.
    if (std::optional<std::string> text = ResultsHeader::Text(playerRow)) title->SetText(*text);
}

// Reads the rows back from the texts on screen instead of computing them again. An empty
// "Posicion" marks a row not yet written. The row number is the slot's index, so it stays right
// when earlier slots are skipped.
std::vector<ResultsRow> GameManager::ShownResults() const {
    std::vector<ResultsRow> rows;
    for (size_t k = 0; k < finishPositions.size(); ++k) {
        GameObject* row = finishPositions[k].Get();
        if (!row) continue;
        engine::Text* pos = ChildText(*row, "Posicion");
        if (!pos || pos->text().empty()) continue;
        engine::Text* name = ChildText(*row, "Name");
        engine::Text* time = ChildText(*row, "Time");
        ResultsRow r;
        r.row = static_cast<int>(k);
        r.posicion = pos->text();
        r.name = name ? name->text() : "";
        r.time = time ? time->text() : "";
        r.player = r.row == m_PlayerRow;
        rows.push_back(r);
    }
    return rows;
}

bool GameManager::ResultsShown() const { return finishResults && finishResults->activeInHierarchy(); }

void GameManager::AddEndListener(RaceEndListener& listener) {
    if (m_Outcome != RaceOutcome::Running) {
        listener.RaceEnded(m_Outcome);
        return;
    }
    m_EndListeners.emplace_back(listener);
}

void GameManager::Ended(RaceOutcome outcome) {
    if (m_Outcome != RaceOutcome::Running) return;
    // Set before anyone is told, so a listener that asks for Outcome, or adds another listener,
    // during its call already meets the decided race.
    m_Outcome = outcome;
    // Moved out first: a listener may add another or destroy itself while it is told.
    std::vector<engine::Ref<RaceEndListener>> listeners = std::move(m_EndListeners);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    m_EndListeners.clear();
    for (const auto& l : listeners)
        if (RaceEndListener* listener = l.Get()) listener->RaceEnded(outcome);
}

// Counts records rather than live opponents, since RemoveEnemy takes the knocked-out ones off
// listEnemies.
int GameManager::KnockedOutCount() const {
    return static_cast<int>(std::count_if(listEnemiesInformation.begin(), listEnemiesInformation.end(),
                                          [](const EnemyInformation& r) { return r.knockedOut(); }));
}

} // namespace RizevOderer::Runner
