/*
 * Draws a direction and a speed at start, then shifts the cloud by that fixed step in every
 * physics step until a bound of its manager is passed.
 */
#include "game/Runner/CloudMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/Runner/CloudManagement.h"

void CloudMovement::Start() {
    if (engine::GameObject* creator = engine::GameObject::Find("CloudCreator"))
        cloudManagement = creator->GetComponent<CloudManagement>();
    if (!cloudManagement)
        engine::Log::Error("CloudMovement on '" + gameObject().name() +
                           "': no CloudManagement on an object named CloudCreator; the cloud drifts without bounds");
    // This draw only picks the side; the speed comes from a second draw, so a step is between 0
    // and 0.1 units long.
    float r = engine::Random::Range(0.0f, 1.0f);
    engine::Vector3 direction = r > 0.5f ? engine::Vector3::Right() : engine::Vector3::Left();
    vectorMovement = direction * engine::Random::Range(0.0f, 1.0f) / k_SpeedDivisor;
}

void CloudMovement::FixedUpdate() {
    engine::Transform& t = transform();
    if (cloudManagement) {
        // With minX at -100 the cloud turns once x is below -150. While it is still outside, the
        // speed is drawn anew at every step, but always pointing inward.
        float x = t.position().x;
        if (x < static_cast<float>(cloudManagement->minX) - k_TurnMargin)
            vectorMovement = engine::Vector3::Right() * engine::Random::Range(0.0f, 1.0f) / k_SpeedDivisor;
        if (x > static_cast<float>(cloudManagement->maxX) + k_TurnMargin)
            vectorMovement = engine::Vector3::Left() * engine::Random::Range(0.0f, 1.0f) / k_SpeedDivisor;
    }
    // The step follows the cloud's own axes, whereas the bounds test position().x, so turning back
    // relies on the cloud being unrotated, as CloudManagement spawns it.
    t.Translate(vectorMovement, engine::Space::Self);
}
