#pragma once
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Sprite;

enum class ImageType { Simple, Sliced, Filled };
/// Horizontal origin: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <> struct EnumNames<ImageType> { static std::vector<std::pair<std::string, int>> Get(); };
template <> struct EnumNames<FillMethod> { static std::vector<std::pair<std::string, int>> Get(); };

/// A sprite (or a plain rectangle) drawn in its rect: stretched, sliced (corners kept), or filled part
/// way along a direction or around its centre.
class Image : public Graphic {
  public:
    BR_COMPONENT(Image)
    void Fields(FieldVisitor& v) override;

    /// Named so in data because "type" names the component there.
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Scales a sliced sprite's border: 2 halves the corners on screen.
    float pixelsPerUnitMultiplier = 1.0f;

    /// 0..1, always: out-of-range and NaN values are clamped when set (or read from data).
    float fillAmount() const;
    void SetFillAmount(float amount);

    /// The sprite drawn; null draws a plain rectangle.
    std::shared_ptr<Sprite> sprite();
    void SetSprite(std::shared_ptr<Sprite> sprite);
    /// A sprite from the sprite library by name ("RoundedPanel", "Star", ...); empty for none.
    void SetSprite(const std::string& name);
    const std::string& spriteName() const { return m_Sprite; }

    void Populate(UiBatcher& batcher, float pixelsPerUnit) override;

  private:
    void PopulateSliced(UiBatcher& b, const std::shared_ptr<Sprite>& s);
    void PopulateFilled(UiBatcher& b, const std::shared_ptr<Sprite>& s);
    void PopulateRadial(UiBatcher& b, const std::shared_ptr<Sprite>& s);

    float m_FillAmount = 1.0f;
    std::string m_Sprite;
    std::shared_ptr<Sprite> m_ResolvedSprite;
    std::string m_ResolvedName;
    bool m_Resolved = false;
};

} // namespace engine
