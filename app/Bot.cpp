#include "app/Bot.h"

#include "app/BotFlow.h"

#include "game/Runner/Destroy/Destructible.h"
#include "game/Runner/EnemyController.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/InputManager.h"
#include "game/Runner/Lanzador/Barrel.h"
#include "game/Runner/Lanzador/Cannon.h"
#include "game/Runner/Lanzador/PowerBar.h"
#include "game/Runner/Menu/MenuManagement.h"
#include "game/Runner/PlayerController.h"
#include "game/Runner/RacePause.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
/// Seconds of flight between two points of the drawn arc.
constexpr float k_ArcStep = 0.1f;
/// How far a barrel's blast is taken to reach when counting opponents around it.
constexpr float k_BlastReach = 6.0f;
/// Body heights hit by a passing arc: a runner at unit scale, and a crate or barrel.
constexpr float k_RunnerHeight = 1.9f;
constexpr float k_PropHeight = 1.0f;

bool Showing(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

/// Centre of a screen-canvas widget in screen pixels (a screen canvas's world units are pixels).
bool ScreenCentre(engine::GameObject& go, engine::Vector2& out) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&go.transform());
    if (!rect) return false;
    auto c = rect->worldCorners();
    out = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    return true;
}
} // namespace

void Bot::Shutdown(engine::World& world) { m_Sight.Unfollow(world); }

void Bot::EndFrame(engine::World& world) {
    auto* input = world.GetSystem<engine::InputSystem>();
    if (!input) return;
    m_Finger.Tick(world.deltaTime());
    if (m_ReleaseNext) {
        m_Finger.Release(*input);
        m_ReleaseNext = false;
        return;
    }
    LookAround(world);
    if (HandlePause(world, *input)) return;
    if (HandleMenu(world, *input)) return;
    if (HandleFlow(world, *input)) return;
    if (HandleRaceEnd(world, *input)) return;
    Fight(world, *input);
}

bool Bot::Tap(engine::InputSystem& input, engine::Vector2 at) {
    if (m_Finger.down()) {
        m_Finger.Release(input);
        return false;
    }
    m_Finger.Press(input, at);
    m_ReleaseNext = true;
    ++m_Taps;
    return true;
}

bool Bot::PressWhenShown(engine::World& world, engine::InputSystem& input, engine::GameObject* button, double delay) {
    if (!Showing(button)) return false;
    if (!world.hasFocus() || world.paused()) {
        // Nobody presses a button on a phone that is away; the wait starts when the game is back.
        m_Waiting.Reset();
        m_Finger.Release(input);
        return true;
    }
    if (m_Waiting.Get() != button) {
        m_Waiting = button;
        m_WaitingSince = world.unscaledTime();
    }
    if (world.unscaledTime() - m_WaitingSince < delay) {
        // Hands off the screen while a button waits to be pressed.
        m_Finger.Release(input);
        return true;
    }
    engine::Vector2 at;
    if (ScreenCentre(*button, at) && Tap(input, at)) m_Waiting.Reset();
    return true;
}

bool Bot::HandlePause(engine::World& world, engine::InputSystem& input) {
    // Asked every frame, not at a look: the card covers the whole screen, and the wait before the tap
    // (k_ButtonDelay) is then the same at any frame rate.
    RizevOderer::Runner::RacePause* pause = m_Sight.PausedRace();
    if (!pause) return false;
    // The drag in hand is let go without a shot (the cannon is not listening) and the card is tapped;
    // after the tap the race runs on only once no finger is down, so the next drag waits for that.
    engine::GameObject* card = pause->pauseCard.Get();
    if (Showing(card)) return PressWhenShown(world, input, card, k_ButtonDelay);
    m_Finger.Release(input);
    return true;
}

bool Bot::HandleMenu(engine::World& world, engine::InputSystem& input) {
    MenuManagement* menu = m_Menu.Get();
    if (!menu || !menu->ButtonStartGame) return false;
    engine::Button* start = menu->ButtonStartGame.Get();
    if (!start->interactable()) return false;
    return PressWhenShown(world, input, &start->gameObject(), k_ButtonDelay);
}

bool Bot::HandleFlow(engine::World& world, engine::InputSystem& input) {
    engine::GameObject* button = BotFlow::ButtonToPress();
    return button && PressWhenShown(world, input, button, k_ButtonDelay);
}

bool Bot::HandleRaceEnd(engine::World& world, engine::InputSystem& input) {
    auto* gm = RizevOderer::Runner::GameManager::Instance();
    if (!gm) return false;
    if (gm->ResultsShown()) return PressWhenShown(world, input, gm->nextButon.Get(), k_ResultsDelay) || true;
    PowerBar* bar = m_Bar.Get();
    if (!bar || bar->clicked || !Showing(&bar->gameObject())) return false;
    if (m_Finger.down()) {
        m_Finger.Release(input);
        return true;
    }
    engine::Image* mask = bar->PowerBarMask.Get();
    float fill = mask ? mask->fillAmount() : 1.0f;
    engine::Vector2 at;
    // The gauge swings; press near its top on the way up, as a player times it.
    if (fill >= k_PowerWanted && bar->powerIsIncreasing && ScreenCentre(bar->gameObject(), at)) Tap(input, at);
    return true;
}

void Bot::LookAround(engine::World& world) {
    m_Sight.Follow(world);
    // A look reads the sight's lists, not the world; it still comes every k_LookInterval frames, as the
    // bot's reaction time: when it first sees a button or a prop decides when it acts on it.
    if (m_LookedAt >= 0 && world.frameCount() - m_LookedAt < k_LookInterval) return;
    m_LookedAt = world.frameCount();
    m_Menu = m_Sight.Menu();
    m_Bar = m_Sight.Bar();
    m_Sight.Props(m_Props);
    m_Sight.Barrels(m_Barrels);
}

std::vector<BotTarget> Bot::SeeTargets(engine::World&) const {
    std::vector<BotTarget> out;
    auto* gm = RizevOderer::Runner::GameManager::Instance();
    std::vector<engine::Vector3> opponents;
    auto* player = RizevOderer::Runner::PlayerController::Instance();
    float length = gm ? m_TrackLength : 0.0f;
    engine::Vector3 runner = player ? player->transform().position() : engine::Vector3();
    float runnerZ = runner.z;
    // The runner's finish estimate at its boosted pace, which the bot's breaks keep it near.
    float runnerTime = player ? (length - runnerZ) / std::max(player->Speed(), k_BoostedPace) : 0.0f;
    if (gm)
        for (const auto& e : gm->listEnemies) {
            if (!e || e->HasDiedVar() || !e->gameObject().activeInHierarchy()) continue;
            BotTarget t;
            t.kind = BotTarget::Kind::Opponent;
            t.position = e->transform().position();
            t.speed = e->Speed();
            t.targetSpeed = e->TargetSpeed();
            t.height = k_RunnerHeight * e->transform().lossyScale().y;
            t.key = e->creationOrder();
            t.threat = (length - t.position.z) / std::max(t.speed, 0.1f) < runnerTime * k_ThreatMargin;
            out.push_back(t);
            opponents.push_back(t.position);
        }
    for (const auto& ref : m_Props) {
        Destructible* d = ref.Get();
        if (!d || d->life <= 0 || !d->gameObject().activeInHierarchy()) continue;
        engine::GameObject& go = d->gameObject();
        bool trap = go.tag() == "Trap";
        BotTarget t;
        t.kind = trap ? BotTarget::Kind::Trap : BotTarget::Kind::Crate;
        t.position = go.transform().position();
        t.key = d->creationOrder();
        t.height = k_PropHeight;
        out.push_back(t);
    }
    for (const auto& ref : m_Barrels) {
        Barrel* b = ref.Get();
        if (!b || !b->gameObject().activeInHierarchy()) continue;
        BotTarget t;
        t.kind = BotTarget::Kind::Barrel;
        t.position = b->transform().position();
        t.key = b->creationOrder();
        t.height = k_PropHeight;
        // Only a barrel in reach is scored, so only its neighbours are counted (a field of thousands).
        if (m_Picker.InReach(t.position, runner))
            for (const engine::Vector3& p : opponents)
                if ((p - t.position).Magnitude() <= k_BlastReach) ++t.opponentsNear;
        out.push_back(t);
    }
    return out;
}

void Bot::Fight(engine::World& world, engine::InputSystem& input) {
    auto* gm = RizevOderer::Runner::GameManager::Instance();
    auto* player = RizevOderer::Runner::PlayerController::Instance();
    auto* aiming = RizevOderer::Runner::InputManager::Instance();
    Cannon* cannon = aiming ? aiming->_cannon.Get() : nullptr;
    if (!gm || gm->raceFinished || gm->endMode || !player || !cannon || !cannon->_ballSpawn1 ||
        !aiming->gameObject().activeInHierarchy()) {
        m_Finger.Release(input);
        return;
    }
    if (m_TrackOf.Get() != gm) {
        // Read once per race: the length is the depth of the track's box.
        m_TrackOf = gm;
        m_TrackLength = gm->TrackLength();
    }
    bool machineGun = cannon->shotType == ShotType::Ametralladora;
    engine::Vector3 runner = player->transform().position();
    std::vector<BotTarget> targets = SeeTargets(world);
    int pick = m_Picker.Pick(targets, runner, m_Target);
    if (pick < 0) {
        m_Target = 0;
        // Nothing worth the shot: let an old drag go after a while (the shot is lost, the aim resets).
        m_SecondsWithoutTarget += world.deltaTime();
        if (m_Finger.down() && m_SecondsWithoutTarget > k_NoTargetSeconds && !machineGun) {
            m_Finger.Release(input);
            ++m_Shots;
            m_NextPress = world.time() + k_ShotPause;
        }
        return;
    }
    m_SecondsWithoutTarget = 0.0;
    const BotTarget& target = targets[static_cast<size_t>(pick)];
    m_Target = target.key;

    const engine::Transform& muzzle = *cannon->_ballSpawn1;
    const std::vector<engine::Vector3>* arc = nullptr;
    if (cannon->_projection1 && cannon->_projection1->_line) {
        const auto& points = cannon->_projection1->_line->positions();
        if (points.size() >= 2) arc = &points;
    }
    BotAim::View view;
    view.muzzle = muzzle.position();
    view.launchDirection = muzzle.forward();
    view.launchSpeed = cannon->_force;
    view.arc = m_Finger.down() ? arc : nullptr;
    float dt = world.deltaTime() > 0.0f ? world.deltaTime() : 1.0f / 60.0f;
    view.degreesPerPixel = dt * aiming->m_InputSensitivity;
    view.screen = {static_cast<float>(world.screenWidth()), static_cast<float>(world.screenHeight())};
    // Lead the target by the time the shot will fly (the arc's points are k_ArcStep seconds apart),
    // and by the frame between letting go and the shot leaving.
    float flight = view.arc ? k_ArcStep * static_cast<float>(view.arc->size() - 1)
                            : (target.position - view.muzzle).Magnitude() / std::max(view.launchSpeed, 1.0f);
    // A runner still speeding up covers about the mean of its pace now and its aim.
    float pace = target.targetSpeed > target.speed ? 0.5f * (target.speed + target.targetSpeed) : target.speed;
    view.target = target.position + engine::Vector3(0.0f, 0.0f, pace * (flight + dt));
    view.targetNow = target.position + engine::Vector3(0.0f, 0.0f, pace * dt);
    view.targetVelocity = {0.0f, 0.0f, pace};
    view.targetHeight = target.height;

    if (!m_Finger.down()) {
        if (world.time() < m_NextPress) return;
        m_Aim.Restart();
        m_Finger.Press(input, m_Aim.StartPosition(view));
        return;
    }
    BotAim::Step step = m_Aim.Next(view, m_Finger.position());
    float miss = std::max(std::fabs(step.sideMiss), std::fabs(step.rangeMiss));
    bool fire = view.arc && (step.onTarget || (m_Finger.secondsDown() > k_CloseEnoughSeconds && miss < k_CloseEnough) ||
                             m_Finger.secondsDown() > k_GiveUpSeconds);
    // The machine gun fires by itself while the finger is down: keep steering, never let go.
    if (fire && !machineGun) {
        m_Finger.Release(input);
        ++m_Shots;
        m_NextPress = world.time() + k_ShotPause;
        return;
    }
    m_Finger.MoveTo(input, step.finger);
}

} // namespace app
