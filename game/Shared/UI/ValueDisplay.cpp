/*
 * Keeps a displayed value and its widget in step, with the caller holding the last shown value and
 * passing it in by reference.
 */
#include "game/Shared/UI/ValueDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace RizevOderer::Runner {

bool ValueDisplay::Approximately(float a, float b) {
    // The second term keeps the tolerance above zero, so 0 and 0 pass the strict comparison below.
    // For values near 1000000 the tolerance is about 1, so 1000000 and 1000000.5 count as equal.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

void ValueDisplay::ShowGold(int value, int& shown, const engine::Ref<engine::Text>& label) {
    if (value == shown) return;
    shown = value;
    if (label) label->SetText(std::to_string(value));
}

void ValueDisplay::ShowXp(float value, float& shown, const engine::Ref<engine::Slider>& slider) {
    if (Approximately(value, shown)) return;
    // Updated only when the slider is due to change, so a run of tiny steps adds up against the
    // old value until it exceeds the tolerance.
    shown = value;
    if (slider) slider->SetValue(value);
}

} // namespace RizevOderer::Runner
