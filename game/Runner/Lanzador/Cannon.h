#pragma once
#include "game/Runner/Lanzador/Projection.h"
#include "game/Runner/Lanzador/ShotType.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"

#include <memory>

/// The player's cannon: shows the arc while aiming and fires balls or grenades from its spawn point.
class Cannon : public engine::Component {
  public:
    using ShotType = ::ShotType;

    BR_COMPONENT(Cannon)
    void Fields(engine::FieldVisitor& v) override;

    void Update() override;

    void changeToNormal() { shotType = ShotType::Normal; }
    void changeToAmetralladora() { shotType = ShotType::Ametralladora; }
    void changeToGrenade() { shotType = ShotType::Grenade; }

    /// Shows the arc; in machine-gun mode also fires when the interval has passed.
    void Proyecta();
    /// Fires one projectile of the current type.
    void Dispara();
    /// Clears all three preview lines.
    void QuitaProyecta();

    /// The spawn point's forward axis times `_force`.
    engine::Vector3 LaunchVelocity() const;

    engine::Ref<Projection> _projection1;
    engine::Ref<Projection> _projection2;
    engine::Ref<Projection> _projection3;
    ShotType shotType = ShotType::Normal;
    float lastShot = 0.0f;
    float timeBetweenShots = 0.2f;
    std::shared_ptr<engine::Template> _ballPrefab;
    std::shared_ptr<engine::Template> _GrenadePrefab;
    float _force = 20.0f;
    engine::Ref<engine::Transform> _ballSpawn1;

    /// Feedback: the thump of a shot and the part of the model that kicks back.
    engine::Ref<engine::AudioSource> _audio;
    std::shared_ptr<engine::AudioClip> _shotClip;
    engine::Ref<engine::Transform> _recoil;

  private:
    void Kick();
    /// Tells the race observer and kicks the barrel back.
    void Fired();
    /// 0 at rest, 1 right after a shot.
    float m_Kick = 0.0f;
    engine::Vector3 m_RecoilRest;
    bool m_HasRest = false;
};
