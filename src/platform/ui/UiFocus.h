#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/WorldService.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Widget.h"

namespace engine {

class World;

/// The keyboard's (and the gamepad's) focus on the screen's controls, so every screen can be
/// used without a pointer. Steps once a frame before Update, like UiPointer.
///
/// The controls on offer are the interactable Buttons, Toggles and Sliders the pointer could
/// press at their middle (nothing drawn over it takes the press): a dialogue's buttons, never
/// the ones it covers. The focus stays on its control while that is on offer; otherwise it goes
/// to the biggest control on offer (a screen's main action); among equals to the one an active
/// Escape KeyButton lists (a question's NO, so a stray Return does no harm), else the first in
/// reading order (rows from the top, left to right).
///
///   Up, Down, Left, Right  move to the nearest control on offer in that direction (Left and
///                          Right move a focused slider's value by kSliderStep of its range)
///   Tab, Shift+Tab         the next / previous control in reading order, wrapping around
///   Return, Space          press the focused control (a click, a toggle, nothing on a slider)
///
/// The window feeds the gamepad's D-pad as the arrows and its A button as Return. Stepping back
/// (Escape, the B button) is the screens' own business: their KeyButtons name their back
/// buttons. The focus is drawn once one of the keys above was pressed, and hidden again by a
/// press of the pointer (the player went back to the mouse); the key that shows it does nothing
/// else, so no control is pressed or left before the player sees where the focus is. Exists
/// once asked for.
class UiFocus : public WorldService {
public:
    static constexpr ServicePhase kPhase = ServicePhase::UiEvents;
    /// Share of a slider's range one Left or Right press moves it.
    static constexpr float kSliderStep = 0.1f;

    explicit UiFocus(World& world) : world_(world) {}

    void FrameStep(float dt) override;

    /// The focused control, settled for the screen as it is now; null when nothing is on offer.
    Widget* focused();
    /// Whether the focus should be drawn.
    bool shown() const { return shown_; }

    /// The controls on offer on a screen of `screenSize`, in reading order.
    static std::vector<Widget*> Offered(const World& world, Vector2 screenSize);
    /// The nearest of `offered` from `from` towards `direction` (a unit screen vector), or null.
    /// Nearness weighs the distance across the direction twice the distance along it.
    static Widget* Neighbour(const std::vector<Widget*>& offered, const Widget& from, Vector2 direction,
                             Vector2 screenSize);

private:
    Vector2 ScreenSize() const;
    /// Settles the focus against `offered`; returns it.
    Widget* Settle(const std::vector<Widget*>& offered);
    void Press(Widget& w);

    World& world_;
    Ref<Widget> focus_;
    bool shown_ = false;
};

}  // namespace engine
