#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace RizevOderer::Runner {

/// How the HUD and the level-complete screen show the values pushed into them: a label or slider is
/// touched only when the value differs from the one shown last.
class ValueDisplay {
  public:
    /// Equal within one millionth of the larger magnitude, or within eight times the smallest float.
    static bool Approximately(float a, float b);
    /// Sets `shown` and the label to `value` (decimal text) unless it is shown already.
    static void ShowGold(int value, int& shown, const engine::Ref<engine::Text>& label);
    /// Sets `shown` and the slider to `value` unless it is approximately the value shown.
    static void ShowXp(float value, float& shown, const engine::Ref<engine::Slider>& slider);
};

} // namespace RizevOderer::Runner
