/*
 * Spawns waves of randomly chosen runners at a fixed interval and removes them once they leave the
 * picture or get too far away. Start launches the endless Waves routine, and SpawnWave records
 * each new runner in m_Runners. Update then checks that list every frame, marks runners that have
 * been seen and drops the finished ones.
 */
#include "game/Runner/MenuEnemyGenerator.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "game/Runner/EnemyController.h"

#include <algorithm>

void MenuEnemyGenerator::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, intervalo);
    BR_FIELD_IN(v, maxEnemies, 0, 100);
    BR_FIELD(v, enemies);
    BR_FIELD(v, despawnDistance);
}

void MenuEnemyGenerator::Start() {
    engine::Application::SetTargetFrameRate(60);
    if (enemies.empty()) engine::Log::Error("MenuEnemyGenerator on '" + gameObject().name() + "': enemies is empty");
    if (maxEnemies < 1)
        engine::Log::Error("MenuEnemyGenerator on '" + gameObject().name() + "': maxEnemies " +
                           std::to_string(maxEnemies) + " is below 1");
    StartCoroutine(Waves(), "MenuEnemyGenerator.Waves");
}

// Spawns before it waits, so the first wave comes at once and later ones follow every `intervalo`
// seconds.
engine::Routine MenuEnemyGenerator::Waves() {
    for (;;) {
        SpawnWave();
        co_await engine::WaitForSeconds{intervalo};
    }
}

void MenuEnemyGenerator::SpawnWave() {
    if (enemies.empty() || maxEnemies < 1) return;
    // The upper bound is exclusive, hence the + 1: with maxEnemies at 3 a wave has 1, 2 or 3
    // runners.
    int n = engine::Random::Range(1, maxEnemies + 1);
    engine::Transform& t = transform();
    engine::Vector3 origin = t.position();
    for (int i = 0; i < n; ++i) {
        size_t pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(enemies.size())));
        float x = engine::Random::Range(-k_HalfWidth, k_HalfWidth);
        const auto& prefab = enemies[pick];
        if (!prefab) {
            engine::Log::Error("MenuEnemyGenerator on '" + gameObject().name() + "': enemies[" + std::to_string(pick) +
                               "] is not set");
            // An unset entry costs the wave one runner; no other template is picked in its place.
            continue;
        }
        engine::GameObject* runner = engine::Instantiate(prefab, {x, origin.y, origin.z}, t.rotation());
        if (!runner) continue;
        if (auto* enemy = runner->GetComponentInChildren<RizevOderer::Runner::EnemyController>()) enemy->RandomColor();
        // Starts as not seen, so a runner created outside the picture is not removed before it has
        // had a chance to enter it.
        m_Runners.push_back({runner, false});
    }
}

bool MenuEnemyGenerator::InView(const engine::Camera* camera, engine::Vector3 point) {
    if (!camera) return false;
    engine::Vector3 p = camera->WorldToViewportPoint(point);
    // Viewport coordinates run from 0 to 1 across the picture. The z test is needed because a
    // point behind the camera can also project into that range.
    return p.z > 0.0f && p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f;
}

void MenuEnemyGenerator::Update() {
    engine::Vector3 origin = transform().position();
    // Squared once so the distance test needs no square root: a limit of 10 is compared as 100.
    float far2 = despawnDistance * despawnDistance;
    const engine::Camera* camera = engine::Camera::main();
    for (Runner& r : m_Runners) {
        if (!r.object) continue;
        engine::Vector3 p = r.object->transform().position();
        // A runner's middle, so one whose head still shows is not taken away.
        bool inView = InView(camera, p + engine::Vector3(0, 0.9f, 0));
        // Leaving the picture counts only after having been in it; the distance limit also catches
        // runners that were never seen. Without a main camera nothing is in view, so runners
        // already seen are removed.
        bool gone = (r.seen && !inView) || (p - origin).SqrMagnitude() > far2;
        if (gone) {
            engine::Object::Destroy(r.object.Get());
            // Destruction during play waits for the end of the frame, so the reference is cleared
            // here to let the erase below drop the entry in this same update.
            r.object.Reset();
        } else if (inView) {
            r.seen = true;
        }
    }
    std::erase_if(m_Runners, [](const Runner& r) { return !r.object; });
}
