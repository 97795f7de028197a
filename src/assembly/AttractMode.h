#pragma once

#include "platform/core/Component.h"

/// Attract mode in the window (--autopilot): whenever the main menu or the mode selection has
/// been shown for a moment with no switch under way, it presses on for an arcade match, as a
/// player would (PlayGame, then ArcadeGame of the main menu). The bot plays the match itself.
class AttractMode : public engine::Component {
public:
    /// Real seconds a panel stays before the next press.
    float lingerSeconds = 0.3f;

protected:
    void Update() override;

private:
    double shownFor_ = 0;
};
