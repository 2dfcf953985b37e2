/*
 * Enters the UI classes in the shared TypeRegistry, first the transform and components, then
 * methods and base links, so it has to run before anything looks one of these types up there.
 */
#include "engine/ui/UiModule.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    r.RegisterTransform<RectTransform>("RectTransform");
    r.RegisterComponent<Canvas>();
    r.RegisterComponent<Image>();
    r.RegisterComponent<Text>();
    r.RegisterComponent<Button>();
    r.RegisterComponent<Toggle>();
    r.RegisterComponent<Slider>();
    r.RegisterComponent<InputField>();
    r.RegisterComponent<SafeAreaFitter>();
    r.RegisterComponent<GridLayoutGroup>();
    BR_METHOD(r, Toggle, SetIsOn);
    BR_METHOD(r, Toggle, SetIsOnWithoutNotify);
    BR_METHOD(r, Slider, SetValue);
    BR_METHOD(r, Slider, SetValueWithoutNotify);
    // Selectable is not registered as a component of its own; it is named here through one method
    // and as the base of Button, Toggle, Slider and InputField.
    BR_METHOD(r, Selectable, SetInteractable);
    r.RegisterBase<Button, Selectable>();
    r.RegisterBase<Toggle, Selectable>();
    r.RegisterBase<Slider, Selectable>();
    r.RegisterBase<InputField, Selectable>();
    BR_METHOD(r, InputField, ActivateInputField);
    BR_METHOD(r, InputField, DeactivateInputField);
}

} // namespace engine
