/*
 * Forwards static input queries to the InputSystem of the current world. The system is looked up
 * on every call and never cached, so a change of world takes effect at once. Without a world or
 * system, queries return neutral values and setters do nothing.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

// Only looks the system up; it does not add one when it is missing.
InputSystem* Input::System() {
    World* w = World::Current();
    return w ? w->GetSystem<InputSystem>() : nullptr;
}

const std::vector<Touch>& Input::touches() {
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<Touch> k_None;
    InputSystem* s = System();
    return s ? s->touches() : k_None;
}

int Input::touchCount() { return static_cast<int>(touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& list = touches();
    // The negative test comes first, as the index is later cast to size_t.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of range (" +
                   std::to_string(list.size()) + " touches)");
        Touch none;
        // The cancelled phase keeps callers from taking the placeholder for a touch that is just
        // beginning.
        none.phase = TouchPhase::Canceled;
        return none;
    }
    return list[static_cast<size_t>(index)];
}

bool Input::multiTouchEnabled() {
    InputSystem* s = System();
    // The one fallback here that is not "off": without a system, multi-touch counts as enabled.
    return s ? s->multiTouchEnabled() : true;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    if (InputSystem* s = System()) s->SetMultiTouchEnabled(enabled);
}
void Input::EnableTouchTracking() {
    if (InputSystem* s = System()) s->EnableTouchTracking();
}
void Input::DisableTouchTracking() {
    if (InputSystem* s = System()) s->DisableTouchTracking();
}
bool Input::touchTrackingEnabled() {
    InputSystem* s = System();
    return s && s->touchTrackingEnabled();
}
Vector3 Input::mousePosition() {
    InputSystem* s = System();
    return s ? s->mousePosition() : Vector3{};
}
bool Input::GetMouseButton(int button) {
    InputSystem* s = System();
    return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    InputSystem* s = System();
    return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    InputSystem* s = System();
    return s && s->GetMouseButtonUp(button);
}

float Input::mouseScrollDelta() {
    InputSystem* s = System();
    return s ? s->mouseScrollDelta() : 0.0f;
}
bool Input::GetKey(const std::string& name) {
    InputSystem* s = System();
    return s && s->GetKey(name);
}
bool Input::GetKeyDown(const std::string& name) {
    InputSystem* s = System();
    return s && s->GetKeyDown(name);
}
bool Input::GetKeyUp(const std::string& name) {
    InputSystem* s = System();
    return s && s->GetKeyUp(name);
}

} // namespace engine
