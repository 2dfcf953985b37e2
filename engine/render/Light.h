#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

/// The sun: a directional light shining along its transform's forward, with the scene's ambient light.
/// Only the first enabled light is used.
class Light : public Component {
  public:
    BR_COMPONENT(Light)
    /// The render system keeps the enabled lights in a list of its own.
    void OnEnable() override;
    void OnDisable() override;

    Color color = Color::Hex(0xfff0d8);
    float intensity = 0.75f;
    /// Casts shadows where the quality level has them.
    bool shadows = true;
    /// 0: shadows invisible, 1: shadowed parts get ambient light only.
    float shadowStrength = 0.65f;
    /// Ambient light from above and from below, blended by the surface's facing.
    Color ambientSkyColor = Color::Hex(0x8c9bb0);
    Color ambientGroundColor = Color::Hex(0x6e655c);

    /// Unit vector the light travels along.
    Vector3 direction() const;

    /// The first enabled light in the loaded scenes, or null.
    static Light* main();

    void Fields(FieldVisitor& v) override;
};

} // namespace engine
