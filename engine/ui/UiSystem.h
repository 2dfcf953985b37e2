#pragma once
#include "engine/core/EnabledComponents.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/input/TouchPhase.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/CastCache.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiBatcher.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;

namespace engine {

class Graphic;
class InputField;
class UiGlRenderer;
struct Touch;

/// The UI's engine system. Frame step 1 (after the input system): fits screen canvases to the screen,
/// lays out rect transforms, and turns this frame's touches into pointer events: a press goes to the
/// top-most raycast target under it (its pointer-down handler, or the nearest one above it); a click is a
/// press and a release on the same widget. Touches are only read, so the game sees them too.
/// Frame step 7 (added after the renderer, so it runs after it): draws the canvases into the renderer's
/// output on the frames the renderer drew, world-space ones first, then screen-space ones by sorting
/// order. Without a GL context it still lays out and handles input.
class UiSystem : public EngineSystem {
  public:
    UiSystem();
    ~UiSystem() override;

    void BeginFrame(World& world) override;
    void Render(World& world) override;
    void Shutdown(World& world) override;

    /// Keyboard for the focused input field: SDL text input, Enter, Backspace, Delete, the arrows,
    /// Home / End (Shift selects), and Ctrl (Cmd) with A (select all), C, X and V (the clipboard).
    /// Returns whether the event was used.
    bool HandleEvent(const SDL_Event& event);
    /// The same without SDL (tests, bots): typed UTF-8 text, Enter and Backspace.
    void TypeText(const std::string& utf8);
    void PressEnter();
    void PressBackspace();

    /// One pointer sample in screen pixels (origin bottom-left); what BeginFrame does with each touch.
    void HandlePointer(int pointerId, Vector2 position, TouchPhase phase);
    /// Raycast targets under a screen point, top-most first (screen-space canvases only).
    std::vector<Graphic*> RaycastAll(Vector2 screen);

    /// Lays out every canvas now (BeginFrame does this each frame).
    void Layout(World& world);
    /// Builds this frame's geometry without drawing it (Render does this, then draws).
    const UiBatcher& Build(World& world);

    /// Texts of the active labels of the loaded scenes, keyed by the label's path from its root object
    /// ("Canvas/Hud/Place"); a repeated path gets "#2", "#3"... In drawing order.
    std::vector<std::pair<std::string, std::string>> LabelTexts(World& world) const;

    /// Called by canvases as they are enabled and disabled: the system keeps them in creation order.
    void Track(Canvas& canvas) { m_Canvases.Add(canvas); }
    void Untrack(Canvas& canvas) { m_Canvases.Remove(canvas); }

    InputField* focused() const { return m_Focused.Get(); }
    /// Called by input fields as they gain and lose focus; the previous field's edit ends.
    void SetFocus(InputField* field);
    void ClearFocus(InputField* field);

  private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> clickTarget;
        Ref<GameObject> downTarget;
        bool down = false;
    };
    /// The enabled root canvases in drawing order (screen-space ones from m_Order.firstScreen()).
    const std::vector<Canvas*>& SortedCanvases(World& world) const;
    /// The enabled graphics of a canvas's active tree in drawing order; valid until the next call.
    const std::vector<Graphic*>& GraphicsOf(Canvas& canvas) const;
    void PointerDown(Pointer& p);
    void PointerMove(Pointer& p);
    void PointerUp(Pointer& p, bool canceled);
    Ref<GameObject> TopObject(Vector2 screen);

    /// The enabled canvases in creation order.
    // Filled on first use from a search, so mutable like a cache.
    mutable EnabledComponents<Canvas> m_Canvases;
    mutable CanvasOrder m_Order;
    mutable CastCache<Graphic> m_Graphics;
    mutable std::vector<Graphic*> m_FoundGraphics;
    mutable std::vector<Transform*> m_Walk;
    /// World canvases with their distance to the camera, for the far-to-near sort.
    struct Far {
        float sqrDistance;
        Canvas* canvas;
    };
    std::vector<Far> m_Far;
    std::map<int, Pointer> m_Pointers;
    Ref<InputField> m_Focused;
    UiBatcher m_Batcher;
    std::unique_ptr<UiGlRenderer> m_Gl;
    long long m_RendererFrames = 0;
    /// The screen size of the last layout (-1: none yet).
    int m_LaidOutWidth = -1;
    int m_LaidOutHeight = -1;
};

} // namespace engine
