#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Graphic.h"

#include <utility>
#include <vector>

/// The "KO" that pops over a knocked-out opponent: it swells in, rises and fades, then removes its
/// object. Everything follows its age in game time, so it looks the same at any frame rate.
class KoPop : public engine::Component {
  public:
    BR_COMPONENT(KoPop)
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// Units per second it rises.
    float riseSpeed = 1.2f;
    /// Seconds from the pop to its removal.
    float lifetime = 1.0f;
    /// Seconds it takes to swell to full size.
    float popSeconds = 0.15f;
    /// Part of the lifetime (from the start) it stays fully opaque.
    float holdFraction = 0.45f;

    float age() const { return m_Age; }
    /// Opacity at an age: 1 while held, then down to 0 at the lifetime.
    float AlphaAt(float age) const;
    /// Size at an age: from 0.4 up past full size (1.2) and back to 1.
    float ScaleAt(float age) const;

  private:
    void Show();

    float m_Age = 0.0f;
    engine::Vector3 m_Start;
    engine::Vector3 m_Scale{1.0f, 1.0f, 1.0f};
    /// The drawn parts with their own opacity, faded together.
    std::vector<std::pair<engine::Ref<engine::Graphic>, float>> m_Graphics;
};
