#pragma once
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/data/FieldVisitor.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class RectTransform;

/// Screen space: drawn over the 3D view, laid out in canvas units scaled from the reference resolution.
/// World space: a rect placed in the world (labels over moving figures), drawn after the 3D view.
enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

template <> struct EnumNames<RenderMode> { static std::vector<std::pair<std::string, int>> Get(); };

/// How a screen canvas scales its reference resolution to the screen. Expand matches the width on
/// screens narrower than the reference and the height on wider ones, so the whole reference layout
/// always fits: portrait phones, square windows and landscape screens alike.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

template <> struct EnumNames<ScreenMatchMode> { static std::vector<std::pair<std::string, int>> Get(); };

/// The root of a tree of UI elements. A screen-space canvas fills the screen: its rect is the screen
/// in canvas units and its world units are pixels (origin bottom-left).
class Canvas : public Component {
  public:
    BR_COMPONENT(Canvas)
    /// The interface also works while a level is being edited (the editor's panel is made of it).
    bool RunsInEditMode() const override { return true; }
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    /// The UI system keeps the enabled canvases in a list of its own.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// The screen size the layout was designed for (portrait phone).
    Vector2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// With MatchWidthOrHeight: 0 scales by the width ratio, 1 by the height ratio, in between blends them.
    float matchWidthOrHeight = 0.0f;
    /// Screen canvases draw in increasing order (later on top) and take presses from the top down.
    int sortingOrder = 0;
    /// A world-space canvas turns to face the main camera before it is drawn.
    bool faceCamera = true;
    /// World space: the rect's drawn width stays within these fractions of the screen's shorter side
    /// (a portrait phone's width; 0: no bound), so a label stays readable far away and never covers the
    /// view close up.
    float minScreenWidth = 0.0f;
    float maxScreenWidth = 0.0f;

    RectTransform& rectTransform();
    /// Screen pixels per canvas unit (a world-space canvas: its world scale).
    float scaleFactor() const;
    /// The pixel rectangle of a screen-space canvas: the whole screen. World space: the canvas's size in
    /// world units.
    Rect pixelRect();
    /// Whether no canvas lies above this one (only root canvases are laid out and drawn as such). Kept
    /// between calls: a new parent anywhere above, or a canvas made or destroyed above, asks again.
    bool isRootCanvas() const;

    /// Sizes a root screen-space canvas to a screen of this many pixels.
    void FitToScreen(int width, int height);
    /// Brings the rect in line with the render mode: fitted to the screen, or (once switched to world
    /// space after a fit) back to a centred pivot at unit scale. The UI system calls it every frame.
    void Refresh(int screenWidth, int screenHeight);
    /// Pixels per canvas unit for a screen and reference size, blending width and height matches in
    /// log space so that a 0.5 match of a screen twice as wide and equally tall gives sqrt(2).
    static float ScaleFor(Vector2 screen, Vector2 reference, float match);
    /// Pixels per canvas unit for this canvas's match mode.
    static float ScaleFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match);
    /// World space: the factor that brings a rect drawn `drawnWidth` pixels wide on a screen whose shorter
    /// side is `screenSide` pixels within the width bounds (1 when it is already inside them).
    float SizeBoundFactor(float drawnWidth, float screenSide) const;

  private:
    /// Makes every canvas below this one ask again whether it is a root (this one came or goes).
    void ForgetRootsBelow();

    float m_ScaleFactor = 1.0f;
    bool m_Fitted = false;
    /// The transform's parent stamp the root answer was found at (0: not found yet).
    mutable uint64_t m_RootCheckedAt = 0;
    mutable bool m_IsRoot = true;
};

} // namespace engine
