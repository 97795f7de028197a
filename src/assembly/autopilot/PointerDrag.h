#pragma once

#include "platform/math/Vector2.h"

namespace engine {
class Camera;
class Input;
}  // namespace engine

/// Steers the player's character the way a finger does: a press at a fixed point of the
/// screen, then a drag whose far end sits where the wanted direction needs it. The player's
/// controls turn the drag, read back through the main camera at the controls' depth, into a
/// velocity opposite to the drag; this finds the screen point for a wanted ground direction.
///
/// Everything goes through Input, so the game cannot tell the bot from a person. Changes fed
/// here show in the next frame the world runs.
class PointerDrag {
public:
    /// Depth at which the player's controls read the pointer back into the world.
    static constexpr float kControlsDepth = -105.0f;

    /// Drag length in world units at the controls' depth that `direction` 1 asks for. The
    /// controls run at top speed from their own full-speed drag on (PlayerControls::
    /// FullSpeedDrag), so the bot sets this a little longer than that.
    float fullSpeedLength = 1.5f;

    /// Holds the pointer down and moves it so that the character runs along `direction`
    /// (world x, z; length 0..1 of top speed, longer is cut to 1). When the pointer is not held
    /// it only presses at `anchorPoint` (pixels; keep it clear of buttons) in this call, and
    /// drags from the next one on, as a finger does.
    void Steer(engine::Input& input, const engine::Camera& camera, engine::Vector2 anchorPoint,
               engine::Vector2 direction);
    /// Lets go of the pointer when it is held.
    void Release(engine::Input& input);
    /// Presses and releases at `screenPoint` (pixels), as a tap on a button.
    void Tap(engine::Input& input, engine::Vector2 screenPoint);

    bool held() const { return held_; }
    /// Where the current press went down (pixels).
    engine::Vector2 anchor() const { return anchor_; }

    /// The screen point whose reading at the controls' depth lies `worldOffset` (world x, y at
    /// that depth) away from the reading of `from`. Exact for a perspective camera, whose
    /// reading at a fixed depth is affine in the screen point.
    static engine::Vector2 ScreenPointFor(const engine::Camera& camera, engine::Vector2 from,
                                          engine::Vector2 worldOffset);

private:
    /// Longest drag from the press point, in pixels, before the finger is lifted and put down
    /// again: far enough for any steering (a full-speed drag is a tenth of the screen's height)
    /// as the camera following the character moves the press point's reading, short enough to
    /// stay on the screen. Each new press costs a step without steering.
    static constexpr float kMaxDragPixels = 280;

    bool held_ = false;
    bool beginKnown_ = false;
    engine::Vector2 anchor_;
    engine::Vector2 begin_;  ///< the controls' reading of the press point
};
