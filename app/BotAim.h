#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <vector>

namespace app {

/// Steers the aiming drag from what the screen shows: compares where the drawn arc ends with the
/// point to hit and says where the finger goes next. Dragging sideways turns the aim against the
/// finger; dragging up lowers it (InputManager's rules), both by `degreesPerPixel`.
class BotAim {
  public:
    struct View {
        /// Where shots leave the cannon, and their direction and speed now.
        engine::Vector3 muzzle;
        engine::Vector3 launchDirection{0, 0, 1};
        float launchSpeed = 20.0f;
        /// The drawn arc's points (empty before the first frame of a drag).
        const std::vector<engine::Vector3>* arc = nullptr;
        /// The point to hit, already led for the target's motion.
        engine::Vector3 target;
        /// Where the target stands now, how it moves, and how tall it is: an arc that passes through
        /// it where it will be at that moment of the flight is a hit even if it would land elsewhere.
        engine::Vector3 targetNow;
        engine::Vector3 targetVelocity;
        float targetHeight = 0.0f;
        /// Degrees the aim turns per pixel of drag this frame (frame time times the sensitivity).
        float degreesPerPixel = 0.025f;
        engine::Vector2 screen{540, 960};
    };
    struct Step {
        engine::Vector2 finger;
        /// Sideways miss at the target (units) and how far short (positive) or long the arc ends.
        float sideMiss = 0.0f;
        float rangeMiss = 0.0f;
        bool onTarget = false;
    };

    /// Hits within this many units count (an opponent is about one unit wide).
    float tolerance = 1.0f;
    /// Pixels the finger moves at most per frame, as a quick human drag does.
    float maxStep = 45.0f;
    /// Keeps the finger this far from the screen's edges.
    float margin = 24.0f;

    /// Where to put the finger down so that the drag the target needs fits on the screen.
    engine::Vector2 StartPosition(const View& view) const;
    /// One frame of the drag from `finger`. Also learns from the arc how far a move turned it, since
    /// the aim rig may turn more (or less) per pixel than the rule alone says. The arc a frame shows
    /// is drawn before that frame's move turns the rig, so it lags one move behind: the move made
    /// last frame is not in it yet and is counted in as predicted, and what the arc shows changing
    /// is the move before it. Per pixel the turn grows with the frame time, so at a low frame rate
    /// that unseen move is a large part of the aim.
    Step Next(const View& view, engine::Vector2 finger);
    /// A new drag: forget the last move (what was learnt about the rig stays).
    void Restart() {
        m_HasLast = false;
        m_Pending = {};
        m_Showing = {};
    }

    /// Learnt turn per pixel against the rule's, sideways and in range (1 = as the rule says).
    float sideGain() const { return m_SideGain; }
    float rangeGain() const { return m_RangeGain; }

    /// Whether the arc meets the moving target (samples `arcStep` seconds apart).
    bool PassesThrough(const View& view, float arcStep = 0.1f) const;

    /// Heading of a horizontal direction in degrees, 0 along +z, positive towards +x.
    static float Heading(engine::Vector3 v);
    /// Horizontal distance of a flat-ground shot at `speed` and `elevationDeg` (g = 9.81).
    static float FlatRange(float speed, float elevationDeg);

  private:
    /// The pixel move that would close the misses, before the step limit.
    engine::Vector2 Correction(const View& view, float headingError, float rangeError, float elevationDeg) const;
    engine::Vector2 Clamp(const View& view, engine::Vector2 p) const;
    void Learn(const View& view, float heading, float range, float elevationDeg);

    float m_SideGain = 1.0f;
    float m_RangeGain = 1.0f;
    bool m_HasLast = false;
    float m_LastHeading = 0.0f;
    float m_LastRange = 0.0f;
    /// The move made last frame (not in the arc yet) and the one before (showing in it now).
    engine::Vector2 m_Pending;
    engine::Vector2 m_Showing;
};

} // namespace app
